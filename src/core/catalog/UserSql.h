#pragma once

#include "core/NameListing.h"
#include "core/dao/Database.h"

#include <QString>
#include <QStringList>
#include <optional>

// The KX_USER statements of the user editors: the user record pane and the
// users grid. Every value is quoted here. No query reads a stored password:
// where a row is loaded, the password column comes back empty, and the
// users grid reads the mask in its place.
namespace UserSql {

// A user as the editors hold it. password is what was typed; an empty one
// means none was typed.
struct Values {
    QString userName;
    QString password;
    QString remarks;
};

// ---- The record pane ----

// The row to show, its password column empty.
QString SelectUser(const QString &user);
// The names the check before a user is added or renamed looks in: every
// user of the data source.
NameListing UserNames();
// Every user by name, for the lists of the privilege editors.
QString UserNamesQuery();
// The INSERT of a new user, the password as typed.
QString InsertUser(const Values &values);
// The UPDATE of the remarks of the user called values.userName, and of the
// password when one was typed.
QString UpdateUser(const Values &values);
// The user's table privileges, database privileges and the user, in that
// order.
QStringList DeleteUser(const QString &user);
// The privileges whose tree nodes follow a rename.
QString DatabasePrivilegesOf(const QString &user);
QString TablePrivilegesOf(const QString &user);

// ---- The users grid ----

// The grid's three columns, the password column holding the mask.
QString UsersGridQuery();
// KX_USER's column descriptions without its rows.
QString DescribeUsers();

// ---- Running them ----

// Deletes the user with all its privileges as one catalog change.
bool DeleteUserRows(Database &db, const QString &user, const QString &routine);

// Commits a users-grid row as one catalog change: a new row is inserted; a
// name that really differs from origName is carried into the user's
// privileges as the record pane's rename does, then the remarks and a typed
// password are written; otherwise one UPDATE.
bool CommitGridRow(const QString &dsn, Database &db, const Values &values, const QString &origName,
                   const QString &routine);

}
