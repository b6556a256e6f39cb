/*
 * Builds the KX_COLUMN statements that read, check, add, change and delete a table's columns, and
 * runs those of a committed grid row. A Values object carries one row as texts: InsertColumn
 * writes the whole row, while SetList leaves out the key columns, so a changed key needs a delete
 * and an insert instead of an update. GridCommit makes that choice and CommitGridRow runs the
 * result inside one CatalogChange. The remaining functions only return texts or values and do not
 * touch the data source.
 */
#include "core/catalog/ColumnSql.h"

#include "core/CatalogChange.h"
#include "core/CatalogSchema.h"
#include "core/RekeyCascade.h"
#include "core/catalog/FieldSql.h"
#include "core/modDatabase.h"

namespace ColumnSql {

namespace {

using modDatabase::SQLLiteral;

// The trailing blank is part of the result: callers append their next AND or ORDER BY directly.
QString WhereTable(const QString &database, const QString &table)
{
    return QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database) + QStringLiteral(" AND TABLE_NAME = ") +
           SQLLiteral(table) + QLatin1Char(' ');
}

// No column type is tested here, so a special column is found by its name as well. Unlike
// WhereTable, the text ends without a blank.
QString WhereColumn(const QString &database, const QString &table, const QString &column)
{
    return WhereTable(database, table) + QStringLiteral("AND COLUMN_NAME = ") + SQLLiteral(column);
}

// The ordinary column of that number: a special column sharing it stays.
QString WhereOrdinaryNumber(const QString &database, const QString &table, const QString &number)
{
    return WhereTable(database, table) + CatalogSchema::OrdinaryColumnsOnly() + QStringLiteral(" AND COLUMN_NUMBER = ") +
           modDatabase::SQLBareNumber(number);
}

// The columns every commit writes besides the keys.
QString SetList(const Values &values)
{
    // Numbers go through SQLNumber and texts through SQLLiteral, so a new column must be put on
    // the right side of that split. DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME,
    // FIELD_NAME and COLUMN_TYPE are left out. The closing blank lets a WHERE follow at once.
    const QString sep = QStringLiteral(", ");
    return QStringLiteral("SET SQL_TYPE_NAME = ") + SQLLiteral(values.sqlTypeName) + sep + QStringLiteral("LENGTH = ") +
           modDatabase::SQLNumber(values.length) + sep + QStringLiteral("PRECISION = ") +
           modDatabase::SQLNumber(values.precision) + sep + QStringLiteral("SCALE = ") +
           modDatabase::SQLNumber(values.scale) + sep + QStringLiteral("NULLABLE = ") +
           modDatabase::SQLNumber(values.nullable) + sep + QStringLiteral("UNSIGNED_ATTRIBUTE = ") +
           modDatabase::SQLNumber(values.unsignedAttribute) + sep + QStringLiteral("UPDATABLE = ") +
           modDatabase::SQLNumber(values.updatable) + sep + QStringLiteral("VISIBLE = ") +
           modDatabase::SQLNumber(values.visible) + sep + QStringLiteral("MONEY = ") +
           modDatabase::SQLNumber(values.money) + sep + QStringLiteral("AUTO_INCREMENT = ") +
           modDatabase::SQLNumber(values.autoIncrement) + sep + QStringLiteral("CASE_SENSITIVE = ") +
           modDatabase::SQLNumber(values.caseSensitive) + sep + QStringLiteral("SEARCHABLE = ") +
           modDatabase::SQLNumber(values.searchable) + sep + QStringLiteral("RADIX = ") +
           modDatabase::SQLNumber(values.radix) + sep + QStringLiteral("DEFAULT_VALUE = ") +
           SQLLiteral(values.defaultValue) + sep + QStringLiteral("REMARKS = ") + SQLLiteral(values.remarks) + sep +
           QStringLiteral("SETFILEPARAMETER = ") + modDatabase::SQLNumber(values.setFileParameter) + sep +
           QStringLiteral("DISPLAY_NAME = ") + SQLLiteral(values.displayName) + QLatin1Char(' ');
}

}

const QStringList &SearchabilityTexts()
{
    // The order is the stored meaning: "All except LIKE" is code 2 because it stands third. Moving
    // or inserting a text would change how existing rows read.
    static const QStringList texts{QStringLiteral("Unsearchable"), QStringLiteral("LIKE only"),
                                   QStringLiteral("All except LIKE"), QStringLiteral("Searchable")};
    return texts;
}

int SearchableCode(const QString &text)
{
    // indexOf gives -1 for an unknown text, which becomes 0, the code of "Unsearchable".
    const qsizetype code = SearchabilityTexts().indexOf(text);
    return code < 0 ? 0 : static_cast<int>(code);
}

// QList::value returns an empty string for a position outside the list, negative ones included, so
// no range test is needed.
QString SearchabilityText(int code) { return SearchabilityTexts().value(code); }

bool IsReservedName(const QString &name)
{
    // The loop takes in both ends and relies on the special types being numbered without a gap
    // from RFA to RelativeIndex; a new special type outside that range would not be reserved.
    for (int type = CatalogSchema::ColumnType::RFA; type <= CatalogSchema::ColumnType::RelativeIndex; ++type)
        if (CatalogSchema::SpecialColumnName(type) == name)
            return true;
    return false;
}

