/*
 * Builds the statements for database rows in KX_DB, checks edited cells of the databases grid and
 * stores a grid row. CommitGridRow decides from the original name and keyChanged whether the row
 * is new, renamed or only changed, prepares the SQL for that case and passes it to CommitRow. A
 * rename runs first and the remaining values are then written under the new name, both within one
 * CatalogChange. The delete comes back as a list of steps for the caller to run.
 */
#include "core/catalog/DatabaseSql.h"

#include "core/CatalogChange.h"
#include "core/CatalogSchema.h"
#include "core/RenameBordersAhead.h"
#include "core/modDatabase.h"
#include "core/modUpdate.h"

#include <optional>

namespace DatabaseSql {

namespace {

using modDatabase::SQLLiteral;

}

QString SelectDatabase(const QString &database)
{
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_DB ") + QStringLiteral("WHERE DATABASE_NAME = ") +
           SQLLiteral(database);
}

NameListing DatabaseNames()
{
    return {QStringLiteral("SELECT DATABASE_NAME ") + QStringLiteral("FROM KX_DB"), QStringLiteral("DATABASE_NAME")};
}

QString DriverListQuery()
{
    // Rows with a blank driver name and the system driver are kept out of the list, so neither can
    // be picked.
    return QStringLiteral("SELECT DRIVER_NAME ") + QStringLiteral("FROM KX_DRIVER ") +
           QStringLiteral("WHERE DRIVER_NAME <> '' ") + QStringLiteral("AND DRIVER_NAME <> ") +
           SQLLiteral(QLatin1String(CatalogSchema::SystemDriver)) + QLatin1Char(' ') +
           QStringLiteral("ORDER BY DRIVER_NAME ASC");
}

QString InsertDatabase(const Values &values, const FieldInfos &fields)
{
    // The schema decides the order of the columns and each value is found by name, so the pairs
    // below may stand in any order. A schema column without a pair is left out of the insert.
    const QStringList columns = CatalogSchema::Columns(QLatin1String(CatalogSchema::KX_DB));
    const QList<QPair<QString, QString>> byColumn{
        {QStringLiteral("DATABASE_NAME"), values.databaseName},
        {QStringLiteral("DEFAULT_DIRECTORY"), values.defaultDirectory},
        {QStringLiteral("DRIVER_NAME"), values.driverName},
        {QStringLiteral("SETUP_PROCEDURE"), values.setupProcedure},
        {QStringLiteral("CONNECT_STRING"), values.connectString},
        {QStringLiteral("REMARKS"), values.remarks},
        {QStringLiteral("DISPLAY_NAME"), values.displayName}};
    QList<modDatabase::ColumnValue> row;
    for (const QString &column : columns)
        for (const auto &[name, value] : byColumn)
            if (name == column)
                row.append({column, value});
    return modDatabase::BuildInsert(row, fields, QLatin1String(CatalogSchema::KX_DB));
}

QString UpdateDatabase(const Values &values)
{
    // DATABASE_NAME appears only in the condition, so this statement cannot rename. The caller
    // must set it to the name the row has at the moment the statement runs.
    return QStringLiteral("UPDATE KX_DB SET ") + QStringLiteral("DISPLAY_NAME = ") + SQLLiteral(values.displayName) +
           QStringLiteral(", ") + QStringLiteral("DEFAULT_DIRECTORY = ") + SQLLiteral(values.defaultDirectory) +
           QStringLiteral(", ") + QStringLiteral("DRIVER_NAME = ") + SQLLiteral(values.driverName) +
           QStringLiteral(", ") + QStringLiteral("SETUP_PROCEDURE = ") + SQLLiteral(values.setupProcedure) +
           QStringLiteral(", ") + QStringLiteral("CONNECT_STRING = ") + SQLLiteral(values.connectString) +
           QStringLiteral(", ") + QStringLiteral("REMARKS = ") + SQLLiteral(values.remarks) + QLatin1Char(' ') +
           QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(values.databaseName);
}

QList<Step> DeleteDatabase(const QString &database)
{
    // The two conditions mean the same and differ only in the blank after the equals sign.
    const QString spaced = QStringLiteral("DATABASE_NAME = ") + SQLLiteral(database);
    const QString tight = QStringLiteral("DATABASE_NAME =") + SQLLiteral(database);
    // Each step pairs a progress text with its statement. Tables, columns and both kinds of
    // privileges carry the database name themselves, so each is deleted directly by it, without a
    // join.
    return {{QStringLiteral("Deleting Database"), modDatabase::BuildDelete(QStringLiteral("KX_DB"), spaced)},
            {QStringLiteral("Deleting Tables"), modDatabase::BuildDelete(QStringLiteral("KX_TABLE"), tight)},
            {QStringLiteral("Deleting Columns"), modDatabase::BuildDelete(QStringLiteral("KX_COLUMN"), tight)},
            {QStringLiteral("Deleting Database Privileges"),
             modDatabase::BuildDelete(QStringLiteral("KX_DBPRV"), spaced)},
            {QStringLiteral("Deleting Table Privileges"),
             modDatabase::BuildDelete(QStringLiteral("KX_TBLPRV"), spaced)}};
}

// ---- The databases grid ----

QString DatabasesGridQuery(bool showSystemDatabase)
{
    // HideSystemDatabase has to bring its own WHERE, since no condition stands before it. The
    // first two columns must stay first, because ValidateGridCell knows them by position.
    return QStringLiteral("SELECT DATABASE_NAME, DISPLAY_NAME, DEFAULT_DIRECTORY, DRIVER_NAME, SETUP_PROCEDURE, "
                          "CONNECT_STRING, REMARKS ") +
           QStringLiteral("FROM KX_DB ") +
           (showSystemDatabase ? QString() : CatalogSchema::HideSystemDatabase() + QLatin1Char(' ')) +
           QStringLiteral("ORDER BY DATABASE_NAME ASC");
}

std::optional<QString> ValidateGridCell(int column, const QString &text, const QString &databaseName,
                                        const QString &origDatabaseName, const NameExists &nameExists)
{
    // The numbers are positions in the select list of DatabasesGridQuery: 0 is the database name
    // and 1 the display name. Other cells pass unchecked.
    switch (column) {
    case 0:
        // A name of blanks alone would be a key no one can tell from none.
        if (text.trimmed().isEmpty())
            return QStringLiteral("Database Name cannot be blank");
        // A row that keeps its exact name is not looked up. A new row has no original name, so its
        // name always is.
        if ((origDatabaseName.isEmpty() || origDatabaseName != text) && nameExists(text))
            return QStringLiteral("The Database Name '") + text +
                   QStringLiteral("' has already been used in this Datasource.");
        return std::nullopt;
    case 1:
        // With either name empty there is nothing to compare, so a display name typed before the
        // database name passes at this point.
        if (!text.isEmpty() && !databaseName.isEmpty() && text.toUpper() != databaseName.toUpper())
            return QStringLiteral("The Display Name (if used) MUST match the Database Name (exclusive of case).");
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

bool CommitRow(Database &db, const QString &routine, bool newRow, const QString &insertSql, bool keyChanged,
               const std::function<bool()> &rename, const QString &updateSql)
{
    CatalogChange change(db);
    // The result of Run is dropped here; a failure is read from the change itself further down.
    const auto run = [&](const QString &sql) { change.Run(routine, sql, [&] { modDatabase::ExecuteRowWrite(db, sql); }); };
    // A new row is inserted even when keyChanged is set. For a stored row, rename is called only
    // on a key change and before the update, because updateSql looks for the new name. A failed
    // rename marks the change as failed and the update is not tried.
    if (newRow)
        run(insertSql);
    else if (keyChanged && !rename())
        change.Fail();
    else
        run(updateSql);
    // The failure is noted before Commit ends the change. The result is true only when no step
    // failed and the commit stood.
    const bool failed = change.Failed();
    return change.Commit(routine) && !failed;
}

bool CommitGridRow(Database &db, const QString &dsn, const Values &values, const QString &origDatabaseName,
                   bool keyChanged, const FieldInfos &fields, const QString &routine)
{
    const bool newRow = origDatabaseName.isEmpty();
    // After a rename the row is found under its new name.
    Values stored = values;
    // Without a key change the original name finds the row, even if values holds a different one.
    if (!keyChanged)
        stored.databaseName = origDatabaseName;
    // The keys of the database's tables and privileges are read before the
    // row's change opens its transaction, as the rename's own change would
    // read them.
    std::optional<RenameBordersAhead> ahead;
    // The optional is filled only for the rename of a stored row, and what it holds lives until
    // CommitRow has returned.
    if (keyChanged && !newRow)
        ahead.emplace(db, modUpdate::DatabaseBatches(origDatabaseName));
    // Both SQL texts are built before anything runs, with an empty one where the case does not use
    // it, while the rename waits in a lambda until the change is open. modUpdate::UpdateDatabase
    // changes the name; the local UpdateDatabase writes the other columns.
    return CommitRow(
        db, routine, newRow, newRow ? InsertDatabase(values, fields) : QString(), keyChanged,
        [&] { return modUpdate::UpdateDatabase(dsn, origDatabaseName, values.databaseName); },
        newRow ? QString() : UpdateDatabase(stored));
}

}
