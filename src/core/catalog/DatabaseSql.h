#pragma once

#include "core/NameListing.h"
#include "core/dao/Recordset.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;

// The KX_DB statements of the database editors. Every name is quoted here.
namespace DatabaseSql {

// The columns of a database row as the panes hold them.
struct Values {
    QString databaseName;
    QString defaultDirectory;
    QString driverName;
    QString setupProcedure;
    QString connectString;
    QString remarks;
    QString displayName;
};

// The whole row of one database.
QString SelectDatabase(const QString &database);
// The names the check before a database is added or renamed looks in.
NameListing DatabaseNames();
// The drivers a database may use: the system driver and the empty name
// left out, sorted by name.
QString DriverListQuery();
// The INSERT of a new row, every column quoted by its type in fields (the
// descriptions of KX_DB).
QString InsertDatabase(const Values &values, const FieldInfos &fields);
// The UPDATE of every column but the name, of the row values.databaseName.
QString UpdateDatabase(const Values &values);

// One statement of a database's delete and the status text shown while it runs.
struct Step {
    QString status;
    QString sql;
};
// The database's row, then its tables, columns, database privileges and
// table privileges. The files its tables map onto stay.
QList<Step> DeleteDatabase(const QString &database);

// ---- The databases grid ----

// The grid's seven columns by name: without the system database, or with
// it among the others.
QString DatabasesGridQuery(bool showSystemDatabase);

// Whether another database of the data source holds the name, in any
// letter case.
using NameExists = std::function<bool(const QString &name)>;

// The grid's check of one cell (columns in the grid's order: 0 the name,
// 1 the display name; the others always pass). databaseName is the row's
// name cell, origDatabaseName the name under which the row is stored,
// empty for the new row: an unchanged name is not looked up.
std::optional<QString> ValidateGridCell(int column, const QString &text, const QString &databaseName,
                                        const QString &origDatabaseName, const NameExists &nameExists);

// Commits a grid row as one catalog change under routine. The new row
// (origDatabaseName empty) is inserted; a renamed row carries its new name
// into its tables, columns and privileges, as the record pane does, before
// its own columns are updated; any other row is updated by its stored name.
bool CommitGridRow(Database &db, const QString &dsn, const Values &values, const QString &origDatabaseName,
                   bool keyChanged, const FieldInfos &fields, const QString &routine);

// The commit of a grid row of any catalog collection as one change, the
// statements the additional texts of their own failures: insertSql for a
// new row; for a stored row, rename (when its key changed; false when the
// cascade failed) and then updateSql. True when the whole change stands.
bool CommitRow(Database &db, const QString &routine, bool newRow, const QString &insertSql, bool keyChanged,
               const std::function<bool()> &rename, const QString &updateSql);

}
