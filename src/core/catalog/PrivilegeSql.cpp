/*
 * Builds the SQL text for reading and writing the two privilege tables and runs the writes as
 * catalog changes. The small helpers quote names, turn rights into digits and form the WHERE
 * clauses, and the public builders join their pieces. The grid commits choose between an INSERT,
 * an UPDATE and a re-key, then hand the statements to Run or Rekey. Both of those stop at the
 * first statement that fails and take their result from the commit. The pieces carry their own
 * blanks and commas, so changing the end of one affects each statement that uses it.
 */
#include "core/catalog/PrivilegeSql.h"

#include "core/CatalogChange.h"
#include "core/CatalogSchema.h"
#include "core/RekeyCascade.h"
#include "core/errors/PasswordMask.h"
#include "core/modDatabase.h"


namespace PrivilegeSql {

namespace {

using modDatabase::SQLLiteral;

QString Flag(bool granted) { return granted ? QStringLiteral("1") : QStringLiteral("0"); }

QString PasswordLiteral(const QString &password)
{
    // RememberSecret gets the password before the literal is built, so no statement containing it
    // can be run ahead of that call. Keep password literals going through here rather than calling
    // SQLLiteral directly.
    RememberSecret(password);
    return SQLLiteral(password);
}

QString WhereDatabaseUser(const QString &database, const QString &user)
{
    // The clause ends without a blank, so it has to come last in a statement or be followed by
    // one. Database and user together are the key by which the SELECT and the UPDATE find their
    // row.
    return QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database) + QLatin1Char(' ') +
           QStringLiteral("AND USER_NAME = ") + SQLLiteral(user);
}

QString WhereTableUser(const QString &database, const QString &table, const QString &user)
{
    return QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database) + QLatin1Char(' ') +
           QStringLiteral("AND TABLE_NAME = ") + SQLLiteral(table) + QLatin1Char(' ') +
           QStringLiteral("AND USER_NAME = ") + SQLLiteral(user);
}

QString RightsList(const Rights &rights)
{
    // The order select, insert, update, delete has to match the ALLOW_ columns in both INSERT
    // statements, because the values are matched by position. Select and update alone give "1, 0,
    // 1, 0".
    return Flag(rights.select) + QStringLiteral(", ") + Flag(rights.insert) + QStringLiteral(", ") +
           Flag(rights.update) + QStringLiteral(", ") + Flag(rights.remove);
}

QString RightsAssignments(const Rights &rights)
{
    // Ends with a comma and a blank, so the caller must add another assignment after it.
    // SECURITY_LEVEL or REMARKS follows in the two UPDATE statements.
    return QStringLiteral("ALLOW_SELECT = ") + Flag(rights.select) + QStringLiteral(", ") +
           QStringLiteral("ALLOW_INSERT = ") + Flag(rights.insert) + QStringLiteral(", ") +
           QStringLiteral("ALLOW_UPDATE = ") + Flag(rights.update) + QStringLiteral(", ") +
           QStringLiteral("ALLOW_DELETE = ") + Flag(rights.remove) + QStringLiteral(", ");
}

// A right as the grids show it, worked out by the query itself: a grid of
// thousands of rows is then filled once instead of filled and rewritten.
QString YesNoColumn(const char *column)
{
    // arg fills both places marked %1, so the result keeps the catalog column's own name. A NULL
    // right does not equal 1 and therefore reads "No".
    return QStringLiteral("CASE WHEN %1 = 1 THEN 'Yes' ELSE 'No' END AS %1").arg(QLatin1String(column));
}

QString YesNoColumns()
{
    return YesNoColumn("ALLOW_SELECT") + QStringLiteral(", ") + YesNoColumn("ALLOW_INSERT") + QStringLiteral(", ") +
           YesNoColumn("ALLOW_UPDATE") + QStringLiteral(", ") + YesNoColumn("ALLOW_DELETE");
}

// DELETE then INSERT, or the other way round where a failure could not be
// rolled back and the key really changes: a user renamed in other capitals
// keeps the key of a data source whose "=" ignores case.
bool Rekey(Database &db, const QString &remove, const QString &insert, bool keyDiffers, const QString &routine)
{
    // One change covers both statements, so the DELETE and the INSERT are committed together at
    // the end.
    CatalogChange change(db);
    QStringList statements{remove, insert};
    // Inserting first leaves the old row in place if the INSERT fails. That order works only when
    // the two keys really differ for the data source, since otherwise the new row would collide
    // with the old one; keyDiffers carries that answer.
    if (change.InsertFirst(keyDiffers))
        statements.swapItemsAt(0, 1);
    // The second statement is not run once the first has failed. Commit is still reached after the
    // break, and its result is what the caller gets.
    for (const QString &statement : statements)
        if (!change.Run(routine, statement, [&] { modDatabase::ExecuteRowWrite(db, statement); }))
            break;
    return change.Commit(routine);
}

}

