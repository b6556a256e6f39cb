#pragma once

#include <QString>

// The tree keys of the users and privileges editors, built from the data
// source's name and the names of the objects.
namespace SecurityKeys {

QString UsersFolder(const QString &dsn);
QString User(const QString &dsn, const QString &user);
QString DatabasesFolder(const QString &dsn);
QString Database(const QString &dsn, const QString &database);
QString DatabasePrivilegesFolder(const QString &dsn, const QString &database);
QString DatabasePrivilege(const QString &dsn, const QString &database, const QString &user);
QString Table(const QString &dsn, const QString &database, const QString &table);
QString TablePrivilegesFolder(const QString &dsn, const QString &database, const QString &table);
QString TablePrivilege(const QString &dsn, const QString &database, const QString &table, const QString &user);

}
