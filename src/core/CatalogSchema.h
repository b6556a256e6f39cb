#pragma once

#include <QString>
#include <QStringList>

// The catalog tables as this program reads and writes them: table and column
// names, the order in which new rows are written, and the fixed names that
// are treated specially. The data source owns the tables themselves; their
// types and widths are learnt at run time.
namespace CatalogSchema {

// Tables.
inline constexpr char KX_FILE[] = "KX_FILE";
inline constexpr char KX_FIELD[] = "KX_FIELD";
inline constexpr char KX_DB[] = "KX_DB";
inline constexpr char KX_TABLE[] = "KX_TABLE";
inline constexpr char KX_COLUMN[] = "KX_COLUMN";
inline constexpr char KX_USER[] = "KX_USER";
inline constexpr char KX_DBPRV[] = "KX_DBPRV";
inline constexpr char KX_TBLPRV[] = "KX_TBLPRV";
inline constexpr char KX_SQLDT[] = "KX_SQLDT";
inline constexpr char KX_LOCDT[] = "KX_LOCDT";
inline constexpr char KX_DRIVER[] = "KX_DRIVER";

// The columns of a written table, in the order new rows are written.
QStringList Columns(const QString &table);
// The columns that identify a row of a written table.
QStringList Identity(const QString &table);

// The system database that presents the catalog's own tables.
inline constexpr char SystemDatabase[] = "KX";
// Lists of databases leave the system database out unless "SysTables" is set.
QString HideSystemDatabase();

// The record files that hold the catalog itself (thirteen names).
QStringList SystemFiles();
// The same without "KEY", as the tree, its menus, Clear Catalog and the
// dropping of files on a data source use them (twelve names).
QStringList SystemFilesWithoutKey();
bool IsSystemFile(const QString &fileName);
// "WHERE FILE_NAME NOT IN (...)" over the thirteen names.
QString HideSystemFiles();
// The same over the twelve names, written with a blank after each comma.
QString HideSystemFilesWithoutKey();

// The columns that hold passwords as the driver reads them: never shown,
// masked wherever a text could carry them.
QStringList PasswordColumns();
bool IsPasswordColumn(const QString &column);
// The mask a password cell shows in place of the value.
inline constexpr char PasswordMask[] = "**********";

// The user that is never removed or renamed.
inline constexpr char AdminUser[] = "ADMIN";
// The export leaves ADMIN out.
QString HideAdmin();

// The driver that choice lists of drivers leave out, with the empty name.
inline constexpr char SystemDriver[] = "SYSTEM";

// KX_COLUMN.COLUMN_TYPE: 0 an ordinary column, 1 to 8 the special columns.
namespace ColumnType {
inline constexpr int Ordinary = 0;
inline constexpr int RFA = 1;
inline constexpr int IndexNumber = 2;
inline constexpr int IndexName = 3;
inline constexpr int IndexColumns = 4;
inline constexpr int TableOrder = 5;
inline constexpr int RowId = 6;
inline constexpr int RelativeNumber = 7;
inline constexpr int RelativeIndex = 8;
}
// The special column's name for codes 1 to 8; empty for any other code.
QString SpecialColumnName(int columnType);
// The condition that keeps a table's ordinary columns.
QString OrdinaryColumnsOnly();

}
