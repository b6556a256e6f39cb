#pragma once

#include "core/dao/Recordset.h"

#include <QString>
#include <QStringList>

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
// The name check before a database is added or renamed.
QString FindDatabaseQuery(const QString &database);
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

}
