#pragma once

#include "core/NameListing.h"
#include "core/dao/Database.h"
#include "core/dao/Recordset.h"

#include <QString>
#include <QStringList>
#include <optional>

// The KX_COLUMN statements of the column editors: the column record pane and
// the columns grid. Every name is quoted here and every number is checked
// before it is written bare. Statements that pick a column by its number
// pick ordinary columns only: the special columns share number 1 with the
// table's first ordinary column.
namespace ColumnSql {

// The bounds a column's numbers are held to.
inline constexpr int MinColumnNumber = 1;
inline constexpr int MaxColumnNumber = 32767;

// The 23 columns of a column row as the editors hold them: flags as 0 or 1,
// the searchability as its code, numbers as whole-number texts (an empty
// number is written as 0).
struct Values {
    QString databaseName;
    QString tableName;
    QString columnNumber;
    QString columnName;
    QString fieldName;
    QString sqlTypeName;
    QString length;
    QString precision;
    QString scale;
    QString nullable;
    QString unsignedAttribute;
    QString updatable;
    QString visible;
    QString money;
    QString autoIncrement;
    QString caseSensitive;
    QString searchable;
    QString radix;
    QString defaultValue;
    QString remarks;
    QString setFileParameter;
    QString columnType;
    QString displayName;
};

// The four searchability texts; a code is its text's position.
const QStringList &SearchabilityTexts();
// The code of a searchability text (exact compare), 0 for any other text.
int SearchableCode(const QString &text);
// The text of a code, "" for a code outside 0 to 3.
QString SearchabilityText(int code);

// Whether a name is one of the special columns' names, which no ordinary
// column may take (exact compare: a lower-case rowid is no such name).
bool IsReservedName(const QString &name);
// Whether the SQL type fills the type-governed values of its columns: every
// named type but those whose name holds "CHAR" (case-sensitive).
bool TypeGovernsValues(const QString &sqlTypeName);
// An addition of a "CHAR"-ending type without a precision takes its length
// as precision; any other precision stands.
QString PrecisionToInsert(const QString &sqlTypeName, const QString &length, const QString &precision);

QString SelectColumn(const QString &database, const QString &table, const QString &column);
// Every column of the table, special columns included, highest number
// first (COLUMN_NUMBER).
QString NextColumnNumberQuery(const QString &database, const QString &table);
// The next free number from that query's first value: 1 when there is no
// row. nullopt when the stored number is no whole number.
std::optional<int> NextColumnNumber(const QString &highest, bool noRow);
// The names the check of a column's name looks in: the table's columns, of
// any type.
NameListing ColumnNames(const QString &database, const QString &table);
// An ordinary column of that number (COLUMN_NAME), other than exceptColumn
// when one is given.
QString NumberInUseQuery(const QString &database, const QString &table, int number,
                         const QString &exceptColumn = QString());
// The fields the table's columns of any type map (FIELD_NAME, with
// COLUMN_NAME): where the check of a column's field looks.
NameListing MappedFields(const QString &database, const QString &table);
// The table's criteria when it names the column (TABLE_NAME).
QString CriteriaUsesColumnQuery(const QString &database, const QString &table, const QString &column);
// The names of the file's fields, in the data source's order.
QString FieldListQuery(const QString &file);

// Every column, by the column types in fields (the descriptions of
// KX_COLUMN).
QString InsertColumn(const Values &values, const FieldInfos &fields);
// Every column but the keys (names, number, field, type), of the row
// column of the table.
QString UpdateColumn(const Values &values, const QString &database, const QString &table, const QString &column);
QString DeleteColumn(const QString &database, const QString &table, const QString &column);

// ---- The columns grid ----

// The table's ordinary columns in the grid's order of columns, by number.
QString GridQuery(const QString &database, const QString &table);
// The statements of a committed grid row: a key change replaces the
// ordinary column origNumber, origName (none for a new row) by the row; any
// other change updates the ordinary column of the row's number and name.
// fields are the descriptions of KX_COLUMN.
QStringList GridCommit(const Values &values, const FieldInfos &fields, const QString &origNumber,
                       const QString &origName, bool keyChanged);
// Runs them as one catalog change; true when it stands.
bool CommitGridRow(Database &db, const Values &values, const FieldInfos &fields, const QString &origNumber,
                   const QString &origName, bool keyChanged, const QString &routine);

}