bool TypeGovernsValues(const QString &sqlTypeName)
{
    // VARCHAR and CHAR VARYING both give false and INTEGER gives true. So does varchar, because
    // the compare heeds case.
    return !sqlTypeName.isEmpty() && !sqlTypeName.contains(QLatin1String("CHAR"));
}

QString PrecisionToInsert(const QString &sqlTypeName, const QString &length, const QString &precision)
{
    // The range 0 to 0 accepts only a zero, so a precision counts as absent when it is empty or
    // reads as 0. For VARCHAR with length 30, a precision of "0" becomes "30", while "12" stays
    // "12".
    const bool none = precision.isEmpty() || FieldSql::WholeNumber(precision, 0, 0).has_value();
    // The type must end in CHAR here, a narrower test than the one in TypeGovernsValues: CHAR
    // VARYING keeps its precision as given.
    return sqlTypeName.endsWith(QLatin1String("CHAR")) && none ? length : precision;
}

QString SelectColumn(const QString &database, const QString &table, const QString &column)
{
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_COLUMN ") + WhereColumn(database, table, column);
}

QString NextColumnNumberQuery(const QString &database, const QString &table)
{
    // The descending order puts the highest number in the first row, the only one NextColumnNumber
    // needs.
    return QStringLiteral("SELECT COLUMN_NUMBER ") + QStringLiteral("FROM KX_COLUMN ") + WhereTable(database, table) +
           QStringLiteral("ORDER BY COLUMN_NUMBER DESC");
}

std::optional<int> NextColumnNumber(const QString &highest, bool noRow)
{
    if (noRow)
        return 1;
    // The lower bound is -32768, so a stored zero or negative number is still read and counted on
    // from: 7 gives 8, and -1 gives 0. Text that is no whole number, or one outside the range,
    // gives nullopt.
    const std::optional<int> number = FieldSql::WholeNumber(highest, -MaxColumnNumber - 1, MaxColumnNumber);
    if (!number)
        return std::nullopt;
    return *number + 1;
}

NameListing ColumnNames(const QString &database, const QString &table)
{
    return {QStringLiteral("SELECT COLUMN_NAME ") + QStringLiteral("FROM KX_COLUMN ") + WhereTable(database, table),
            QStringLiteral("COLUMN_NAME")};
}

QString NumberInUseQuery(const QString &database, const QString &table, int number, const QString &exceptColumn)
{
    // The number is turned into text because WhereOrdinaryNumber takes the editors' texts. Special
    // columns are not looked at, so their shared number 1 does not block an ordinary column from
    // taking it.
    QString sql = QStringLiteral("SELECT COLUMN_NAME ") + QStringLiteral("FROM KX_COLUMN ") +
                  WhereOrdinaryNumber(database, table, QString::number(number));
    // Without this exception a stored column that keeps its number would be found as its own
    // rival.
    if (!exceptColumn.isEmpty())
        sql += QStringLiteral(" AND COLUMN_NAME <> ") + SQLLiteral(exceptColumn);
    return sql;
}

NameListing MappedFields(const QString &database, const QString &table)
{
    // COLUMN_NAME is selected too, so that a match can be told by the column that maps the field.
    return {QStringLiteral("SELECT FIELD_NAME, COLUMN_NAME ") + QStringLiteral("FROM KX_COLUMN ") +
                WhereTable(database, table),
            QStringLiteral("FIELD_NAME")};
}

// The criteria name a column as database_table.column; the pattern is a
// LIKE pattern, so a "_" or "%" in the names matches any character there,
// which at worst asks the question once too often.
QString CriteriaUsesColumnQuery(const QString &database, const QString &table, const QString &column)
{
    // The three names sit inside one quoted pattern, so they pass through SQLQuote and not
    // SQLLiteral, which would put quotation marks in the middle. Database Sales, table Orders and
    // column Id give '%Sales_Orders.Id%'.
    return QStringLiteral("SELECT TABLE_NAME ") + QStringLiteral("FROM KX_TABLE ") + WhereTable(database, table) +
           QStringLiteral("AND CRITERIA LIKE '%") + modDatabase::SQLQuote(database) + QLatin1Char('_') +
           modDatabase::SQLQuote(table) + QLatin1Char('.') + modDatabase::SQLQuote(column) + QStringLiteral("%'");
}

QString FieldListQuery(const QString &file)
{
    return QStringLiteral("SELECT FIELD_NAME FROM KX_FIELD ") + QStringLiteral("WHERE FILE_NAME = ") + SQLLiteral(file);
}

