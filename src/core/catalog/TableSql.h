#pragma once

#include "core/NameListing.h"
#include "core/dao/Recordset.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;

// The KX_TABLE statements of the table editors. Every name is quoted here;
// a column count that is not a whole number within its bounds raises an
// overflow or a type mismatch instead of reaching a statement.
namespace TableSql {

// The bounds of a table's column count.
inline constexpr int MinColumns = 0;
inline constexpr int MaxColumns = 32767;

// The columns of a table row as the panes hold them.
struct Values {
    QString databaseName;
    QString tableName;
    QString tableType;
    QString fileName;
    QString fileSpecification;
    QString numberColumns;
    QString criteria;
    QString remarks;
    QString displayName;
};

// The count as a number: an empty text is 0; nullopt for a text that is
// not a whole number or lies outside the bounds.
std::optional<int> ColumnCount(const QString &text, int minimum = MinColumns, int maximum = MaxColumns);

// The whole row of one table.
QString SelectTable(const QString &database, const QString &table);
// The names the check before a table is added or renamed looks in: the
// database's tables.
NameListing TableNames(const QString &database);
// The files a table may map onto: every named file, or without the
// catalog's own files.
QString FileListQuery(bool showSystemFiles);
// The number of column rows of the table, special columns included, in
// the column "COLUMN_COUNT".
QString CountColumnsQuery(const QString &database, const QString &table);
// That count as its text, "0" when the query finds no row.
QString CountColumns(Database &db, const QString &database, const QString &table);
// The INSERT of a new row, every column by its type in fields (the
// descriptions of KX_TABLE).
QString InsertTable(const Values &values, const FieldInfos &fields);
// The UPDATE of every column but the names, of the row the names give.
QString UpdateTable(const Values &values);
// The name under which SQL sent to the data source, rather than to the
// catalog, names a catalog table: SHOP_ORDERS for ORDERS of SHOP.
QString QualifiedTableName(const QString &database, const QString &table);
// A column under that name: SHOP_ORDERS.AMOUNT.
QString ColumnReference(const QString &database, const QString &table, const QString &column);
// Every column of the table, special columns included, in the data
// source's order: the list of the criteria builder.
QString ColumnListQuery(const QString &database, const QString &table);

// ---- The sample of a table's data, sent to the data source ----

// The value "DefaultDatabase" of the data source's entry, "" when it has
// none. A data source that names one serves only that database's tables.
QString DefaultDatabase(const QString &dsn);
// How a sample query names the table: the table alone when the data source
// names a default database, else the qualified table name.
QString SampleTableReference(const QString &defaultDatabase, const QString &database, const QString &table);
// The table's columns with their SQL type names, by column name.
QString SampleColumnsQuery(const QString &database, const QString &table);
// A value as the literal of a column of that SQL type: CHAR and VARCHAR
// quoted, DATE, TIME and TIMESTAMP between "#", anything else as typed.
QString SampleLiteral(const QString &sqlTypeName, const QString &value);

// One condition of a sample query: "WHERE", "AND" or "OR", the column, the
// operator and the literal already written by SampleLiteral.
struct SampleCondition {
    QString joiner;
    QString column;
    QString op;
    QString literal;
};
// The sample query as it is shown: bracketed names; every column when
// columns is empty; each piece followed by one space.
QString SampleQuery(const QStringList &columns, const QString &tableReference,
                    const QList<SampleCondition> &conditions);
// The query as the data source's SQL takes it: a "#...#" date outside
// string literals becomes an ODBC escape, {d '...'} for a date alone,
// {t '...'} for a time alone and {ts '...'} for both.
QString ForDataSource(const QString &query);

// The table's row, then its columns and table privileges, of that
// database only.
QStringList DeleteTable(const QString &database, const QString &table);

// ---- The tables grid ----

// The grid's eight columns of the database's tables, by name.
QString TablesGridQuery(const QString &database);

// What the range check of a column count says.
QString ColumnCountRangeMessage(int minimum = MinColumns, int maximum = MaxColumns);

// Whether another table of the database holds the name, in any letter case.
using NameExists = std::function<bool(const QString &name)>;

// The grid's check of one cell (columns in the grid's order: 0 the name,
// 1 the display name, 3 the file, 4 the file specification, 5 the column
// count; the others always pass). tableName is the row's name cell,
// origTableName the name under which the row is stored, empty for the new
// row: an unchanged name is not looked up. The count must be a whole
// number within its bounds; an empty count fails.
std::optional<QString> ValidateGridCell(int column, const QString &text, const QString &tableName,
                                        const QString &origTableName, const NameExists &nameExists);

// The INSERT of a grid's new row: the grid holds no column descriptions
// of the database name, so every column is written by its known type.
QString GridInsertTable(const Values &values);
// The cells of the grid's new row.
Values BlankGridRow();

// Commits a grid row of values.databaseName as one catalog change under
// routine. The new row (origTableName empty) is inserted; a renamed row
// carries its new name into its columns and privileges, as the record pane
// does, before its own columns are updated; any other row is updated by its
// stored name. A count that did not pass its check raises before anything
// is written.
bool CommitGridRow(Database &db, const QString &dsn, const Values &values, const QString &origTableName,
                   bool keyChanged, const QString &routine);

}