bool IsYes(const QString &text)
{
    // Blanks around the word and its letter case do not matter, so " yes " counts as granted.
    // Other texts, among them "1", "Y" and an empty cell, count as not granted.
    const QString upper = text.trimmed().toUpper();
    return upper == QLatin1String("YES") || upper == QLatin1String("TRUE") || upper == QLatin1String("ON");
}

QString YesNo(bool granted) { return granted ? QStringLiteral("Yes") : QStringLiteral("No"); }

// ---- Database privileges ----

QString SelectDatabasePrivilege(const QString &database, const QString &user)
{
    // The password column is an empty literal under the real column's name, so code reading the
    // row by column name still finds the field without the stored value being fetched.
    return QStringLiteral("SELECT USER_NAME, DATABASE_NAME, DATABASE_USERNAME, '' AS DATABASE_PASSWORD, "
                          "ALLOW_SELECT, ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE, SECURITY_LEVEL, REMARKS ") +
           QStringLiteral("FROM KX_DBPRV ") + WhereDatabaseUser(database, user);
}

NameListing DatabasePrivilegeUsers(const QString &database)
{
    // The second member names the result column that holds the users, and has to stay the same as
    // the column selected.
    return {QStringLiteral("SELECT USER_NAME ") + QStringLiteral("FROM KX_DBPRV ") +
                QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database),
            QStringLiteral("USER_NAME")};
}

QString InsertDatabasePrivilege(const DatabasePrivilege &row)
{
    // The values follow the column list by position, with RightsList filling the four ALLOW_
    // places. A column added to the list needs its value at the same place below.
    return QStringLiteral("INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, DATABASE_USERNAME, DATABASE_PASSWORD, "
                          "ALLOW_SELECT, ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE, SECURITY_LEVEL, REMARKS) VALUES (") +
           SQLLiteral(row.userName) + QStringLiteral(", ") + SQLLiteral(row.databaseName) + QStringLiteral(", ") +
           SQLLiteral(row.databaseUserName) + QStringLiteral(", ") + PasswordLiteral(row.password) +
           QStringLiteral(", ") + RightsList(row.rights) + QStringLiteral(", ") + SQLLiteral(row.securityLevel) +
           QStringLiteral(", ") + SQLLiteral(row.remarks) + QLatin1Char(')');
}

// The password has three outcomes. A typed one is written untrimmed, an empty or blank one with
// blankPassword set clears the column, and an empty or blank one without it leaves the column out
// of the statement, so the stored password stays.
QString UpdateDatabasePrivilege(const DatabasePrivilege &row, bool blankPassword)
{
    QString sql = QStringLiteral("UPDATE KX_DBPRV SET ") + QStringLiteral("DATABASE_USERNAME = ") +
                  SQLLiteral(row.databaseUserName) + QStringLiteral(", ");
    if (!row.password.trimmed().isEmpty())
        sql += QStringLiteral("DATABASE_PASSWORD = ") + PasswordLiteral(row.password) + QStringLiteral(", ");
    else if (blankPassword)
        sql += QStringLiteral("DATABASE_PASSWORD = '', ");
    // The WHERE clause uses the names in row, so they must be the ones the row is stored under.
    // USER_NAME and DATABASE_NAME are not assigned, which is why a changed user needs Rekey
    // instead.
    return sql + RightsAssignments(row.rights) + QStringLiteral("SECURITY_LEVEL = ") + SQLLiteral(row.securityLevel) +
           QStringLiteral(", ") + QStringLiteral("REMARKS = ") + SQLLiteral(row.remarks) + QLatin1Char(' ') +
           WhereDatabaseUser(row.databaseName, row.userName);
}

QString DeleteDatabasePrivilege(const QString &database, const QString &user)
{
    // BuildDelete is given the bare condition, without the word WHERE, so WhereDatabaseUser cannot
    // be used here.
    return modDatabase::BuildDelete(QLatin1String(CatalogSchema::KX_DBPRV),
                                    QStringLiteral("DATABASE_NAME = ") + SQLLiteral(database) +
                                        QStringLiteral(" AND USER_NAME = ") + SQLLiteral(user));
}

QString DatabasePrivilegesGridQuery(const QString &database)
{
    // The mask is set between apostrophes as it stands, not through SQLLiteral, so the constant
    // must not contain an apostrophe. Each row shows the same mask whether or not it has a
    // password.
    return QStringLiteral("SELECT USER_NAME, DATABASE_USERNAME, '") + QLatin1String(CatalogSchema::PasswordMask) +
           QStringLiteral("' AS DATABASE_PASSWORD, SECURITY_LEVEL, ") + YesNoColumns() + QStringLiteral(", REMARKS ") +
           QStringLiteral("FROM KX_DBPRV ") + QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database) +
           QStringLiteral(" ORDER BY USER_NAME ASC");
}

QString DescribeDatabasePrivileges() { return QStringLiteral("SELECT * FROM KX_DBPRV WHERE 1 = 0"); }

