#include "core/transfer/CatalogCopy.h"

#include "core/CatalogChange.h"
#include "core/dao/ProgramErrors.h"
#include "core/modDatabase.h"
#include "core/transfer/CatalogRowCopier.h"

namespace CatalogCopy {

namespace {

QString Literal(const QString &text) { return CatalogRowCopier::Text(text); }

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
    return {head, spaced ? QStringLiteral("VALUES ( ") : QStringLiteral("VALUES ("),
            spaced ? QStringLiteral(") ") : QStringLiteral(")"), std::move(columns)};
}

// Runs the rows of one query through the copy: each row's progress text,
// then its INSERT, each a step of the change.
class RowWriter {
public:
    RowWriter(Database &db, CatalogChange &change, const QString &routine, const Status &status)
        : db_(db), change_(change), routine_(routine), status_(status)
    {
    }

    bool Read(const QString &sql, Recordset &rs)
    {
        return change_.Run(routine_, sql, [&] { rs = db_.OpenRecordset(sql); });
    }

    void Say(const QString &text)
    {
        if (status_)
            status_(text);
    }

    bool Write(const RowPlan &plan, const Recordset &rs)
    {
        QString sql;
        // The statement is built inside the step, so that a value that is
        // no number is reported like a refused statement.
        return change_.Run(routine_, sql, [&] {
            sql = BuildRowInsert(plan, rs);
            CatalogRowCopier::Write(db_, sql);
        });
    }

    bool Plan(const RowShape &shape, const Recordset &rs, const QList<Replacement> &replacements, RowPlan &plan)
    {
        return change_.Run(routine_, QString(), [&] { plan = Resolve(shape, rs, replacements); });
    }

    // Every row of the query, each with the progress text its name gives.
    bool CopyRows(const QString &sql, const RowShape &shape, const QList<Replacement> &replacements,
                  const QString &prefix, const QString &nameColumn, const QString &suffix)
    {
        Recordset rs;
        RowPlan plan;
        if (!Read(sql, rs) || !Plan(shape, rs, replacements, plan))
            return false;
        const int name = rs.IndexOf(nameColumn);
        for (; !rs.EOF_(); rs.MoveNext()) {
            Say(prefix + (name >= 0 ? rs.Fields(name).Text() : QString()) + suffix);
            if (!Write(plan, rs))
                return false;
        }
        return true;
    }

