/*
 * Turns values into SQL text, runs row writes that must hit a row, and reads what a table's
 * columns are. BuildInsert picks the quoted or the numeric form of each value from the column
 * descriptions that DescribeTable supplies. FetchFieldInfo and FetchColumnInfo wrap such reads in
 * StandardHandler steps and answer nullopt when a step does not succeed, while the other functions
 * let their errors pass to the caller. UniqueName searches a listing of names for a free one.
 */
#include "core/modDatabase.h"

#include "core/CatalogNames.h"
#include "core/dao/FieldType.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "core/modString.h"

#include <QSet>


namespace modDatabase {

namespace {


bool IsNull(const QVariant &value) { return !value.isValid() || value.isNull(); }

// An empty text passes, because IsNumber accepts it; SQLNumber relies on this to write a Null as
// 0.
QString Checked(const QString &text)
{
    if (!IsNumber(text))
        ProgramError::Raise(ProgramError::TypeMismatch);
    return text;
}

const Recordset::Column *FindField(const FieldInfos &fields, const QString &name)
{
    for (const Recordset::Column &field : fields) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return &field;
    }
    return nullptr;
}

}

// Only doubles the quotes: O'Hara becomes O''Hara. The caller puts the outer quotes around it, or
// uses SQLLiteral. A Null gives an empty text, so as a literal it becomes '' and not NULL.
QString SQLQuote(const QVariant &value)
{
    if (IsNull(value))
        return {};
    QString text = value.toString();
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return text;
}

QString SQLLiteral(const QVariant &value) { return QLatin1Char('\'') + SQLQuote(value) + QLatin1Char('\''); }

// Scanned, not matched against a pattern: every number of a bulk write
// passes here.
bool IsNumber(const QString &text)
{
    // Accepts an optional sign, digits and at most one point, so "-.5" and "5." pass while "1e5",
    // "1,000", " 7" and a lone "-" or "." do not. Empty text counts as a number, so a caller that
    // needs digits must test for it separately.
    const qsizetype size = text.size();
    if (size == 0)
        return true;
    qsizetype i = 0;
    if (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

// The leading 0 makes every accepted text a valid expression: empty becomes 0, ".5" becomes 0.5,
// and "-5" becomes 0-5, which the data source evaluates to -5. Use SQLBareNumber where the number
// must stand as written.
QString SQLNumber(const QVariant &value)
{
    return QLatin1Char('0') + Checked(IsNull(value) ? QString() : value.toString());
}

QString SQLBareNumber(const QVariant &value)
{
    const QString text = IsNull(value) ? QString() : value.toString();
    return text.isEmpty() ? QStringLiteral("0") : Checked(text);
}

QString BuildDelete(const QString &table, const QString &where)
{
    return QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + where;
}

// The prefix compared includes " WHERE ", so a table whose name merely begins with this one does
// not match. The comparison is exact in case and spacing and therefore fits statements made by
// BuildDelete.
bool IsDeleteFrom(const QString &sql, const QString &table)
{
    return !table.isEmpty() && sql.startsWith(BuildDelete(table, QString()));
}

// A statement that touches no row is an error here, since the row it was meant for is gone or
// never existed. The statement travels with the error.
void ExecuteOnRow(Database &db, const QString &sql)
{
    if (db.Execute(sql) != 0)
        return;
    RuntimeError error = ProgramError::Error(ProgramError::NoCurrentRecord);
    error.SetStatement(sql);
    throw error;
}

void ExecuteRowWrite(Database &db, const QString &sql)
{
    if (sql.startsWith(QStringLiteral("INSERT ")))
        db.Execute(sql);
    else
        ExecuteOnRow(db, sql);
}

// Columns are found in any letter case but written as the caller spelled them. A Null goes in as
// '' for a text column and as 0 for any other. An empty list or an unknown column raises before
// any SQL is returned.
QString BuildInsert(const QList<ColumnValue> &values, const FieldInfos &fields, const QString &table)
{
    if (values.isEmpty())
        ProgramError::Raise(ProgramError::InvalidProcedureCall);
    QStringList columns;
    QStringList written;
    for (const ColumnValue &item : values) {
        const Recordset::Column *field = FindField(fields, item.column);
        if (!field)
            ProgramError::Raise(ProgramError::ItemNotFound);
        columns << item.column;
        if (FieldType::IsText(field->type))
            written << SQLLiteral(item.value);
        else
            written << SQLNumber(item.value);
    }
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + written.join(QStringLiteral(", ")) + QLatin1Char(')');
}

FieldInfos DescribeTable(Database &db, const QString &table)
{
    // The table's rows are not wanted, only what its columns are, so that a
    // catalog of any size costs the same.
    const QString everyColumn =
        QStringLiteral("SELECT * ") + QStringLiteral("FROM ") + SQLQuote(table) + QLatin1Char(' ');
    FieldInfos fields = db.Describe(everyColumn);
    // When Describe gives no columns, they are taken from a query whose condition no row meets.
    // The trailing space of everyColumn separates the table name from this WHERE.
    if (fields.isEmpty())
        fields = db.OpenRecordset(everyColumn + QStringLiteral("WHERE 1 = 0")).Columns();
    return fields;
}

std::optional<FieldInfos> FetchFieldInfo(Database &db, const QString &table)
{
    const QString routine = QStringLiteral("modDatabase.FetchFieldInfo");
    ProcedureScope scope(routine);
    FieldInfos fields;
    // A pane without its columns' rules would take any text, so no columns
    // at all is a failure.
    const bool done = StandardHandler::RunStep(routine, [&] {
        fields = DescribeTable(db, table);
        if (fields.isEmpty())
            throw RuntimeError(ProgramError::ItemNotFound,
                               QStringLiteral("The data source describes no column of %1.").arg(table));
    });
    if (!done)
        return std::nullopt;
    return fields;
}

std::optional<FieldInfos> FetchColumnInfo(Database &db, const QString &table, const QStringList &columns)
{
    const std::optional<FieldInfos> fields = FetchFieldInfo(db, table);
    if (!fields)
        return std::nullopt;
    const QString routine = QStringLiteral("modDatabase.FetchColumnInfo");
    ProcedureScope scope(routine);
    FieldInfos named;
    const bool found = StandardHandler::RunStep(routine, [&] {
        // The step may run again after a failure, so columns gathered by an earlier attempt must
        // go first. The result keeps the order of the names asked for.
        named.clear();
        for (const QString &column : columns) {
            const Recordset::Column *field = FindField(*fields, column);
            if (!field)
                ProgramError::Raise(ProgramError::ItemNotFound);
            named << *field;
        }
    });
    if (!found)
        return std::nullopt;
    return named;
}

int FieldMaxLen(const Recordset::Column &field)
{
    switch (field.type) {
    case FieldType::Boolean: return 1;
    case FieldType::Byte: return 3;
    case FieldType::Integer: return 6;
    case FieldType::Currency: return 20;
    case FieldType::Text:
    case FieldType::Char: return field.size;
    default: return 9;
    }
}

// A table without a row gives an empty text, but a row whose FILE_NAME is Null raises an error.
QString GetTableFile(Database &db, const QString &database, const QString &table)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT FILE_NAME ") + QStringLiteral("FROM KX_TABLE ") +
                                    QStringLiteral("WHERE DATABASE_NAME = '") + SQLQuote(database) +
                                    QStringLiteral("' ") + QStringLiteral("AND TABLE_NAME = '") + SQLQuote(table) +
                                    QLatin1Char('\''));
    if (rs.EOF_())
        return {};
    const Field file = rs.Fields(QStringLiteral("FILE_NAME"));
    if (file.IsNull())
        ProgramError::Raise(ProgramError::InvalidUseOfNull);
    return file.Text();
}

