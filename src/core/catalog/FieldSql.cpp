/*
 * Builds the SQL text that reads, inserts, updates, deletes and renumbers KX_FIELD rows, together
 * with the KX_TABLE and KX_COLUMN statements that follow a field into the tables mapping it. Most
 * functions only return text for the caller to run; CommitGridRow, RenameField and RenumberFields
 * carry out changes through DatabaseSql, modUpdate and CatalogRenumber. A row is found by file
 * name and field name, so a rename has to be stored before an update that looks for the new name.
 * WholeNumber is the common gate for numbers that arrive as text.
 */
#include "core/catalog/FieldSql.h"

#include "core/CatalogSchema.h"
#include "core/catalog/CatalogRenumber.h"
#include "core/catalog/DatabaseSql.h"
#include "core/errors/StandardHandler.h"
#include "core/modDatabase.h"
#include "core/modUpdate.h"

#include <limits>

namespace FieldSql {

namespace {

using modDatabase::SQLLiteral;

// Ends in a space so that callers can append AND or ORDER BY directly.
QString WhereFile(const QString &file) { return QStringLiteral("WHERE FILE_NAME = ") + SQLLiteral(file) + QLatin1Char(' '); }

// File name and field name together pick out the row; a field name alone may occur in several
// files.
QString WhereField(const QString &file, const QString &field)
{
    return WhereFile(file) + QStringLiteral("AND FIELD_NAME = ") + SQLLiteral(field);
}

// Picks the KX_COLUMN rows of one table by the field they map, not by their own COLUMN_NAME, so
// several columns can match. ColumnsUsingFieldQuery and CascadeLength share it, which keeps the
// columns listed and the columns changed on the same condition.
QString WhereColumnsOf(const QString &database, const QString &table, const QString &field)
{
    return QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database) + QStringLiteral(" AND TABLE_NAME = ") +
           SQLLiteral(table) + QStringLiteral(" AND FIELD_NAME = ") + SQLLiteral(field);
}

}

// Accepts an optional leading sign followed by the digits 0 to 9 and nothing else: "+5" gives 5
// and "03" gives 3, while "1.0", "1-2" and " 7" give nullopt. Surrounding blanks are refused
// rather than dropped, because callers go on to use the original text and not the parsed value.
std::optional<int> WholeNumber(const QString &text, int low, int high)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed != text)
        return std::nullopt;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return std::nullopt;
    }
    // A sign alone gets past the loop and is refused here, since the conversion fails. The bounds
    // are compared in 64 bits before the cast, so "3000000000" is rejected instead of wrapping
    // round in an int.
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

QString SelectField(const QString &file, const QString &field)
{
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_FIELD ") + WhereField(file, field);
}

QString NextFieldNumberQuery(const QString &file)
{
    // The descending order puts the highest number in the first row; a file without fields gives
    // no row at all.
    return QStringLiteral("SELECT FIELD_NUMBER ") + QStringLiteral("FROM KX_FIELD ") + WhereFile(file) +
           QStringLiteral("ORDER BY FIELD_NUMBER DESC");
}

QString NextOffsetQuery(const QString &file, int number)
{
    // Adds up the fields strictly below the number. With lengths 10 and 4 at numbers 1 and 2,
    // number 3 gives 14. When no field lies below, SUM yields NULL and not 0, which the reader of
    // NextOffset has to allow for.
    return QStringLiteral("SELECT SUM(LENGTH) AS NextOffset ") + QStringLiteral("FROM KX_FIELD ") + WhereFile(file) +
           QStringLiteral("AND FIELD_NUMBER < ") + modDatabase::SQLNumber(number);
}

NameListing FieldNames(const QString &file)
{
    return {QStringLiteral("SELECT FIELD_NAME ") + QStringLiteral("FROM KX_FIELD ") +
                QStringLiteral("WHERE FILE_NAME = ") + SQLLiteral(file),
            QStringLiteral("FIELD_NAME")};
}

QString NumberInUseQuery(const QString &file, int number)
{
    return QStringLiteral("SELECT FIELD_NAME ") + QStringLiteral("FROM KX_FIELD ") + WhereFile(file) +
           QStringLiteral("AND FIELD_NUMBER = ") + modDatabase::SQLBareNumber(number);
}

