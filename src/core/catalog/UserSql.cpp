/*
 * Builds the statements on KX_USER and on the privilege rows that carry a user's name, and runs
 * them for deletes and grid commits. The builders execute nothing; DeleteUserRows and
 * CommitGridRow run their statements under a CatalogChange and return what its Commit gives.
 * Passwords enter a statement only through PasswordLiteral. A grid rename depends on its order:
 * privilege keys are read, the change is opened, the name is moved, and then the row is updated
 * under its new name.
 */
#include "core/catalog/UserSql.h"

#include "core/CatalogChange.h"
#include "core/CatalogSchema.h"
#include "core/RenameBordersAhead.h"
#include "core/errors/PasswordMask.h"
#include "core/modDatabase.h"
#include "core/modUpdate.h"

#include <optional>

namespace UserSql {

namespace {

using modDatabase::SQLLiteral;

QString WhereUser(const QString &user) { return QStringLiteral("WHERE USER_NAME = ") + SQLLiteral(user); }

// A password on its way into a statement is remembered, so that no text
// shown later holds it.
QString PasswordLiteral(const QString &password)
{
    // This comes before the literal is built because the finished statement is also handed to
    // CatalogChange::Run as text.
    RememberSecret(password);
    return SQLLiteral(password);
}

bool Typed(const QString &password) { return !password.trimmed().isEmpty(); }

}

QString SelectUser(const QString &user)
{
    return QStringLiteral("SELECT USER_NAME, '' AS USER_PASSWORD, REMARKS ") + QStringLiteral("FROM KX_USER ") +
           WhereUser(user) + QLatin1Char(' ');
}

NameListing UserNames()
{
    return {QStringLiteral("SELECT USER_NAME ") + QStringLiteral("FROM KX_USER"), QStringLiteral("USER_NAME")};
}

QString UserNamesQuery() { return QStringLiteral("SELECT USER_NAME FROM KX_USER ORDER BY USER_NAME ASC"); }

QString InsertUser(const Values &values)
{
    return QStringLiteral("INSERT INTO KX_USER (USER_PASSWORD, REMARKS, USER_NAME) VALUES (") +
           PasswordLiteral(values.password) + QStringLiteral(", ") + SQLLiteral(values.remarks) + QStringLiteral(", ") +
           SQLLiteral(values.userName) + QLatin1Char(')');
}

QString UpdateUser(const Values &values)
{
    QString sql = QStringLiteral("UPDATE KX_USER SET ");
    // Without a typed password USER_PASSWORD stays out of the SET list and the stored one is kept.
    // REMARKS is written in either case, so the list is never empty and the comma after the
    // password has something to follow.
    if (Typed(values.password))
        sql += QStringLiteral("USER_PASSWORD = ") + PasswordLiteral(values.password) + QStringLiteral(", ");
    return sql + QStringLiteral("REMARKS = ") + SQLLiteral(values.remarks) + QLatin1Char(' ') +
           WhereUser(values.userName);
}

QStringList DeleteUser(const QString &user)
{
    // BuildDelete takes the bare condition, so WhereUser, which starts with the keyword, does not
    // fit here.
    const QString where = QStringLiteral("USER_NAME = ") + SQLLiteral(user);
    return {modDatabase::BuildDelete(QLatin1String(CatalogSchema::KX_TBLPRV), where),
            modDatabase::BuildDelete(QLatin1String(CatalogSchema::KX_DBPRV), where),
            modDatabase::BuildDelete(QLatin1String(CatalogSchema::KX_USER), where)};
}

QString DatabasePrivilegesOf(const QString &user)
{
    return QStringLiteral("SELECT DATABASE_NAME ") + QStringLiteral("FROM KX_DBPRV ") + WhereUser(user);
}

QString TablePrivilegesOf(const QString &user)
{
    return QStringLiteral("SELECT DATABASE_NAME, TABLE_NAME ") + QStringLiteral("FROM KX_TBLPRV ") + WhereUser(user);
}

QString UsersGridQuery()
{
    // Typed does not know the mask, so a caller must turn an untouched mask into an empty password
    // before calling CommitGridRow.
    return QStringLiteral("SELECT USER_NAME, '") + QLatin1String(CatalogSchema::PasswordMask) +
           QStringLiteral("' AS USER_PASSWORD, REMARKS ") + QStringLiteral("FROM KX_USER ") +
           QStringLiteral("ORDER BY USER_NAME ASC");
}

QString DescribeUsers() { return QStringLiteral("SELECT * FROM KX_USER WHERE 1 = 0"); }

bool DeleteUserRows(Database &db, const QString &user, const QString &routine)
{
    CatalogChange change(db);
    // The user's own row comes last, so a failure that stops the loop earlier does not leave
    // privileges whose user is gone. Commit is still called after such a stop.
    for (const QString &statement : DeleteUser(user))
        if (!change.Run(routine, statement, [&] { db.Execute(statement); }))
            break;
    return change.Commit(routine);
}

bool CommitGridRow(const QString &dsn, Database &db, const Values &values, const QString &origName,
                   const QString &routine)
{
    // The keys of the user's privileges are read before the row's change
    // opens its transaction, where a data source may hold every one of them
    // at once.
    std::optional<RenameBordersAhead> ahead;
    // Declared before change, ahead is destroyed after it and so outlives the whole rename.
    if (!origName.isEmpty() && origName != values.userName)
        ahead.emplace(db, modUpdate::UserBatches(origName));
    CatalogChange change(db);
    QString sql;
    if (origName.isEmpty()) {
        sql = InsertUser(values);
        change.Run(routine, sql, [&] { db.Execute(sql); });
        return change.Commit(routine);
    }
    // This is modUpdate's rename, not the statement builder of the same name below. It reports by
    // its return value, so a failure is passed to the change by Fail.
    if (origName != values.userName && !modUpdate::UpdateUser(dsn, origName, values.userName))
        change.Fail();
    // The WHERE clause uses the new name, so the rename must come first: for ANN renamed to ANNA,
    // it looks for ANNA.
    sql = UpdateUser(values);
    change.Run(routine, sql, [&] { modDatabase::ExecuteOnRow(db, sql); });
    return change.Commit(routine);
}

}