QString InsertColumn(const Values &values, const FieldInfos &fields)
{
    const QStringList columns = CatalogSchema::Columns(QLatin1String(CatalogSchema::KX_COLUMN));
    // These texts are matched to the catalog's columns by position alone, so their order must be
    // that of CatalogSchema::Columns for KX_COLUMN. Two swapped entries would store values in the
    // wrong columns without an error here.
    const QStringList texts{values.databaseName,  values.tableName,     values.columnNumber,
                            values.columnName,    values.fieldName,     values.sqlTypeName,
                            values.length,        values.precision,     values.scale,
                            values.nullable,      values.unsignedAttribute, values.updatable,
                            values.visible,       values.money,         values.autoIncrement,
                            values.caseSensitive, values.searchable,    values.radix,
                            values.defaultValue,  values.remarks,       values.setFileParameter,
                            values.columnType,    values.displayName};
    QList<modDatabase::ColumnValue> row;
    // The shorter list ends the pairing, so a column added to the schema without a text here is
    // left out of the insert.
    for (qsizetype i = 0; i < columns.size() && i < texts.size(); ++i)
        row.append({columns[i], texts[i]});
    return modDatabase::BuildInsert(row, fields, QLatin1String(CatalogSchema::KX_COLUMN));
}

QString UpdateColumn(const Values &values, const QString &database, const QString &table, const QString &column)
{
    // The row is found by the name passed in, not by the one in values. A name, number or field
    // changed in values is not written by this statement.
    return QStringLiteral("UPDATE KX_COLUMN ") + SetList(values) + WhereColumn(database, table, column);
}

QString DeleteColumn(const QString &database, const QString &table, const QString &column)
{
    // BuildDelete takes the bare condition, so the leading "WHERE " is cut off, six characters
    // with its blank.
    return modDatabase::BuildDelete(QLatin1String(CatalogSchema::KX_COLUMN),
                                    WhereColumn(database, table, column).mid(QStringLiteral("WHERE ").size()));
}

QString GridQuery(const QString &database, const QString &table)
{
    // Database, table and column type are not selected because the condition already fixes them.
    return QStringLiteral("SELECT COLUMN_NUMBER, COLUMN_NAME, DISPLAY_NAME, FIELD_NAME, SQL_TYPE_NAME, LENGTH, "
                          "PRECISION, SCALE, NULLABLE, UNSIGNED_ATTRIBUTE, UPDATABLE, VISIBLE, MONEY, "
                          "AUTO_INCREMENT, CASE_SENSITIVE, SEARCHABLE, RADIX, SETFILEPARAMETER, DEFAULT_VALUE, "
                          "REMARKS ") +
           QStringLiteral("FROM KX_COLUMN ") + WhereTable(database, table) + CatalogSchema::OrdinaryColumnsOnly() +
           QStringLiteral(" ORDER BY COLUMN_NUMBER");
}

// The row is found by its number among the ordinary columns and by its
// name, the catalog's key: a number shared by mistake never takes a second
// row along.
QStringList GridCommit(const Values &values, const FieldInfos &fields, const QString &origNumber,
                       const QString &origName, bool keyChanged)
{
    // The new values can find the row because its number and name are unchanged. A changed field
    // name must arrive with keyChanged set, since SetList does not write FIELD_NAME.
    if (!keyChanged)
        return {QStringLiteral("UPDATE KX_COLUMN ") + SetList(values) +
                WhereOrdinaryNumber(values.databaseName, values.tableName, values.columnNumber) +
                QStringLiteral(" AND COLUMN_NAME = ") + SQLLiteral(values.columnName)};
    QStringList statements;
    // A new row has no original number, so only the insert is returned. Otherwise the delete comes
    // first, which is the order CommitGridRow starts from.
    if (!origNumber.isEmpty())
        statements << modDatabase::BuildDelete(
            QLatin1String(CatalogSchema::KX_COLUMN),
            WhereOrdinaryNumber(values.databaseName, values.tableName, origNumber).mid(QStringLiteral("WHERE ").size()) +
                QStringLiteral(" AND COLUMN_NAME = ") + SQLLiteral(origName));
    // The copy lets the type be set to ordinary whatever values holds, as the grid and its
    // statements deal with ordinary columns only.
    Values row = values;
    row.columnType = QString::number(CatalogSchema::ColumnType::Ordinary);
    statements << InsertColumn(row, fields);
    return statements;
}

// A renamed row is inserted before its old row is deleted where no
// transaction protects the pair, so that a failure loses nothing; a row that
// keeps its name, or changes only its capitals (one name to a data source
// whose "=" ignores case), can only be written once the old one is gone.
bool CommitGridRow(Database &db, const Values &values, const FieldInfos &fields, const QString &origNumber,
                   const QString &origName, bool keyChanged, const QString &routine)
{
    QStringList statements = GridCommit(values, fields, origNumber, origName, keyChanged);
    CatalogChange change(db);
    // Two statements mean a delete followed by an insert. A lone update or insert has nothing to
    // swap, and InsertFirst is then not asked.
    if (statements.size() == 2 && change.InsertFirst(RekeyCascade::KeyChanges({{origName, values.columnName}})))
        statements.swapItemsAt(0, 1);
    // The first failure ends the loop, so the second half of a replacement does not run after the
    // first has failed. Commit is still called, and its answer is the result.
    for (const QString &statement : statements)
        if (!change.Run(routine, statement, [&] { modDatabase::ExecuteRowWrite(db, statement); }))
            break;
    return change.Commit(routine);
}

}