QString NumberUsedByOtherQuery(const QString &file, int number, const QString &ownName)
{
    // Appending a condition works only while NumberInUseQuery ends within its WHERE clause; an
    // ORDER BY added there would break this statement.
    return NumberInUseQuery(file, number) + QStringLiteral(" AND FIELD_NAME <> ") + SQLLiteral(ownName);
}

QString InsertField(const Values &values, const FieldInfos &fields)
{
    const QStringList columns = CatalogSchema::Columns(QLatin1String(CatalogSchema::KX_FIELD));
    // The texts are paired with the catalog's columns by position, so this list must keep the
    // order of CatalogSchema::Columns. The loop stops at the shorter list, so a column added to
    // the schema needs its text added here to reach the INSERT.
    const QStringList texts{values.fileName,  values.fieldNumber, values.fieldName, values.localTypeName,
                            values.offset,    values.length,      values.precision, values.scale,
                            values.encrypted, values.format,      values.defaultValue, values.remarks};
    QList<modDatabase::ColumnValue> row;
    for (qsizetype i = 0; i < columns.size() && i < texts.size(); ++i)
        row.append({columns[i], texts[i]});
    return modDatabase::BuildInsert(row, fields, QLatin1String(CatalogSchema::KX_FIELD));
}

QString UpdateField(const Values &values)
{
    // The row is looked up by values.fieldName, the name it has now, so a renamed field must
    // already have been re-keyed by RenameField. That call also stores the offset, which is why
    // OFFSET is absent here.
    return QStringLiteral("UPDATE KX_FIELD SET ") + QStringLiteral("FIELD_NUMBER = ") +
           modDatabase::SQLNumber(values.fieldNumber) + QStringLiteral(", ") + QStringLiteral("LOCAL_TYPE_NAME = ") +
           SQLLiteral(values.localTypeName) + QStringLiteral(", ") + QStringLiteral("LENGTH = ") +
           modDatabase::SQLNumber(values.length) + QStringLiteral(", ") + QStringLiteral("PRECISION = ") +
           modDatabase::SQLNumber(values.precision) + QStringLiteral(", ") + QStringLiteral("SCALE = ") +
           modDatabase::SQLNumber(values.scale) + QStringLiteral(", ") + QStringLiteral("ENCRYPTED = ") +
           modDatabase::SQLNumber(values.encrypted) + QStringLiteral(", ") + QStringLiteral("FORMAT = ") +
           SQLLiteral(values.format) + QStringLiteral(", ") + QStringLiteral("DEFAULT_VALUE = ") +
           SQLLiteral(values.defaultValue) + QStringLiteral(", ") + QStringLiteral("REMARKS = ") +
           SQLLiteral(values.remarks) + QLatin1Char(' ') + WhereField(values.fileName, values.fieldName);
}

QString DeleteField(const QString &file, const QString &field)
{
    // BuildDelete is given the bare condition without the word WHERE, so WhereField cannot be used
    // here. The statement removes the field's row alone and leaves the KX_COLUMN rows that map it.
    return modDatabase::BuildDelete(QStringLiteral("KX_FIELD"), QStringLiteral("FILE_NAME = ") + SQLLiteral(file) +
                                                                    QStringLiteral(" AND FIELD_NAME = ") +
                                                                    SQLLiteral(field));
}

QString TablesUsingFileQuery(const QString &file)
{
    return QStringLiteral("SELECT DATABASE_NAME, TABLE_NAME ") + QStringLiteral("FROM KX_TABLE ") +
           WhereFile(file).trimmed();
}

QString ColumnsUsingFieldQuery(const QString &database, const QString &table, const QString &field)
{
    return QStringLiteral("SELECT DATABASE_NAME, TABLE_NAME, COLUMN_NAME FROM ") + QStringLiteral("KX_COLUMN ") +
           WhereColumnsOf(database, table, field);
}

