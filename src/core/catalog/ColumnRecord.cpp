/*
 * Checks the values entered for a table column and gives the first refusal, with its message and
 * the field to focus. Validate runs no query itself: it hands each Lookup to the find callback,
 * and Answer shows how one is run against a database. A Verdict ends in one of three ways: stopped
 * by a look-up, refused with a failure, or empty when every check passed. The order of the checks
 * decides which message the user sees first.
 */
#include "core/catalog/ColumnRecord.h"

#include "core/catalog/ColumnSql.h"
#include "core/catalog/FieldSql.h"

namespace ColumnRecord {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// An empty box counts as 0, but only where the bounds admit 0: with 0 to 10 it gives 0, with 1 to
// 10 it gives nothing. Callers must test for the missing value, not for 0.
std::optional<int> BoxNumber(const QString &text, const Bounds &bounds)
{
    if (text.isEmpty())
        return bounds.minimum <= 0 && 0 <= bounds.maximum ? std::optional<int>(0) : std::nullopt;
    return FieldSql::WholeNumber(text, bounds.minimum, bounds.maximum);
}

// The look-up of a name among the names listed.
Lookup Named(const NameListing &names, const QString &name, const QString &own, const QString &read)
{
    // The column read back may differ from the one searched: the look-up of a mapped field
    // searches by field but reads COLUMN_NAME, so that the message can say which column holds it.
    return {names.Sql(), read, names.Column(), name, own};
}

Verdict Refused(const QString &message, const QString &focus, const QString &caption = {})
{
    return {false, RecordFailure(message, focus, caption)};
}

// Gives nothing when the number is acceptable. Text that yields no number gets the same message as
// a number beyond the bounds.
std::optional<Verdict> OutOfRange(const QString &text, const Bounds &bounds, const QString &words,
                                  const QString &column)
{
    if (BoxNumber(text, bounds))
        return std::nullopt;
    return Refused(words + CRLF + QStringLiteral("Please enter a value between ") + QString::number(bounds.minimum) +
                       QStringLiteral(" and ") + QString::number(bounds.maximum) + QLatin1Char('.'),
                   column);
}

}

Found Answer(Database &db, const Lookup &lookup)
{
    // A place asked by name is read forward, keeping only the rows that
    // hold the name.
    const Recordset rows = lookup.nameColumn.isEmpty()
                               ? db.OpenRecordset(lookup.sql)
                               : NameListing(lookup.sql, lookup.nameColumn).Holding(db, lookup.name, lookup.own);
    Found found;
    found.any = !rows.EOF_();
    // Only the first row's value is kept, and the field is read only when there is a row.
    found.value = found.any ? rows.Fields(lookup.column).Text() : QString();
    return found;
}

