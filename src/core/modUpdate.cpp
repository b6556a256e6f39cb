/*
 * Gives a catalog object a new key and carries that key into the rows that depend on it. Each
 * Update function opens a RekeyCascade, rekeys its own row, then treats the dependents and ends
 * with Finish; a step that fails returns false at once, and the false travels up through the
 * calling cascades. A database leads to its tables and privileges, a table to its columns and
 * privileges, a user to database and table privileges. The Batches functions describe those
 * dependents, both for RenameBordersAhead and for the loops that walk them.
 */
#include "core/modUpdate.h"

#include "core/FileFieldsMove.h"
#include "core/RekeyCascade.h"
#include "core/modDatabase.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace modUpdate {

namespace {

using RC = RekeyCascade;

// The table privileges a user's database privilege carries along.
RenameBordersAhead::Rows PrivilegeTables(const QString &database, const QString &user)
{
    // Database and user are both fixed here, so TABLE_NAME is the one part of the KX_TBLPRV key
    // that still tells the rows apart. The text starts at FROM because the loop that uses it
    // supplies its own SELECT list.
    return {QStringLiteral("FROM KX_TBLPRV ") + RC::Where({{"DATABASE_NAME", database}, {"USER_NAME", user}}),
            {QStringLiteral("TABLE_NAME")}};
}

}

// The fields are the one batch of a file. The KX_TABLE rows that name the file are absent because
// UpdateFile changes them with a single UPDATE and walks no rows for them.
QList<RenameBordersAhead::Rows> FileBatches(const QString &file) { return {FileFieldsMove::Fields(file)}; }

// UpdateTable takes these by position: 0 for the columns, 1 for the privileges. Each entry pairs a
// FROM clause with the key columns that its condition leaves open, so a new entry belongs at the
// end unless the indexes there change too.
QList<RenameBordersAhead::Rows> TableBatches(const QString &database, const QString &table)
{
    const QString where = RC::Where({{"DATABASE_NAME", database}, {"TABLE_NAME", table}});
    return {{QStringLiteral("FROM KX_COLUMN ") + where, {QStringLiteral("COLUMN_NAME")}},
            {QStringLiteral("FROM KX_TBLPRV ") + where, {QStringLiteral("USER_NAME")}}};
}

// UpdateUser reads entry 0 as the database privileges and entry 1 as the table privileges. The
// second fixes the user alone, so it spans several databases and needs both DATABASE_NAME and
// TABLE_NAME to tell its rows apart.
QList<RenameBordersAhead::Rows> UserBatches(const QString &user)
{
    const QString where = RC::Where({{"USER_NAME", user}});
    return {{QStringLiteral("FROM KX_DBPRV ") + where, {QStringLiteral("DATABASE_NAME")}},
            {QStringLiteral("FROM KX_TBLPRV ") + where, {QStringLiteral("DATABASE_NAME"), QStringLiteral("TABLE_NAME")}}};
}

// The positions match the three loops of UpdateDatabase: 0 tables, 1 database privileges, 2 table
// privileges. With the database fixed, a table privilege is still open in two key parts, hence the
// pair of columns in the last entry.
QList<RenameBordersAhead::Rows> DatabaseBatches(const QString &database)
{
    const QString where = RC::Where({{"DATABASE_NAME", database}}, true);
    const QString tableName = QStringLiteral("TABLE_NAME"), userName = QStringLiteral("USER_NAME");
    return {{QStringLiteral("FROM KX_TABLE ") + RC::Where({{"DATABASE_NAME", database}}), {tableName}},
            {QStringLiteral("FROM KX_DBPRV ") + where, {userName}},
            {QStringLiteral("FROM KX_TBLPRV ") + where, {tableName, userName}}};
}

