/*
 * Builds explorer tree keys from the top down: the users folder and the databases folder start a
 * key, and the other functions extend a parent's key with tagged segments. After the leading DSN
 * segment, upper-case tags mark folders, which repeat the name of the object above them, and
 * lower-case tags mark single objects. A change to one function therefore changes the keys built
 * on it.
 */
#include "editors/security/SecurityKeys.h"

#include "shell/explorer/NodeKey.h"

namespace SecurityKeys {

QString UsersFolder(const QString &dsn)
{
    return NodeKey::Build({{QStringLiteral("DSN"), dsn}, {QStringLiteral("US"), dsn}});
}

QString User(const QString &dsn, const QString &user)
{
    return NodeKey::Child(UsersFolder(dsn), QStringLiteral("us"), user);
}

QString DatabasesFolder(const QString &dsn)
{
    return NodeKey::Build({{QStringLiteral("DSN"), dsn}, {QStringLiteral("DB"), dsn}});
}

QString Database(const QString &dsn, const QString &database)
{
    return NodeKey::Child(DatabasesFolder(dsn), QStringLiteral("db"), database);
}

QString DatabasePrivilegesFolder(const QString &dsn, const QString &database)
{
    return NodeKey::Child(Database(dsn, database), QStringLiteral("DBPRV"), database);
}

QString DatabasePrivilege(const QString &dsn, const QString &database, const QString &user)
{
    return NodeKey::Child(DatabasePrivilegesFolder(dsn, database), QStringLiteral("dbprv"), user);
}

QString Table(const QString &dsn, const QString &database, const QString &table)
{
    return NodeKey::Child(NodeKey::Child(Database(dsn, database), QStringLiteral("TA"), database),
                          QStringLiteral("ta"), table);
}

QString TablePrivilegesFolder(const QString &dsn, const QString &database, const QString &table)
{
    return NodeKey::Child(Table(dsn, database, table), QStringLiteral("TBLPRV"), table);
}

// For source S1, database HR, table EMP and user ANN the segments run DSN=S1, DB=S1, db=HR, TA=HR,
// ta=EMP, TBLPRV=EMP, tblprv=ANN.
QString TablePrivilege(const QString &dsn, const QString &database, const QString &table, const QString &user)
{
    return NodeKey::Child(TablePrivilegesFolder(dsn, database, table), QStringLiteral("tblprv"), user);
}

}