// An empty storedName means a new column; otherwise storedName and storedField are the values the
// record already has, against which a change is recognised.
Verdict Validate(const Values &values, const QString &database, const QString &table, const QString &storedName,
                 const QString &storedField, const Limits &limits, const Find &find)
{
    const QString COLUMN_NAME = QStringLiteral("COLUMN_NAME");
    const QString &name = values.columnName;
    const QString &number = values.columnNumber;
    const QString &field = values.fieldName;
    const std::optional<int> whole =
        FieldSql::WholeNumber(number, ColumnSql::MinColumnNumber, ColumnSql::MaxColumnNumber);
    // Every look-up overwrites this one result, so found.any and found.value must be used before
    // the next look.
    Found found;
    // Runs the look-up; true when it stopped the checks.
    const auto look = [&](const Lookup &lookup) {
        found = find(lookup);
        return found.stopped;
    };
    // The empty name column makes Answer run the SQL as it stands instead of filtering rows by
    // name.
    const auto byNumber = [&](const QString &sql) { return look({sql, COLUMN_NAME, {}, {}, {}}); };
    const NameListing columns = ColumnSql::ColumnNames(database, table);
    const Verdict stopped{true, std::nullopt};

    if (field.isEmpty())
        return Refused(QStringLiteral("Please select a Field Name to map this column to."),
                       QStringLiteral("FIELD_NAME"));
    if (name.isEmpty())
        return Refused(QStringLiteral("Please enter a Column Name to uniquely identify this column."), COLUMN_NAME,
                       QStringLiteral("Missing COLUMN_NAME"));
    // A new column has its name and number checked for duplicates early, ahead of the reserved
    // name and the field mapping.
    if (storedName.isEmpty()) {
        if (look(Named(columns, name, {}, COLUMN_NAME)))
            return stopped;
        if (found.any)
            return Refused(QStringLiteral("The Column Name '") + name + QStringLiteral("' is already used in Table '") +
                               table + QStringLiteral("'.") + CRLF + QStringLiteral("Please use another name."),
                           COLUMN_NAME);
        // Without a whole number there is nothing to look up here; the range check further down
        // judges the text.
        if (whole) {
            if (byNumber(ColumnSql::NumberInUseQuery(database, table, *whole)))
                return stopped;
            if (found.any)
                return Refused(QStringLiteral("The Column Number '") + number +
                                   QStringLiteral("' is already used in Table '") + table + QStringLiteral("'.") +
                                   CRLF + QStringLiteral("Please use another name."),
                               QStringLiteral("COLUMN_NUMBER"));
        }
    }
    if (ColumnSql::IsReservedName(name))
        return Refused(QStringLiteral("That is a reserved Column Name"), COLUMN_NAME);
    // An unchanged mapping is not looked up, as the column's own row would hold that field.
    if (field != storedField) {
        if (look(Named(ColumnSql::MappedFields(database, table), field, storedField, COLUMN_NAME)))
            return stopped;
        if (found.any)
            return Refused(QStringLiteral("The Field '") + field + QStringLiteral("' has already been mapped to Column '") +
                               found.value + QStringLiteral("'"),
                           QStringLiteral("FIELD_NAME"));
    }
    // With the name CUST_ID, a display name of Cust_Id passes and "Cust Id" is refused.
    if (!values.displayName.isEmpty() && values.displayName.toUpper() != name.toUpper())
        return Refused(QStringLiteral("The Display Name (if used) MUST exactly match the Column Name (exclusive of case)."),
                       QStringLiteral("DISPLAY_NAME"));
    if (values.sqlTypeName.isEmpty())
        return Refused(QStringLiteral("Please select an SQL Data Type for this column."), QStringLiteral("SQL_TYPE_NAME"));
    // Must come before the look-up below, which falls back to 0 when the text gave no whole
    // number.
    if (auto refused = OutOfRange(number, limits.number, QStringLiteral("Column Number is out of range."),
                                  QStringLiteral("COLUMN_NUMBER")))
        return *refused;
    if (byNumber(ColumnSql::NumberInUseQuery(database, table, whole.value_or(0), storedName)))
        return stopped;
    if (found.any)
        return Refused(QStringLiteral("Column Number ") + number + QStringLiteral(" has already been assigned to Column '") +
                           found.value + QStringLiteral("'."),
                       QString());
    // For a stored column this is the only duplicate check on its name, made just when the name
    // differs, even if only in case.
    if (name != storedName) {
        if (look(Named(columns, name, storedName, COLUMN_NAME)))
            return stopped;
        if (found.any)
            return Refused(QStringLiteral("Column Name '") + name + QStringLiteral("' has already been used in this Table."),
                           COLUMN_NAME);
    }
    if (auto refused = OutOfRange(values.length, limits.length, QStringLiteral("Length is out of range."),
                                  QStringLiteral("LENGTH")))
        return *refused;
    if (auto refused = OutOfRange(values.precision, limits.precision, QStringLiteral("Precision is out of range."),
                                  QStringLiteral("PRECISION")))
        return *refused;
    if (auto refused =
            OutOfRange(values.scale, limits.scale, QStringLiteral("Scale is out of range."), QStringLiteral("SCALE")))
        return *refused;
    return {};
}

}