// Works in three steps on one cascade: the KX_FILE row gets the new key, the tables on the file
// are pointed at the new name, and FileFieldsMove takes the fields along. The open string, record
// layout and remarks come from the old row unchanged.
bool UpdateFile(const QString &dsn, const QString &oldFile, const QString &newFile)
{
    std::optional<RenameBordersAhead> ahead;
    RekeyCascade c(QStringLiteral("UpdateFile"));
    // The RenameBordersAhead needs an open database, so it is built inside the callback that Open
    // receives; the optional holds its place until then. Being declared before the cascade, it is
    // also destroyed after it.
    if (!c.Open(dsn, [&](Database &db) { ahead.emplace(db, FileBatches(oldFile)); }))
        return false;
    const QString where = RC::Where({{"FILE_NAME", oldFile}});
    if (!c.Rekey(QStringLiteral("KX_FILE"), where,
                 RC::KeyChanges({{oldFile, newFile}}), [&](const Recordset &old) {
                     // The list carries no column names, so a value is tied to its column by
                     // position alone. Swapping two entries would still compile and would put
                     // values into the wrong columns.
                     return QStringList{newFile, RC::Value(old, "OPEN_STRING"), RC::Value(old, "RECORD_SIZE"),
                                        RC::Value(old, "FILE_ORGANISATION"), RC::Value(old, "RECORD_TYPE"),
                                        RC::Value(old, "REMARKS")};
                 }))
        return false;
    // FILE_NAME is not part of a table's key, so the KX_TABLE rows are updated in place instead of
    // being rekeyed. The same condition serves both tables because each has a FILE_NAME column.
    if (!c.Execute(QStringLiteral("UPDATE KX_TABLE SET ") + QStringLiteral("FILE_NAME = '") +
                   modDatabase::SQLQuote(newFile) + QStringLiteral("' ") + where))
        return false;
    // The fields have the file name in their key and cannot follow by a plain UPDATE like the one
    // above. The move runs on this function's cascade, so its failure ends this rename before
    // Finish.
    FileFieldsMove fields(dsn, oldFile, newFile);
    if (!fields.Run(c))
        return false;
    return c.Finish();
}

// Changes a field's file, name and offset together; the offset comes from the caller, not from the
// old row. The columns are then found through tables that already name newFile, so when the file
// changes as well, a KX_TABLE row still under oldFile is not reached and its columns keep the old
// field name.
bool UpdateField(const QString &dsn, const QString &oldFile, const QString &newFile, const QString &oldField,
                 const QString &newField, int newOffset)
{
    RekeyCascade c(QStringLiteral("UpdateField"));
    if (!c.Open(dsn))
        return false;
    if (!c.Rekey(QStringLiteral("KX_FIELD"), FileFieldsMove::FieldWhere(oldFile, oldField),
                 RC::KeyChanges({{oldFile, newFile}, {oldField, newField}}), [&](const Recordset &old) {
                     // FileFieldsMove builds both the condition and the new row, so the column
                     // order of KX_FIELD is not repeated here.
                     return FileFieldsMove::FieldValues(old, newFile, newField, newOffset);
                 }))
        return false;
    // Only the columns of tables that present this file take the new field
    // name; a same-named table of another file keeps its columns.
    if (!c.ForEachInBatches(
            QStringLiteral("SELECT DATABASE_NAME, TABLE_NAME "),
            {QStringLiteral("FROM KX_TABLE ") + RC::Where({{"FILE_NAME", newFile}}),
             {QStringLiteral("DATABASE_NAME"), QStringLiteral("TABLE_NAME")}},
            [&](const Recordset &table) {
                // The two names are copied out before the UPDATE is composed, and a failed Read
                // skips the UPDATE. The condition includes the old field name: if a table has two
                // columns on that field and a third on another, the two change and the third
                // stays. The column's own name is left alone.
                QString database, name;
                return c.Read([&] {
                    database = table.Fields(QStringLiteral("DATABASE_NAME")).Text();
                    name = table.Fields(QStringLiteral("TABLE_NAME")).Text();
                }) && c.Execute(QStringLiteral("UPDATE KX_COLUMN SET ") + QStringLiteral("FIELD_NAME = '") +
                                modDatabase::SQLQuote(newField) + QStringLiteral("' ") +
                                RC::Where(
                                    {{"FIELD_NAME", oldField}, {"DATABASE_NAME", database}, {"TABLE_NAME", name}}));
            }))
        return false;
    return c.Finish();
}

