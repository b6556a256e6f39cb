#include "core/transfer/CatalogCopy.h"

#include "core/CatalogChange.h"
#include "core/RowWriter.h"
#include "core/dao/FieldType.h"
#include "core/dao/ProgramErrors.h"
#include "core/modDatabase.h"
#include "core/transfer/CatalogRowCopier.h"
#include "core/transfer/WholeStatement.h"

#include <algorithm>
#include <optional>

namespace CatalogCopy {

namespace {

QString Literal(const QString &text) { return modDatabase::SQLLiteral(text); }

// How a statement of the copies is spaced: the privileges' statements keep
// a blank inside and after their values, and the table privileges' one has
// no blank between the table and its column list.
enum class Spacing { Plain, SpacedValues, SpacedValuesTightTable };

// The head of the INSERT is written from the columns, so that the two can
// never disagree.
RowShape Shape(const char *table, QStringList columns, Spacing spacing = Spacing::Plain)
{
    const bool spaced = spacing != Spacing::Plain;
    const QString head = QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                         (spacing == Spacing::SpacedValuesTightTable ? QString() : QStringLiteral(" ")) +
                         QLatin1Char('(') + columns.join(QStringLiteral(", ")) + QStringLiteral(") ");
    return {QLatin1String(table), head, spaced ? QStringLiteral("VALUES ( ") : QStringLiteral("VALUES ("),
            spaced ? QStringLiteral(") ") : QStringLiteral(")"), std::move(columns)};
}

// The statement text of a row in the shape, its values written already.
QString Written(const RowShape &shape, const QStringList &values)
{
    return shape.head + shape.open + values.join(QStringLiteral(", ")) + shape.close;
}

// The values of a row for the writer, by the row copier's rules, each
// replaced column with its new text; valueAt gives the row's value of a
// column of the query.
template <typename ValueAt>
QList<QVariant> Values(const RowPlan &plan, const FieldInfos &columns, ValueAt &&valueAt)
{
    QList<QVariant> values;
    values.reserve(plan.places.size());
    for (const RowPlan::Place &place : plan.places)
        values << (place.source < 0 ? QVariant(place.replacement)
                                    : CatalogRowCopier::Value(columns.at(place.source).type, valueAt(place.source)));
    return values;
}

// The place of a column of a query by its name, in any letter case; -1 for
// none.
int ColumnAt(const FieldInfos &columns, const QString &name)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// Whether two names may be the same name to the data source, whose "="
// may ignore capitals.
bool MaySame(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

using Conditions = QList<std::pair<const char *, QString>>;

QString Where(const Conditions &conditions)
{
    QStringList parts;
    for (const auto &[column, value] : conditions)
        parts << QLatin1String(column) + QStringLiteral(" = ") + Literal(value);
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QString SelectAll(const QString &table, const Conditions &conditions)
{
    return QStringLiteral("SELECT * FROM ") + table + Where(conditions);
}

// The rows of one catalog table below the copied object: those the
// conditions find, written in the shape with the replacements. The line
// says stage while they are written by one statement; where they go one by
// one, each row's text is prefix, the row's value of nameColumn and suffix.
struct Below {
    const RowShape &shape;
    Conditions source;
    QList<Replacement> replacements;
    QString stage;
    QString prefix;
    QString nameColumn;
    QString suffix;
};

// Runs the rows of the copy through its change: those of a catalog table
// below the object by one statement of the data source where it takes it,
// else, as the object's own row, each row's progress text, then its
// INSERT, each a step of the change. Rows read wait to be written several
// to one statement; a statement refused is written again row by row, so
// that the row refused is the one reported.
class CopiedRows {
public:
    CopiedRows(Database &db, CatalogChange &change, const QString &routine, const Status &status)
        : db_(db), change_(change), writer_(db), whole_(db), routine_(routine), status_(status)
    {
    }

    void Say(const QString &text)
    {
        if (status_.say)
            status_.say(text);
    }

    // Before a statement that may run long, the text waiting is shown.
    void ShowWaiting()
    {
        if (status_.showWaiting)
            status_.showWaiting();
    }

    // The plan of the query's rows and the writer's shape of them.
    bool Plan(const RowShape &shape, const FieldInfos &columns, const QList<Replacement> &replacements,
              RowPlan &plan, int &written)
    {
        return change_.Run(routine_, QString(), [&] {
            plan = Resolve(shape, columns, replacements);
            written = writer_.Shape(shape.table, shape.columns, plan.fields);
        });
    }

    // Checks a row's values and has the row wait for its statement. The
    // check is a step of its own, so that a value that is no number is
    // reported like a refused statement, before the row is written.
    bool Take(const RowPlan &plan, int written, const QList<QVariant> &values)
    {
        Waiting row{&plan, {}};
        if (!change_.Run(routine_, QString(), [&] { row.row = writer_.CheckedOrNull(written, values); })) {
            // The change has failed: what waits would never be written.
            waiting_.clear();
            return false;
        }
        waiting_.append(std::move(row));
        return waiting_.size() < writer_.RowsPerStatement(written) || Flush();
    }

    // Writes the rows waiting.
    bool Flush()
    {
        QList<const RowWriter::Row *> rows;
        rows.reserve(waiting_.size());
        for (const Waiting &waiting : std::as_const(waiting_))
            rows << &waiting.row;
        bool whole = rows.size() > 1;
        if (whole) {
            try {
                writer_.InsertAll(rows);
            } catch (const std::exception &) {
                // Nothing of the statement stands: its rows go one by one.
                whole = false;
            }
        }
        bool stood = true;
        for (qsizetype i = 0; !whole && stood && i < waiting_.size(); ++i)
            stood = WriteOne(waiting_.at(i));
        waiting_.clear();
        return stood;
    }

    // The rows below the object of one catalog table, copied by the data
    // source itself with one INSERT ... SELECT, so that no row passes
    // through the program. Where the data source refuses that statement,
    // nothing of it stands and nothing is reported for it: the rows go one
    // by one as CopyRows writes them, which names the row refused. The
    // statement's SELECT is evaluated before its first row is inserted, so
    // that it never meets the rows it writes.
    bool CopyBelow(const Below &below, bool mayMeetItsRows)
    {
        Say(below.stage);
        ShowWaiting();
        const QString where = Where(below.source);
        std::optional<QString> statement;
        if (!change_.Run(routine_, QString(), [&] { statement = SelectInsert(below, where); }))
            return false;
        bool written = false;
        if (statement && !change_.Run(routine_, *statement, [&] { written = whole_.Run(*statement); }))
            return false;
        return written || CopyRows(QStringLiteral("SELECT * FROM ") + below.shape.table + where, below.shape,
                                   below.replacements, below.prefix, below.nameColumn, below.suffix,
                                   mayMeetItsRows);
    }

    // Every row of the query, each with the progress text its name gives.
    // The rows are read forward and written as they come: none of the rows
    // written matches the query, as each carries the copy's name where the
    // query asks for the source's, so the query never meets a row the copy
    // wrote, whether the data source hands rows over as it finds them or
    // builds its whole result first. Only where the copy's names may be the
    // source's to the data source (the same in other capitals) is the
    // result read whole before anything is written.
    bool CopyRows(const QString &sql, const RowShape &shape, const QList<Replacement> &replacements,
                  const QString &prefix, const QString &nameColumn, const QString &suffix, bool mayMeetItsRows)
    {
        ShowWaiting();
        if (mayMeetItsRows)
            return CopyRead(sql, shape, replacements, prefix, nameColumn, suffix);
        std::optional<RowCursor> rows;
        RowPlan plan;
        int written = -1;
        if (!change_.Run(routine_, sql, [&] { rows.emplace(db_.OpenCursor(sql)); }) ||
            !Plan(shape, rows->Columns(), replacements, plan, written))
            return false;
        const FieldInfos &columns = rows->Columns();
        const int name = ColumnAt(columns, nameColumn);
        const auto valueAt = [&rows](int index) -> const QVariant & { return rows->Value(index); };
        for (;;) {
            bool more = false;
            if (!change_.Run(routine_, sql, [&] { more = rows->Next(); }))
                return false;
            if (!more)
                break;
            Say(prefix + (name >= 0 ? Text(rows->Value(name)) : QString()) + suffix);
            if (!Take(plan, written, Values(plan, columns, valueAt)))
                return false;
        }
        return Flush();
    }

    // The one row of the query. A row gone since the dialog opened, or a
    // name that no longer finds its row, fails with the query that found
    // nothing, so that no row of empty values is written under the new name.
    bool CopyRow(const QString &sql, const RowShape &shape, const QList<Replacement> &replacements)
    {
        ShowWaiting();
        Recordset rs;
        RowPlan plan;
        int written = -1;
        return change_.Run(routine_, sql, [&] { rs = CatalogRowCopier::ReadRow(db_, sql); }) &&
               Plan(shape, rs.Columns(), replacements, plan, written) && Take(plan, written, ValuesOf(plan, rs)) &&
               Flush();
    }

private:
    struct Waiting {
        const RowPlan *plan;
        RowWriter::Row row;
    };

    // The INSERT ... SELECT of the rows below, its columns told by the
    // data source without reading a row; none where it tells none, and the
    // rows are then read.
    std::optional<QString> SelectInsert(const Below &below, const QString &where)
    {
        const FieldInfos columns = modDatabase::DescribeTable(db_, below.shape.table);
        if (columns.isEmpty())
            return std::nullopt;
        return BuildSelectInsert(Resolve(below.shape, columns, below.replacements),
                                 QStringLiteral(" FROM ") + below.shape.table + where);
    }

    static QList<QVariant> ValuesOf(const RowPlan &plan, const Recordset &rs)
    {
        return Values(plan, rs.Columns(), [&rs](int index) -> const QVariant & { return rs.Value(index); });
    }

    static QString Text(const QVariant &value) { return value.isValid() ? value.toString() : QString(); }

    // The query's whole result read before its first row is written.
    bool CopyRead(const QString &sql, const RowShape &shape, const QList<Replacement> &replacements,
                  const QString &prefix, const QString &nameColumn, const QString &suffix)
    {
        Recordset rs;
        RowPlan plan;
        int written = -1;
        if (!change_.Run(routine_, sql, [&] { rs = db_.OpenRecordset(sql); }) ||
            !Plan(shape, rs.Columns(), replacements, plan, written))
            return false;
        const int name = rs.IndexOf(nameColumn);
        for (; !rs.EOF_(); rs.MoveNext()) {
            Say(prefix + (name >= 0 ? rs.Fields(name).Text() : QString()) + suffix);
            if (!Take(plan, written, ValuesOf(plan, rs)))
                return false;
        }
        return Flush();
    }

    // A failure shows the row's INSERT with its values written in; the text
    // is built only then.
    bool WriteOne(const Waiting &waiting)
    {
        QString shown;
        return change_.Run(routine_, shown, [&] {
            try {
                writer_.Insert(waiting.row);
            } catch (...) {
                shown = Shown(*waiting.plan, waiting.row);
                throw;
            }
        });
    }

    static QString Shown(const RowPlan &plan, const RowWriter::Row &row)
    {
        QStringList values;
        values.reserve(plan.places.size());
        for (qsizetype i = 0; i < plan.places.size(); ++i) {
            if (row.bound.at(i).isNull())
                values << QStringLiteral("NULL");
            else if (plan.places.at(i).text)
                values << Literal(row.values.at(i));
            else
                values << row.values.at(i);
        }
        return Written(*plan.shape, values);
    }

    Database &db_;
    CatalogChange &change_;
    RowWriter writer_;
    WholeStatement whole_;
    const QString &routine_;
    const Status &status_;
    QList<Waiting> waiting_;
};

}

QString ProposeName(Database &db, const NameListing &names, const QString &base)
{
    const QString name = modDatabase::UniqueName(db, names, base);
    if (!name.isEmpty())
        return name;
    return modDatabase::UniqueName(db, names, base + QStringLiteral("_COPY"));
}

const RowShape &DatabaseRow()
{
    static const RowShape shape = Shape(
        "KX_DB",
        {"DATABASE_NAME", "DEFAULT_DIRECTORY", "DRIVER_NAME", "SETUP_PROCEDURE", "CONNECT_STRING", "REMARKS",
         "DISPLAY_NAME"});
    return shape;
}

const RowShape &TableRow()
{
    static const RowShape shape = Shape(
        "KX_TABLE",
        {"DATABASE_NAME", "TABLE_NAME", "TABLE_TYPE", "FILE_NAME", "FILE_SPECIFICATION", "NUMBER_COLUMNS",
         "CRITERIA", "REMARKS", "DISPLAY_NAME"});
    return shape;
}

const RowShape &ColumnRow()
{
    static const RowShape shape = Shape(
        "KX_COLUMN",
        {"DATABASE_NAME", "TABLE_NAME", "COLUMN_NUMBER", "COLUMN_NAME", "FIELD_NAME", "SQL_TYPE_NAME", "LENGTH",
         "PRECISION", "SCALE", "NULLABLE", "UNSIGNED_ATTRIBUTE", "UPDATABLE", "VISIBLE", "MONEY", "AUTO_INCREMENT",
         "CASE_SENSITIVE", "SEARCHABLE", "RADIX", "DEFAULT_VALUE", "REMARKS", "SETFILEPARAMETER", "COLUMN_TYPE",
         "DISPLAY_NAME"});
    return shape;
}

// The database user name and password are not carried over: a copied
// database starts with none.
const RowShape &DatabasePrivilegeRow()
{
    static const RowShape shape = Shape(
        "KX_DBPRV",
        {"USER_NAME", "DATABASE_NAME", "ALLOW_SELECT", "ALLOW_INSERT", "ALLOW_UPDATE", "ALLOW_DELETE",
         "SECURITY_LEVEL", "REMARKS"}, Spacing::SpacedValues);
    return shape;
}

const RowShape &TablePrivilegeRow()
{
    static const RowShape shape = Shape(
        "KX_TBLPRV",
        {"DATABASE_NAME", "TABLE_NAME", "USER_NAME", "ALLOW_SELECT", "ALLOW_INSERT", "ALLOW_UPDATE", "ALLOW_DELETE",
         "REMARKS"}, Spacing::SpacedValuesTightTable);
    return shape;
}

const RowShape &FileRow()
{
    static const RowShape shape = Shape(
        "KX_FILE",
        {"FILE_NAME", "OPEN_STRING", "RECORD_SIZE", "FILE_ORGANISATION", "RECORD_TYPE", "REMARKS"});
    return shape;
}

const RowShape &FieldRow()
{
    static const RowShape shape = Shape(
        "KX_FIELD",
        {"FILE_NAME", "FIELD_NUMBER", "FIELD_NAME", "LOCAL_TYPE_NAME", "OFFSET", "LENGTH", "PRECISION", "SCALE",
         "ENCRYPTED", "FORMAT", "DEFAULT_VALUE", "REMARKS"});
    return shape;
}

RowPlan Resolve(const RowShape &shape, const Recordset &rs, const QList<Replacement> &replacements)
{
    return Resolve(shape, rs.Columns(), replacements);
}

RowPlan Resolve(const RowShape &shape, const FieldInfos &columns, const QList<Replacement> &replacements)
{
    RowPlan plan{&shape, {}, {}};
    plan.places.reserve(shape.columns.size());
    plan.fields.reserve(shape.columns.size());
    for (const QString &column : shape.columns) {
        const auto replaced = std::find_if(replacements.begin(), replacements.end(), [&](const Replacement &r) {
            return r.column.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (replaced != replacements.end()) {
            plan.places.append({-1, replaced->value, true});
            plan.fields.append({column, FieldType::Text, 0});
            continue;
        }
        const int index = ColumnAt(columns, column);
        if (index < 0)
            ProgramError::Raise(ProgramError::ItemNotFound);
        const Recordset::Column &source = columns.at(index);
        plan.places.append({index, QString(), FieldType::IsText(source.type)});
        plan.fields.append({column, source.type, source.size});
    }
    return plan;
}

QString BuildRowInsert(const RowPlan &plan, const Recordset &rs)
{
    QStringList values;
    values.reserve(plan.places.size());
    for (const RowPlan::Place &place : plan.places)
        values << (place.source < 0 ? Literal(place.replacement) : CatalogRowCopier::Literal(rs.Fields(place.source)));
    return Written(*plan.shape, values);
}

QString BuildRowInsert(const RowShape &shape, const Recordset &rs, const QList<Replacement> &replacements)
{
    return BuildRowInsert(Resolve(shape, rs, replacements), rs);
}

QString BuildSelectInsert(const RowPlan &plan, const QString &from)
{
    QStringList values;
    values.reserve(plan.places.size());
    for (qsizetype i = 0; i < plan.places.size(); ++i) {
        const RowPlan::Place &place = plan.places.at(i);
        const QString &column = plan.shape->columns.at(i);
        if (place.source < 0)
            values << Literal(place.replacement);
        else if (place.text)
            values << QStringLiteral("COALESCE(") + column + QStringLiteral(", '')");
        else
            values << column;
    }
    return plan.shape->head + QStringLiteral("SELECT ") + values.join(QStringLiteral(", ")) + from;
}

bool CopyDatabase(Database &db, const QString &source, const QString &target, const QString &routine,
                  const Status &status)
{
    CatalogChange change(db);
    CopiedRows rows(db, change, routine, status);
    const Conditions below{{"DATABASE_NAME", source}};
    const QList<Replacement> database{{QStringLiteral("DATABASE_NAME"), target}};
    const bool meets = MaySame(source, target);
    rows.Say(QStringLiteral("Copying Database..."));
    rows.CopyRow(SelectAll(QStringLiteral("KX_DB"), below), DatabaseRow(),
                 {{QStringLiteral("DATABASE_NAME"), target}, {QStringLiteral("DISPLAY_NAME"), target}}) &&
        rows.CopyBelow({TableRow(), below, database, QStringLiteral("Copying Tables..."),
                        QStringLiteral("Copying Table '"), QStringLiteral("TABLE_NAME"), QStringLiteral("' ...")},
                       meets) &&
        rows.CopyBelow({ColumnRow(), below, database, QStringLiteral("Copying Columns..."),
                        QStringLiteral("Copying Column '"), QStringLiteral("COLUMN_NAME"), QStringLiteral("...")},
                       meets) &&
        rows.CopyBelow({DatabasePrivilegeRow(), below, database, QStringLiteral("Copying Database Privileges..."),
                        QStringLiteral("Copying Database Privileges for User '"), QStringLiteral("USER_NAME"),
                        QStringLiteral("...")},
                       meets) &&
        rows.CopyBelow({TablePrivilegeRow(), below, database, QStringLiteral("Copying Table Privileges..."),
                        QStringLiteral("Copying Table Privileges for User '"), QStringLiteral("USER_NAME"),
                        QStringLiteral("...")},
                       meets);
    rows.ShowWaiting();
    return change.Commit(routine);
}

bool CopyTable(Database &db, const QString &sourceDatabase, const QString &sourceTable,
               const QString &targetDatabase, const QString &targetTable, const QString &routine,
               const Status &status)
{
    CatalogChange change(db);
    CopiedRows rows(db, change, routine, status);
    const Conditions source{{"DATABASE_NAME", sourceDatabase}, {"TABLE_NAME", sourceTable}};
    const QList<Replacement> table{{QStringLiteral("DATABASE_NAME"), targetDatabase},
                                   {QStringLiteral("TABLE_NAME"), targetTable}};
    const bool meets = MaySame(sourceDatabase, targetDatabase) && MaySame(sourceTable, targetTable);
    rows.Say(QStringLiteral("Copying Table..."));
    rows.CopyRow(SelectAll(QStringLiteral("KX_TABLE"), source), TableRow(),
                 table + QList<Replacement>{{QStringLiteral("DISPLAY_NAME"), targetTable}}) &&
        rows.CopyBelow({ColumnRow(), source, table, QStringLiteral("Copying Columns..."),
                        QStringLiteral("Copying Column '"), QStringLiteral("COLUMN_NAME"), QStringLiteral("...")},
                       meets) &&
        rows.CopyBelow({TablePrivilegeRow(), source, table, QStringLiteral("Copying Table Privileges..."),
                        QStringLiteral("Copying Table Privileges for User '"), QStringLiteral("USER_NAME"),
                        QStringLiteral("...")},
                       meets);
    rows.ShowWaiting();
    return change.Commit(routine);
}

bool CopyFile(Database &db, const QString &source, const QString &target, const QString &routine,
              const Status &status)
{
    CatalogChange change(db);
    CopiedRows rows(db, change, routine, status);
    const Conditions below{{"FILE_NAME", source}};
    const QList<Replacement> file{{QStringLiteral("FILE_NAME"), target}};
    rows.Say(QStringLiteral("Copying File..."));
    rows.CopyRow(SelectAll(QStringLiteral("KX_FILE"), below), FileRow(), file) &&
        rows.CopyBelow({FieldRow(), below, file, QStringLiteral("Copying Fields..."), QStringLiteral("Copying Field '"),
                        QStringLiteral("FIELD_NAME"), QStringLiteral("...")},
                       MaySame(source, target));
    rows.ShowWaiting();
    return change.Commit(routine);
}

}