QString UniqueName(Database &db, const NameListing &names, const QString &base)
{
    // Trailing ASCII digits are dropped so that numbering starts over: from ORDERS2, the first
    // candidate is ORDERS, then ORDERS1, ORDERS2 and so on. The base itself gets no preference.
    QString stem = base;
    while (!stem.isEmpty() && stem.back().isDigit() && stem.back().unicode() < 128)
        stem.chop(1);

    // The place is read forward, and only the names that one of the
    // candidates could be are kept: the stem, or a start of it, followed by
    // digits alone. A place of any size holds no more than those.
    RowCursor listed = db.OpenCursor(names.Sql(), {names.Column()});
    // The column's size is read from position 0 further down, so a listing without columns has to
    // stop here.
    if (listed.Columns().isEmpty())
        ProgramError::Raise(ProgramError::ItemNotFound);
    const QString foldedStem = CatalogNames::Folded(stem);
    QSet<QString> taken;
    while (listed.Next()) {
        const QVariant &name = listed.Value(0);
        if (!name.isValid() || name.isNull())
            continue;
        QString folded = CatalogNames::Folded(name.toString());
        qsizetype end = folded.size();
        while (end > 0 && folded.at(end - 1).isDigit() && folded.at(end - 1).unicode() < 128)
            --end;
        // Starts of the stem count too, because a long number shortens it: for ORDERS, both
        // ORDERS7 and ORDER12 are kept, but ORDERSX1 is not. A name of digits alone is also kept,
        // as the stem may shrink to nothing.
        if (foldedStem.startsWith(QStringView(folded).first(end)))
            taken.insert(std::move(folded));
    }
    const int size = listed.Columns().at(0).size;

    QString candidate = stem;
    // Ends because the taken names are finite and every number gives a new candidate, or because
    // the number outgrows the column. A size of 0 or less sets no limit.
    for (long n = 0;;) {
        if (!taken.contains(CatalogNames::Folded(candidate)))
            return candidate;
        const QString number = QString::number(++n);
        // A number that does not fit behind the stem would be cut back to a
        // name already tried, so the stem gives way to the number instead.
        // The size counts characters, whatever their width in UTF-16.
        if (size > 0 && modString::CharCount(stem) + number.size() > size) {
            if (number.size() > size)
                throw RuntimeError(ProgramError::InvalidProcedureCall,
                                   QStringLiteral("No free name fits the name column."));
            // With size 6 and ORDERS taken, the next candidates are ORDER1 to ORDER9, then ORDE10.
            candidate = modString::LeftChars(stem, size - number.size()) + number;
        } else {
            candidate = stem + number;
        }
    }
}

}