// Rekeys the KX_DB row, then moves its dependents in three passes. A table privilege goes with its
// table in the first pass if that table has a KX_TABLE row, otherwise with its user in the second
// if that user has a KX_DBPRV row, and otherwise by itself in the third.
bool UpdateDatabase(const QString &dsn, const QString &oldDb, const QString &newDb)
{
    // These hold clause texts and key columns, not rows. One list serves both the
    // RenameBordersAhead and the loops, so both work from the same conditions under the old name.
    const QList<RenameBordersAhead::Rows> batched = DatabaseBatches(oldDb);
    std::optional<RenameBordersAhead> ahead;
    RekeyCascade c(QStringLiteral("UpdateDatabase"));
    if (!c.Open(dsn, [&](Database &db) { ahead.emplace(db, batched); }))
        return false;
    if (!c.Rekey(QStringLiteral("KX_DB"), RC::Where({{"DATABASE_NAME", oldDb}}, true),
                 RC::KeyChanges({{oldDb, newDb}}), [&](const Recordset &old) {
                     // The new database name fills two positions, the first and the last. Both
                     // must take newDb, or the row would still carry the old name in one of its
                     // columns.
                     return QStringList{newDb,
                                        RC::Value(old, "DEFAULT_DIRECTORY"),
                                        RC::Value(old, "DRIVER_NAME"),
                                        RC::Value(old, "SETUP_PROCEDURE"),
                                        RC::Value(old, "CONNECT_STRING"),
                                        RC::Value(old, "REMARKS"),
                                        newDb};
                 }))
        return false;
    if (!c.ForEachInBatches(QStringLiteral("SELECT TABLE_NAME "), batched[0],
                            [&](const Recordset &table) {
                                QString name;
                                // The table name is passed as both old and new, so just the
                                // database part of the key changes. Read stands first in the
                                // condition: if it gives false, UpdateTable is not called with an
                                // empty name.
                                return c.Read([&] { name = table.Fields(QStringLiteral("TABLE_NAME")).Text(); }) &&
                                       UpdateTable(dsn, oldDb, newDb, name, name);
                            }))
        return false;
    // Besides the KX_DBPRV row, UpdateDBPRV also moves the table privileges this user still has
    // under the old database name. Those on tables handled by the loop above have already gone by
    // then.
    if (!c.ForEachInBatches(QStringLiteral("SELECT USER_NAME "), batched[1],
                            [&](const Recordset &privilege) {
                                QString user;
                                return c.Read([&] { user = privilege.Fields(QStringLiteral("USER_NAME")).Text(); }) &&
                                       UpdateDBPRV(dsn, oldDb, newDb, user, user);
                            }))
        return false;
    // Table privileges on tables without a KX_TABLE row, of users without a
    // database privilege here, are reached by neither loop; left behind they
    // would keep rights under the old database name.
    if (!c.ForEachInBatches(QStringLiteral("SELECT TABLE_NAME, USER_NAME "), batched[2],
                            [&](const Recordset &privilege) {
                                // Both key parts are needed, since one user can have privileges on
                                // several tables and one table can serve several users.
                                QString table, user;
                                return c.Read([&] {
                                    table = privilege.Fields(QStringLiteral("TABLE_NAME")).Text();
                                    user = privilege.Fields(QStringLiteral("USER_NAME")).Text();
                                }) && UpdateTBLPRV(dsn, oldDb, newDb, table, table, user, user);
                            }))
        return false;
    return c.Finish();
}