    // The one row of the query; a row gone meanwhile is a failure.
    bool CopyRow(const QString &sql, const RowShape &shape, const QList<Replacement> &replacements)
    {
        Recordset rs;
        RowPlan plan;
        return Read(sql, rs) && Plan(shape, rs, replacements, plan) && Write(plan, rs);
    }

private:
    Database &db_;
    CatalogChange &change_;
    const QString &routine_;
    const Status &status_;
};

QString Where(const QList<std::pair<const char *, QString>> &conditions)
{
    QStringList parts;
    for (const auto &[column, value] : conditions)
        parts << QLatin1String(column) + QStringLiteral(" = ") + Literal(value);
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QString SelectAll(const char *table, const QList<std::pair<const char *, QString>> &conditions)
{
    return QStringLiteral("SELECT * FROM ") + QLatin1String(table) + Where(conditions);
}

}

QString DatabaseNameTemplate() { return QStringLiteral("SELECT DATABASE_NAME FROM KX_DB WHERE DATABASE_NAME='?'"); }

QString TableNameTemplate(const QString &database)
{
    return QStringLiteral("SELECT TABLE_NAME FROM KX_TABLE WHERE TABLE_NAME = '?' AND DATABASE_NAME = ") +
           Literal(database);
}

QString FileNameTemplate() { return QStringLiteral("SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME = '?'"); }

QString FindDatabase(const QString &name)
{
    return QStringLiteral("SELECT DATABASE_NAME FROM KX_DB WHERE DATABASE_NAME = ") + Literal(name);
}

QString FindTable(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT TABLE_NAME FROM KX_TABLE WHERE DATABASE_NAME = ") + Literal(database) +
           QStringLiteral(" AND TABLE_NAME = ") + Literal(table);
}

QString FindFile(const QString &name) { return SelectAll("KX_FILE", {{"FILE_NAME", name}}); }

QString ProposeName(Database &db, const QString &sqlTemplate, const QString &base)
{
    const QString name = modDatabase::UniqueName(db, sqlTemplate, base);
    if (!name.isEmpty())
        return name;
    return modDatabase::UniqueName(db, sqlTemplate, base + QStringLiteral("_COPY"));
}

bool Exists(Database &db, const QString &sql) { return !db.OpenRecordset(sql).EOF_(); }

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
    RowPlan plan{&shape, {}};
    plan.places.reserve(shape.columns.size());
    for (const QString &column : shape.columns) {
        const auto replaced = std::find_if(replacements.begin(), replacements.end(), [&](const Replacement &r) {
            return r.column.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (replaced != replacements.end()) {
            plan.places.append({-1, Literal(replaced->value)});
            continue;
        }
        const int index = rs.IndexOf(column);
        if (index < 0)
            ProgramError::Raise(ProgramError::ItemNotFound);
        plan.places.append({index, QString()});
    }
    return plan;
}

QString BuildRowInsert(const RowPlan &plan, const Recordset &rs)
{
    const RowShape &shape = *plan.shape;
    QString sql = shape.head + shape.open;
    for (qsizetype i = 0; i < plan.places.size(); ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        const RowPlan::Place &place = plan.places.at(i);
        if (place.source < 0) {
            sql += place.replacement;
            continue;
        }
        sql += CatalogRowCopier::Literal(rs.Fields(place.source));
    }
    return sql + shape.close;
}

QString BuildRowInsert(const RowShape &shape, const Recordset &rs, const QList<Replacement> &replacements)
{
    return BuildRowInsert(Resolve(shape, rs, replacements), rs);
}

bool CopyDatabase(Database &db, const QString &source, const QString &target, const QString &routine,
                  const Status &status)
{
    CatalogChange change(db);
    RowWriter rows(db, change, routine, status);
    const QList<Replacement> database{{QStringLiteral("DATABASE_NAME"), target}};
    rows.Say(QStringLiteral("Copying Database..."));
    rows.CopyRow(SelectAll("KX_DB", {{"DATABASE_NAME", source}}), DatabaseRow(),
                 {{QStringLiteral("DATABASE_NAME"), target}, {QStringLiteral("DISPLAY_NAME"), target}}) &&
        rows.CopyRows(SelectAll("KX_TABLE", {{"DATABASE_NAME", source}}), TableRow(), database,
                      QStringLiteral("Copying Table '"), QStringLiteral("TABLE_NAME"), QStringLiteral("' ...")) &&
        rows.CopyRows(SelectAll("KX_COLUMN", {{"DATABASE_NAME", source}}), ColumnRow(), database,
                      QStringLiteral("Copying Column '"), QStringLiteral("COLUMN_NAME"), QStringLiteral("...")) &&
        rows.CopyRows(SelectAll("KX_DBPRV", {{"DATABASE_NAME", source}}), DatabasePrivilegeRow(), database,
                      QStringLiteral("Copying Database Privileges for User '"), QStringLiteral("USER_NAME"),
                      QStringLiteral("...")) &&
        rows.CopyRows(SelectAll("KX_TBLPRV", {{"DATABASE_NAME", source}}), TablePrivilegeRow(), database,
                      QStringLiteral("Copying Table Privileges for User '"), QStringLiteral("USER_NAME"),
                      QStringLiteral("..."));
    return change.Commit(routine);
}

bool CopyTable(Database &db, const QString &sourceDatabase, const QString &sourceTable,
               const QString &targetDatabase, const QString &targetTable, const QString &routine,
               const Status &status)
{
    CatalogChange change(db);
    RowWriter rows(db, change, routine, status);
    const QList<std::pair<const char *, QString>> source{{"DATABASE_NAME", sourceDatabase},
                                                          {"TABLE_NAME", sourceTable}};
    const QList<Replacement> table{{QStringLiteral("DATABASE_NAME"), targetDatabase},
                                   {QStringLiteral("TABLE_NAME"), targetTable}};
    rows.Say(QStringLiteral("Copying Table..."));
    rows.CopyRow(SelectAll("KX_TABLE", source), TableRow(),
                 table + QList<Replacement>{{QStringLiteral("DISPLAY_NAME"), targetTable}}) &&
        rows.CopyRows(SelectAll("KX_COLUMN", source), ColumnRow(), table, QStringLiteral("Copying Column '"),
                      QStringLiteral("COLUMN_NAME"), QStringLiteral("...")) &&
        rows.CopyRows(SelectAll("KX_TBLPRV", source), TablePrivilegeRow(), table,
                      QStringLiteral("Copying Table Privileges for User '"), QStringLiteral("USER_NAME"),
                      QStringLiteral("..."));
    return change.Commit(routine);
}

bool CopyFile(Database &db, const QString &source, const QString &target, const QString &routine,
              const Status &status)
{
    CatalogChange change(db);
    RowWriter rows(db, change, routine, status);
    const QList<Replacement> file{{QStringLiteral("FILE_NAME"), target}};
    rows.Say(QStringLiteral("Copying File..."));
    rows.CopyRow(SelectAll("KX_FILE", {{"FILE_NAME", source}}), FileRow(), file) &&
        rows.CopyRows(SelectAll("KX_FIELD", {{"FILE_NAME", source}}), FieldRow(), file,
                      QStringLiteral("Copying Field '"), QStringLiteral("FIELD_NAME"), QStringLiteral("..."));
    return change.Commit(routine);
}

}