// An ABC-STRING of length 21 gives 20 and a MAGIC-STRING-MEMO of length 22 also gives 20; for
// these two the precision is not read, so it may be empty. Any other type with length 8 and
// precision 15 gives 15, and there an unreadable precision gives nullopt.
std::optional<int> ColumnLength(const QString &localType, const QString &length, const QString &precision)
{
    constexpr int low = std::numeric_limits<qint16>::min();
    constexpr int high = std::numeric_limits<qint16>::max();
    const std::optional<int> l = WholeNumber(length, low, high);
    if (!l)
        return std::nullopt;
    int p = 0;
    if (localType == QLatin1String("ABC-STRING")) {
        p = *l - 1;
    } else if (localType == QLatin1String("MAGIC-STRING-MEMO")) {
        p = *l - 2;
    } else {
        const std::optional<int> pr = WholeNumber(precision, low, high);
        if (!pr)
            return std::nullopt;
        p = std::max(*l, *pr);
    }
    // Only the subtractions can leave the range, as when -32768 less one falls below it; the
    // greater of two 16-bit numbers stays within.
    if (p < low || p > high)
        return std::nullopt;
    return p;
}

QString CascadeLength(const QString &database, const QString &table, const QString &field, int length)
{
    const QString p = QString::number(length);
    // The type condition keeps numeric, date and other columns that map the same field at their
    // own length and precision.
    return QStringLiteral("UPDATE KX_COLUMN ") + QStringLiteral("SET LENGTH = ") + p + QStringLiteral(", PRECISION = ") +
           p + QLatin1Char(' ') + WhereColumnsOf(database, table, field) +
           QStringLiteral(" AND SQL_TYPE_NAME IN ('VARCHAR', 'CHAR') ");
}

QString FieldsGridQuery(const QString &file, bool byOffset)
{
    // Fields that share an offset come in no fixed order, since there is no second sort column.
    return QStringLiteral("SELECT FIELD_NAME, FIELD_NUMBER, OFFSET, LOCAL_TYPE_NAME, LENGTH, PRECISION, SCALE, "
                          "ENCRYPTED, FORMAT, DEFAULT_VALUE, REMARKS ") +
           QStringLiteral("FROM KX_FIELD ") + WhereFile(file) +
           (byOffset ? QStringLiteral("ORDER BY OFFSET ASC") : QStringLiteral("ORDER BY FIELD_NAME ASC"));
}

QString GridUpdateField(const Values &values, const QString &origFieldName)
{
    // Unlike UpdateField this writes OFFSET too, as the grid has a cell for it. FIELD_NAME is not
    // set: a new name reaches the row only through RenameField, and origFieldName must be the name
    // the row bears when this statement runs.
    return QStringLiteral("UPDATE KX_FIELD SET ") + QStringLiteral("FIELD_NUMBER = ") +
           modDatabase::SQLBareNumber(values.fieldNumber) + QStringLiteral(", ") +
           QStringLiteral("LOCAL_TYPE_NAME = ") + SQLLiteral(values.localTypeName) + QStringLiteral(", ") +
           QStringLiteral("OFFSET = ") + modDatabase::SQLBareNumber(values.offset) + QStringLiteral(", ") +
           QStringLiteral("LENGTH = ") + modDatabase::SQLBareNumber(values.length) + QStringLiteral(", ") +
           QStringLiteral("PRECISION = ") + modDatabase::SQLBareNumber(values.precision) + QStringLiteral(", ") +
           QStringLiteral("SCALE = ") + modDatabase::SQLBareNumber(values.scale) + QStringLiteral(", ") +
           QStringLiteral("ENCRYPTED = ") + modDatabase::SQLBareNumber(values.encrypted) + QStringLiteral(", ") +
           QStringLiteral("FORMAT = ") + SQLLiteral(values.format) + QStringLiteral(", ") +
           QStringLiteral("DEFAULT_VALUE = ") + SQLLiteral(values.defaultValue) + QStringLiteral(", ") +
           QStringLiteral("REMARKS = ") + SQLLiteral(values.remarks) + QLatin1Char(' ') +
           WhereField(values.fileName, origFieldName);
}