// Serves a table rename as well as a database rename; a key part that does not change is passed
// with the same old and new value. After the KX_TABLE row come the columns, then the privileges,
// both looked up by the old database and table name.
bool UpdateTable(const QString &dsn, const QString &oldDb, const QString &newDb, const QString &oldTable,
                 const QString &newTable)
{
    const QList<RenameBordersAhead::Rows> batched = TableBatches(oldDb, oldTable);
    std::optional<RenameBordersAhead> ahead;
    RekeyCascade c(QStringLiteral("UpdateTable"));
    if (!c.Open(dsn, [&](Database &db) { ahead.emplace(db, batched); }))
        return false;
    const QString where = RC::Where({{"DATABASE_NAME", oldDb}, {"TABLE_NAME", oldTable}});
    if (!c.Rekey(QStringLiteral("KX_TABLE"),
                 where, RC::KeyChanges({{oldDb, newDb}, {oldTable, newTable}}), [&](const Recordset &old) {
                     // As with the database name in UpdateDatabase, the new table name fills two
                     // positions, the second and the last, and both have to change together.
                     return QStringList{newDb,
                                        newTable,
                                        RC::Value(old, "TABLE_TYPE"),
                                        RC::Value(old, "FILE_NAME"),
                                        RC::Value(old, "FILE_SPECIFICATION"),
                                        RC::Value(old, "NUMBER_COLUMNS"),
                                        RC::Value(old, "CRITERIA"),
                                        RC::Value(old, "REMARKS"),
                                        newTable};
                 }))
        return false;
    if (!c.ForEachInBatches(
            QStringLiteral("SELECT COLUMN_TYPE, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME "), batched[0],
            [&](const Recordset &column) {
                QString name, field;
                int type = 0, number = 0;
                return c.Read([&] {
                    // UpdateColumn writes type, number and field name from its arguments and not
                    // from the old row. They are therefore read here and handed back as they are;
                    // a default passed instead would overwrite the column's data during a mere
                    // rename.
                    type = RC::Int32(column, "COLUMN_TYPE");
                    number = RC::Int32(column, "COLUMN_NUMBER");
                    name = column.Fields(QStringLiteral("COLUMN_NAME")).Text();
                    field = column.Fields(QStringLiteral("FIELD_NAME")).Text();
                }) && UpdateColumn(dsn, oldDb, newDb, oldTable, newTable, name, name, type, number, field);
            }))
        return false;
    // The user stays the same while the database and table parts change. Because this runs for
    // each table, UpdateDatabase finds the privileges of its listed tables already moved when its
    // later loops start.
    if (!c.ForEachInBatches(QStringLiteral("SELECT USER_NAME "), batched[1], [&](const Recordset &privilege) {
                                QString user;
                                return c.Read([&] { user = privilege.Fields(QStringLiteral("USER_NAME")).Text(); }) &&
                                       UpdateTBLPRV(dsn, oldDb, newDb, oldTable, newTable, user, user);
                            }))
        return false;
    return c.Finish();
}