bool CommitDatabaseGridRow(Database &db, const DatabasePrivilege &row, const QString &origUser, bool keyChanged,
                           const QString &routine)
{
    // An empty origUser marks the new row, and keyChanged is not looked at in that case.
    if (origUser.isEmpty())
        return Run(db, {InsertDatabasePrivilege(row)}, routine);
    // The comparison is by exact case, so "user1" changed to "USER1" also comes here. KeyChanges
    // then tells Rekey whether the two count as different keys, which decides if the INSERT may go
    // first.
    if (keyChanged && origUser != row.userName)
        return Rekey(db, DeleteDatabasePrivilege(row.databaseName, origUser), InsertDatabasePrivilege(row),
                     RekeyCascade::KeyChanges({{origUser, row.userName}}), routine);
    // The copy is addressed by the stored user, so the UPDATE finds its row whatever row.userName
    // holds. blankPassword keeps its default of false, so an empty password cell leaves the stored
    // password alone.
    DatabasePrivilege same = row;
    same.userName = origUser;
    return Run(db, {UpdateDatabasePrivilege(same)}, routine);
}

// ---- Table privileges ----

QString SelectTablePrivilege(const QString &database, const QString &table, const QString &user)
{
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_TBLPRV ") + WhereTableUser(database, table, user);
}

NameListing TablePrivilegeUsers(const QString &database, const QString &table)
{
    // The duplicate check is limited to one table of one database, so a user may hold rows on
    // several tables.
    return {QStringLiteral("SELECT USER_NAME ") + QStringLiteral("FROM KX_TBLPRV ") +
                QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database) + QLatin1Char(' ') +
                QStringLiteral("AND TABLE_NAME = ") + SQLLiteral(table),
            QStringLiteral("USER_NAME")};
}

QString InsertTablePrivilege(const TablePrivilege &row)
{
    return QStringLiteral("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT, ALLOW_INSERT, "
                          "ALLOW_UPDATE, ALLOW_DELETE, REMARKS) VALUES (") +
           SQLLiteral(row.databaseName) + QStringLiteral(", ") + SQLLiteral(row.tableName) + QStringLiteral(", ") +
           SQLLiteral(row.userName) + QStringLiteral(", ") + RightsList(row.rights) + QStringLiteral(", ") +
           SQLLiteral(row.remarks) + QLatin1Char(')');
}

QString UpdateTablePrivilege(const TablePrivilege &row)
{
    // RightsAssignments supplies the comma before REMARKS. The three names appear only in the
    // WHERE clause, so this statement cannot move a privilege to another user or table.
    return QStringLiteral("UPDATE KX_TBLPRV SET ") + RightsAssignments(row.rights) + QStringLiteral("REMARKS = ") +
           SQLLiteral(row.remarks) + QLatin1Char(' ') + WhereTableUser(row.databaseName, row.tableName, row.userName);
}

QString DeleteTablePrivilege(const QString &database, const QString &table, const QString &user)
{
    // All three key columns are needed in the condition; without USER_NAME the rows of every user
    // on the table would go.
    return modDatabase::BuildDelete(QLatin1String(CatalogSchema::KX_TBLPRV),
                                    QStringLiteral("DATABASE_NAME = ") + SQLLiteral(database) +
                                        QStringLiteral(" AND TABLE_NAME = ") + SQLLiteral(table) +
                                        QStringLiteral(" AND USER_NAME = ") + SQLLiteral(user));
}

QString TablePrivilegesGridQuery(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT USER_NAME, ") + YesNoColumns() + QStringLiteral(", REMARKS ") +
           QStringLiteral("FROM KX_TBLPRV ") + QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database) +
           QStringLiteral(" AND TABLE_NAME = ") + SQLLiteral(table) + QStringLiteral(" ORDER BY USER_NAME ASC");
}

QString DescribeTablePrivileges() { return QStringLiteral("SELECT * FROM KX_TBLPRV WHERE 1 = 0"); }

// Takes the same three ways as CommitDatabaseGridRow: no origUser inserts, a changed user re-keys,
// and the rest is an UPDATE. The database and table names come from row in each case, so only the
// user part of the key can change here.
bool CommitTableGridRow(Database &db, const TablePrivilege &row, const QString &origUser, bool keyChanged,
                        const QString &routine)
{
    if (origUser.isEmpty())
        return Run(db, {InsertTablePrivilege(row)}, routine);
    if (keyChanged && origUser != row.userName)
        return Rekey(db, DeleteTablePrivilege(row.databaseName, row.tableName, origUser), InsertTablePrivilege(row),
                     RekeyCascade::KeyChanges({{origUser, row.userName}}), routine);
    // As the WHERE clause is built from the copy, the stored user has to replace the edited one
    // before the UPDATE is made.
    TablePrivilege same = row;
    same.userName = origUser;
    return Run(db, {UpdateTablePrivilege(same)}, routine);
}

// ---- Running them ----

bool Run(Database &db, const QStringList &statements, const QString &routine)
{
    // The statements share one change and run in list order. A false result from change.Run skips
    // the rest, and Commit is called either way to finish the change and report the outcome.
    CatalogChange change(db);
    for (const QString &statement : statements)
        if (!change.Run(routine, statement, [&] { modDatabase::ExecuteRowWrite(db, statement); }))
            break;
    return change.Commit(routine);
}

}
