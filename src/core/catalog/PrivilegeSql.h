#pragma once

#include "core/NameListing.h"
#include "core/dao/Database.h"

#include <QString>
#include <QStringList>

// The KX_DBPRV and KX_TBLPRV statements of the privilege editors: the
// database and table privilege record panes and their grids. Every name is
// quoted here, and every right is written as the bare digit 1 or 0 from a
// yes-or-no value, never from a text. No query reads a stored database
// password: a loaded row has it empty, a grid reads the mask in its place.
namespace PrivilegeSql {

struct Rights {
    bool select = false;
    bool insert = false;
    bool update = false;
    bool remove = false;
};

// A database privilege as the editors hold it. password is what was typed;
// an empty one means none was typed.
struct DatabasePrivilege {
    QString userName;
    QString databaseName;
    QString databaseUserName;
    QString password;
    Rights rights;
    QString securityLevel;
    QString remarks;
};

struct TablePrivilege {
    QString databaseName;
    QString tableName;
    QString userName;
    Rights rights;
    QString remarks;
};

// A right as a grid cell reads it: "YES", "TRUE" or "ON" in any case.
bool IsYes(const QString &text);
QString YesNo(bool granted);

// ---- Database privileges ----

QString SelectDatabasePrivilege(const QString &database, const QString &user);
// The users the duplicate check of a user on a database looks in: those
// with privileges on the database.
NameListing DatabasePrivilegeUsers(const QString &database);
QString InsertDatabasePrivilege(const DatabasePrivilege &row);
// The UPDATE of every column but the key of the row of (row.databaseName,
// row.userName). The password is written when one was typed, or empty
// when blankPassword says so.
QString UpdateDatabasePrivilege(const DatabasePrivilege &row, bool blankPassword = false);
QString DeleteDatabasePrivilege(const QString &database, const QString &user);
// The grid's nine columns, the password column holding the mask and the
// rights "Yes" or "No".
QString DatabasePrivilegesGridQuery(const QString &database);
// A grid row as one catalog change: a new row inserted; a changed user the
// old row deleted and the new one inserted (the new one first where the
// data source has no transactions); otherwise one UPDATE by origUser.
// KX_DBPRV's column descriptions without its rows.
QString DescribeDatabasePrivileges();
bool CommitDatabaseGridRow(Database &db, const DatabasePrivilege &row, const QString &origUser, bool keyChanged,
                           const QString &routine);

// ---- Table privileges ----

QString SelectTablePrivilege(const QString &database, const QString &table, const QString &user);
// The same for the users with privileges on a table.
NameListing TablePrivilegeUsers(const QString &database, const QString &table);
QString InsertTablePrivilege(const TablePrivilege &row);
// The UPDATE of the rights and remarks of the row of row's three names.
QString UpdateTablePrivilege(const TablePrivilege &row);
QString DeleteTablePrivilege(const QString &database, const QString &table, const QString &user);
// The grid's six columns, the rights "Yes" or "No".
QString TablePrivilegesGridQuery(const QString &database, const QString &table);
// KX_TBLPRV's column descriptions without its rows.
QString DescribeTablePrivileges();
bool CommitTableGridRow(Database &db, const TablePrivilege &row, const QString &origUser, bool keyChanged,
                        const QString &routine);

// ---- Running them ----

// Runs the statements that write one privilege's row as one catalog change;
// true when all of them stand. An UPDATE or DELETE that finds no row fails.
bool Run(Database &db, const QStringList &statements, const QString &routine);

}