// Rekeys one column and can change its number, type and field in the same step. Those three come
// from the arguments, so a caller that wants just a new key must pass the present values, as
// UpdateTable does. Nothing else is updated from here, so no batches are prepared.
bool UpdateColumn(const QString &dsn, const QString &oldDb, const QString &newDb, const QString &oldTable,
                  const QString &newTable, const QString &oldColumn, const QString &newColumn, int columnType,
                  int columnNumber, const QString &fieldName)
{
    RekeyCascade c(QStringLiteral("UpdateColumn"));
    if (!c.Open(dsn))
        return false;
    if (!c.Rekey(QStringLiteral("KX_COLUMN"),
                 RC::Where({{"DATABASE_NAME", oldDb}, {"TABLE_NAME", oldTable}, {"COLUMN_NAME", oldColumn}}),
                 RC::KeyChanges({{oldDb, newDb}, {oldTable, newTable}, {oldColumn, newColumn}}),
                 [&](const Recordset &old) {
                     // Twenty-three values in fixed order. The number is third, the field name
                     // fifth and the type last but one; these and the key parts are new, while the
                     // rest is copied from the old row.
                     return QStringList{newDb,
                                        newTable,
                                        QString::number(columnNumber),
                                        newColumn,
                                        fieldName,
                                        RC::Value(old, "SQL_TYPE_NAME"),
                                        RC::Value(old, "LENGTH"),
                                        RC::Value(old, "PRECISION"),
                                        RC::Value(old, "SCALE"),
                                        RC::Value(old, "NULLABLE"),
                                        RC::Value(old, "UNSIGNED_ATTRIBUTE"),
                                        RC::Value(old, "UPDATABLE"),
                                        RC::Value(old, "VISIBLE"),
                                        RC::Value(old, "MONEY"),
                                        RC::Value(old, "AUTO_INCREMENT"),
                                        RC::Value(old, "CASE_SENSITIVE"),
                                        RC::Value(old, "SEARCHABLE"),
                                        RC::Value(old, "RADIX"),
                                        RC::Value(old, "DEFAULT_VALUE"),
                                        RC::Value(old, "REMARKS"),
                                        RC::Value(old, "SETFILEPARAMETER"),
                                        QString::number(columnType),
                                        RC::Value(old, "DISPLAY_NAME")};
                 },
                 {QStringLiteral("LENGTH"), QStringLiteral("PRECISION"), QStringLiteral("SCALE"),
                  QStringLiteral("NULLABLE"), QStringLiteral("UNSIGNED_ATTRIBUTE"), QStringLiteral("UPDATABLE"),
                  QStringLiteral("VISIBLE"), QStringLiteral("MONEY"), QStringLiteral("AUTO_INCREMENT"),
                  QStringLiteral("CASE_SENSITIVE"), QStringLiteral("SEARCHABLE"), QStringLiteral("RADIX"),
                  QStringLiteral("SETFILEPARAMETER"), QStringLiteral("COLUMN_TYPE")}))
        return false;
    return c.Finish();
}

// Rekeys the KX_USER row, then moves the user's privileges in two passes. The first goes by
// database privilege, and UpdateDBPRV takes along the table privileges in that database; the
// second picks up the table privileges that remain under the old name.
bool UpdateUser(const QString &dsn, const QString &oldUser, const QString &newUser)
{
    const QList<RenameBordersAhead::Rows> batched = UserBatches(oldUser);
    std::optional<RenameBordersAhead> ahead;
    RekeyCascade c(QStringLiteral("UpdateUser"));
    if (!c.Open(dsn, [&](Database &db) { ahead.emplace(db, batched); }))
        return false;
    const QString where = RC::Where({{"USER_NAME", oldUser}});
    if (!c.Rekey(QStringLiteral("KX_USER"), where, RC::KeyChanges({{oldUser, newUser}}),
                 [&](const Recordset &old) {
                     return QStringList{newUser, QStringLiteral(""), RC::Value(old, "REMARKS")};
                 }))
        return false;
    if (!c.ForEachInBatches(QStringLiteral("SELECT DATABASE_NAME "), batched[0], [&](const Recordset &privilege) {
                                QString database;
                                // The database is passed twice because the user part of the key is
                                // what changes here. UpdateDatabase calls UpdateDBPRV the other
                                // way round, with the user passed twice.
                                return c.Read([&] {
                                    database = privilege.Fields(QStringLiteral("DATABASE_NAME")).Text();
                                }) && UpdateDBPRV(dsn, database, database, oldUser, newUser);
                            }))
        return false;
    // Table privileges in databases where the user has no database privilege
    // are reached by no loop above; left behind, they would hand their rights
    // to whoever is named like the old user next.
    if (!c.ForEachInBatches(
            QStringLiteral("SELECT DATABASE_NAME, TABLE_NAME "), batched[1], [&](const Recordset &privilege) {
                QString database, table;
                // A user with a database privilege on A, and table privileges in A and B, has
                // those in A moved by the first loop; the row in B arrives here.
                return c.Read([&] {
                    database = privilege.Fields(QStringLiteral("DATABASE_NAME")).Text();
                    table = privilege.Fields(QStringLiteral("TABLE_NAME")).Text();
                }) && UpdateTBLPRV(dsn, database, database, table, table, oldUser, newUser);
            }))
        return false;
    return c.Finish();
}