// Every number goes bare, as in the grid's UPDATE: the row's checks let
// only whole numbers through, so the INSERT needs no description of the
// table's columns.
QString GridInsertField(const Values &values)
{
    // SQL pairs names and values by position, so the list below must follow this column order, in
    // which the number comes before the name.
    return QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, "
                          "LENGTH, PRECISION, SCALE, ENCRYPTED, FORMAT, DEFAULT_VALUE, REMARKS) VALUES (") +
           QStringList{SQLLiteral(values.fileName),
                       modDatabase::SQLBareNumber(values.fieldNumber),
                       SQLLiteral(values.fieldName),
                       SQLLiteral(values.localTypeName),
                       modDatabase::SQLBareNumber(values.offset),
                       modDatabase::SQLBareNumber(values.length),
                       modDatabase::SQLBareNumber(values.precision),
                       modDatabase::SQLBareNumber(values.scale),
                       modDatabase::SQLBareNumber(values.encrypted),
                       SQLLiteral(values.format),
                       SQLLiteral(values.defaultValue),
                       SQLLiteral(values.remarks)}
               .join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

bool CommitGridRow(Database &db, const QString &dsn, const Values &values, const QString &origFieldName,
                   bool keyChanged, const QString &routine)
{
    const bool newRow = origFieldName.isEmpty();
    QString statement;
    // Building the text is a step of its own under the error handler. If it fails, the function
    // returns before CommitRow, so neither the rename nor the statement has run.
    if (!StandardHandler::RunStep(routine, QString(), [&] {
            // After a rename the row is found under its new name.
            statement = newRow ? GridInsertField(values)
                               : GridUpdateField(values, keyChanged ? values.fieldName : origFieldName);
        }))
        return false;
    // The same text serves as INSERT and as UPDATE, because newRow decided above which one it
    // holds and tells CommitRow which to run. Renaming CODE to ID first re-keys the row through
    // RenameField, then runs the UPDATE that looks for ID; in the other order the UPDATE would
    // match no row.
    return DatabaseSql::CommitRow(
        db, routine, newRow, statement, keyChanged,
        [&] { return RenameField(dsn, values.fileName, origFieldName, values.fieldName, values.offset); }, statement);
}

bool RenameField(const QString &dsn, const QString &file, const QString &oldField, const QString &newField,
                 const QString &offset)
{
    // An offset such as "", "-1" or "12.5" does not stop the rename but is stored as 0. Callers
    // that want it refused must check it beforehand.
    const int newOffset = WholeNumber(offset, 0, std::numeric_limits<int>::max()).value_or(0);
    // The file is passed twice because the field stays in its file and only its name and offset
    // change.
    return modUpdate::UpdateField(dsn, file, file, oldField, newField, newOffset);
}

QString FieldNamesQuery(const QString &file, ListOrder order)
{
    // The order by number is the starting value, so it also covers ListOrder::Number, which has no
    // branch of its own.
    QString orderBy = QStringLiteral("ORDER BY FIELD_NUMBER ASC");
    if (order == ListOrder::Name)
        orderBy = QStringLiteral("ORDER BY FIELD_NAME ASC");
    else if (order == ListOrder::Offset)
        orderBy = QStringLiteral("ORDER BY OFFSET ASC");
    return QStringLiteral("SELECT FIELD_NAME ") + QStringLiteral("FROM KX_FIELD ") + WhereFile(file) + orderBy;
}

QString RenumberField(const QString &file, const QString &field, int number)
{
    return QStringLiteral("UPDATE KX_FIELD ") + QStringLiteral("SET FIELD_NUMBER = ") + modDatabase::SQLNumber(number) +
           QLatin1Char(' ') + WhereField(file, field);
}

bool RenumberFields(Database &db, const QString &routine, const QString &file, const QStringList &fields,
                    const std::function<void(const QString &)> &status)
{
    // The change is given in two forms: a statement with placeholders for the number, the file and
    // the field, in that order, and a function that writes the same UPDATE out in full. Both must
    // set the same column on the same row, so alter them together. The file is listed apart
    // because it is the same for every field.
    const CatalogRenumber::Statement renumber{
        QStringLiteral("UPDATE KX_FIELD SET FIELD_NUMBER = ? ") + QStringLiteral("WHERE FILE_NAME = ? AND FIELD_NAME = ?"),
        {file},
        [&file](const QString &field, int number) { return RenumberField(file, field, number); }};
    return CatalogRenumber::InListOrder(db, routine, renumber, fields, status);
}

}