// Moves one user's privilege on one database, with either part of the key changing, and then that
// user's table privileges there. The key is the pair of database and user, so other users of the
// same database are not touched.
bool UpdateDBPRV(const QString &dsn, const QString &oldDb, const QString &newDb, const QString &oldUser,
                 const QString &newUser)
{
    RekeyCascade c(QStringLiteral("UpdateDBPRV"));
    if (!c.Open(dsn))
        return false;
    if (!c.Rekey(QStringLiteral("KX_DBPRV"),
                 RC::Where({{"DATABASE_NAME", oldDb}, {"USER_NAME", oldUser}}, true),
                 RC::KeyChanges({{oldDb, newDb}, {oldUser, newUser}}), [&](const Recordset &old) {
                     // Here the user comes before the database, the reverse of the table privilege
                     // row in UpdateTBLPRV. DATABASE_PASSWORD is taken through RC::Secret, whereas
                     // the other copied columns go through RC::Value.
                     return QStringList{newUser,
                                        newDb,
                                        RC::Value(old, "DATABASE_USERNAME"),
                                        RC::Secret(old, "DATABASE_PASSWORD"),
                                        RC::Value(old, "ALLOW_SELECT"),
                                        RC::Value(old, "ALLOW_INSERT"),
                                        RC::Value(old, "ALLOW_UPDATE"),
                                        RC::Value(old, "ALLOW_DELETE"),
                                        RC::Value(old, "SECURITY_LEVEL"),
                                        RC::Value(old, "REMARKS")};
                 }))
        return false;
    // The table privileges are looked up by the old database and user, so the loop finds what has
    // not moved yet. Called from UpdateDatabase, that means privileges on tables without a
    // KX_TABLE row.
    if (!c.ForEachInBatches(QStringLiteral("SELECT TABLE_NAME "), PrivilegeTables(oldDb, oldUser),
                            [&](const Recordset &privilege) {
                                QString table;
                                return c.Read([&] { table = privilege.Fields(QStringLiteral("TABLE_NAME")).Text(); }) &&
                                       UpdateTBLPRV(dsn, oldDb, newDb, table, table, oldUser, newUser);
                            }))
        return false;
    return c.Finish();
}

// The last link of the cascades: it rekeys a single row and has no dependents to follow.
// UpdateDatabase, UpdateTable, UpdateUser and UpdateDBPRV all end here, each changing its own part
// of the three-part key and passing the other parts with equal old and new values.
bool UpdateTBLPRV(const QString &dsn, const QString &oldDb, const QString &newDb, const QString &oldTable,
                  const QString &newTable, const QString &oldUser, const QString &newUser)
{
    RekeyCascade c(QStringLiteral("UpdateTBLPRV"));
    if (!c.Open(dsn))
        return false;
    // The condition names all three old key parts. With one left out it would match the privileges
    // of other users, databases or tables as well.
    if (!c.Rekey(QStringLiteral("KX_TBLPRV"),
                 RC::Where({{"USER_NAME", oldUser}, {"DATABASE_NAME", oldDb}, {"TABLE_NAME", oldTable}}),
                 RC::KeyChanges({{oldDb, newDb}, {oldTable, newTable}, {oldUser, newUser}}),
                 [&](const Recordset &old) {
                     // The rights and remarks are copied as they stand, so a rename neither grants
                     // nor removes anything.
                     return QStringList{newDb,
                                        newTable,
                                        newUser,
                                        RC::Value(old, "ALLOW_SELECT"),
                                        RC::Value(old, "ALLOW_INSERT"),
                                        RC::Value(old, "ALLOW_UPDATE"),
                                        RC::Value(old, "ALLOW_DELETE"),
                                        RC::Value(old, "REMARKS")};
                 }))
        return false;
    return c.Finish();
}
}
