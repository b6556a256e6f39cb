#include "transfer/TransferFamilies.h"

#include "core/CatalogSchema.h"
#include "core/Settings.h"
#include "core/transfer/TransferSql.h"
#include "transfer/TransferFamily.h"
#include "transfer/TransferItemRun.h"

namespace TransferFamilies {

namespace {


// The name at a position of a record: S(s, 1) is S1.
QString N(const DragItem &item, int position) { return item.Data.value(position); }

QString Q(const char *text) { return QString::fromLatin1(text); }

// "Table 'ORDERS'".
QString Named(const char *kind, const QString &name) { return Q(kind) + Q(" '") + name + Q("'"); }

// An object with its parents and its data source, as a report names it.
QString Placed(const QString &object, const QStringList &parents, const QString &dataSource)
{
    QString text = object;
    for (const QString &parent : parents)
        text += Q(" of ") + parent;
    return text + Q(" in Datasource '") + dataSource + Q("'");
}

// A refusal of the target: its message, then no transfer.
bool Refuse(TransferItemRun &run, const QString &message)
{
    run.Inform(message);
    return false;
}

TransferFamily BuildFiles()
{
    TransferFamily f;
    f.named = [](const QString &name) { return Named("File", name); };
    f.inSource = [](const DragItem &s) { return Placed(Named("File", N(s, 1)), {}, N(s, 0)); };
    f.inTarget = [](const DragItem &s, const DragItem &t) { return Placed(Named("File", N(s, 1)), {}, N(t, 0)); };
    f.collectionRoutine = Q("DragFilesToDSN");
    f.itemRoutine = Q("DragFileToDSN");
    f.parentNames = 1;
    f.sourceRowKind = Q("fi");
    f.targetRowKind = Q("FI");
    f.plural = Q("Files");
    f.collectionPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Files collection in Datasource '") + N(s, 0) +
               Q("' to Datasource '") + N(t, 0) + Q("'?");
    };
    f.itemPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the File '") + N(s, 1) + Q("' from Datasource '") + N(s, 0) +
               Q("' to Datasource '") + N(t, 0) + Q("'?");
    };
    f.processing = [](const DragItem &s, const DragItem &) { return Q("Processing File '") + N(s, 1) + Q("'"); };
    f.listing = [](const DragItem &) {
        return TransferSql::FileListing(Settings::GetInt(Q("Options"), Q("SysTables"), 0) != 0);
    };
    f.carry = [](TransferItemRun &run) {
        const QString file = N(run.S, 1);
        const auto found = run.Found(run.TargetDb(), TransferSql::FileRow(file));
        if (!found)
            return false;
        if (*found)
            return Refuse(run, Q("Datasource '") + N(run.T, 0) + Q("' already contains a File called '") + file +
                                   Q("'!"));
        if (!run.Copy(Q(CatalogSchema::KX_FILE), TransferSql::FileRow(file), {{Q("FILE_NAME"), file}}))
            return false;
        if (!run.Children(Fields(), DragItem{{}, Q("FD"), {N(run.S, 0), file}, {}},
                          DragItem{{}, Q("fi"), {N(run.T, 0), file}, {}}))
            return false;
        if (run.IsMove())
            run.DeleteAfterwards(TransferSql::DeleteFileWithoutFields(file));
        return true;
    };
    return f;
}

TransferFamily BuildFields()
{
    TransferFamily f;
    f.named = [](const QString &name) { return Named("Field", name); };
    f.inSource = [](const DragItem &s) { return Placed(Named("Field", N(s, 2)), {Named("File", N(s, 1))}, N(s, 0)); };
    f.inTarget = [](const DragItem &s, const DragItem &t) { return Placed(Named("Field", N(s, 2)), {Named("File", N(t, 1))}, N(t, 0)); };
    f.collectionRoutine = Q("DragFieldsToFile");
    f.itemRoutine = Q("DragFieldToFile");
    f.parentNames = 2;
    f.sourceRowKind = Q("fd");
    f.targetRowKind = Q("fi");
    f.plural = Q("Fields");
    f.collectionPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Fields collection in Datasource '") + N(s, 0) + Q("', File '") +
               N(s, 1) + Q("' to the Datasource '") + N(t, 0) + Q("', File '") + N(t, 1) + Q("'?");
    };
    f.itemPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Field '") + N(s, 2) + Q("' in Datasource '") + N(s, 0) +
               Q("', File '") + N(s, 1) + Q("' to Datasource '") + N(t, 0) + Q("', File '") + N(t, 1) + Q("'");
    };
    f.processing = [](const DragItem &s, const DragItem &) { return Q("Processing Field '") + N(s, 2) + Q("'"); };
    f.listing = [](const DragItem &s) { return TransferSql::FieldListing(N(s, 1)); };
    f.carry = [](TransferItemRun &run) {
        const QString field = N(run.S, 2);
        const QString targetFile = N(run.T, 1);
        const auto found = run.Found(run.TargetDb(), TransferSql::FieldRow(targetFile, field));
        if (!found)
            return false;
        if (*found)
            return Refuse(run, Q("Datasource '") + N(run.T, 0) + Q("', File '") + targetFile +
                                   Q("' already contains a field called  '") + field + Q("'!"));
        if (!run.Copy(Q(CatalogSchema::KX_FIELD), TransferSql::FieldRow(N(run.S, 1), field),
                      {{Q("FILE_NAME"), targetFile}}))
            return false;
        if (run.IsMove())
            run.DeleteAfterwards(TransferSql::DeleteField(N(run.S, 1), field));
        return true;
    };
    return f;
}

TransferFamily BuildDatabases()
{
    TransferFamily f;
    f.named = [](const QString &name) { return Named("Database", name); };
    f.inSource = [](const DragItem &s) { return Placed(Named("Database", N(s, 1)), {}, N(s, 0)); };
    f.inTarget = [](const DragItem &s, const DragItem &t) { return Placed(Named("Database", N(s, 1)), {}, N(t, 0)); };
    f.collectionRoutine = Q("DragDBsToDSN");
    f.itemRoutine = Q("DragDBToDSN");
    f.parentNames = 1;
    f.sourceRowKind = Q("DB");
    f.targetRowKind = Q("DSN");
    f.plural = Q("Databases");
    f.collectionPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Database collection in Datasource '") + N(s, 0) +
               Q("' to Datasource '") + N(t, 0) + Q("'?");
    };
    f.itemPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Database '") + N(s, 1) + Q("' from Datasource '") + N(s, 0) +
               Q("'") + Q(" to Datasource '") + N(t, 0) + Q("'?");
    };
    f.processing = [](const DragItem &s, const DragItem &) { return Q("Processing Database '") + N(s, 1) + Q("'"); };
    f.listing = [](const DragItem &) { return TransferSql::DatabaseListing(); };
    f.carry = [](TransferItemRun &run) {
        const QString database = N(run.S, 1);
        const auto found = run.Found(run.TargetDb(), TransferSql::DatabaseRow(database));
        if (!found)
            return false;
        if (*found)
            return Refuse(run, Q("Datasource '") + N(run.T, 0) + Q("' ") + Q("already contains a Database called '") +
                                   database + Q("'!"));
        if (!run.Copy(Q(CatalogSchema::KX_DB), TransferSql::DatabaseRow(database), {{Q("DATABASE_NAME"), database}}))
            return false;
        if (!run.Children(Tables(), DragItem{{}, Q("TA"), {N(run.S, 0), database}, {}},
                          DragItem{{}, Q("DB"), {N(run.T, 0), database}, {}}))
            return false;
        if (run.IsMove())
            run.DeleteAfterwards(TransferSql::DeleteDatabaseWithoutTables(database));
        return true;
    };
    return f;
}

TransferFamily BuildTables()
{
    TransferFamily f;
    f.named = [](const QString &name) { return Named("Table", name); };
    f.inSource = [](const DragItem &s) { return Placed(Named("Table", N(s, 2)), {Named("Database", N(s, 1))}, N(s, 0)); };
    f.inTarget = [](const DragItem &s, const DragItem &t) { return Placed(Named("Table", N(s, 2)), {Named("Database", N(t, 1))}, N(t, 0)); };
    f.collectionRoutine = Q("DragTablesToDB");
    f.itemRoutine = Q("DragTableToDB");
    f.parentNames = 2;
    f.sourceRowKind = Q("ta");
    f.targetRowKind = Q("DB");
    f.plural = Q("Tables");
    f.collectionPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Table collection in Datasource '") + N(s, 0) + Q("', Database '") +
               N(s, 1) + Q("' to Datasource '") + N(t, 0) + Q("', Database '") + N(t, 1) + Q("'?");
    };
    f.itemPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Table '") + N(s, 2) + Q("' in Datasource '") + N(s, 0) +
               Q("', Database '") + N(s, 1) + Q("' to the Database '") + N(t, 1) + Q("' in ") +
               Q(" the Datasource '") + N(t, 0) + Q("'?");
    };
    f.processing = [](const DragItem &s, const DragItem &) { return Q("Processing Table '") + N(s, 2) + Q("'"); };
    f.listing = [](const DragItem &s) { return TransferSql::TableListing(N(s, 1)); };
    f.carry = [](TransferItemRun &run) {
        const QString table = N(run.S, 2);
        const QString targetDatabase = N(run.T, 1);
        const auto found = run.Found(run.TargetDb(), TransferSql::TableRow(targetDatabase, table));
        if (!found)
            return false;
        if (*found)
            return Refuse(run, Q("Database '") + targetDatabase + Q("' in Datasource '") + N(run.T, 0) +
                                   Q("' already contains a Table called '") + table + Q("'!"));
        const auto file =
            run.Value(run.SourceDb(), TransferSql::TableRow(N(run.S, 1), table), Q("FILE_NAME"));
        if (!file)
            return false;
        const auto fileFound = run.Found(run.TargetDb(), TransferSql::FileNamed(*file));
        if (!fileFound)
            return false;
        if (!*fileFound)
            run.Inform(Q("WARNING - Table '") + table + Q(" refrences File '") + *file + Q("'") + Q("\r\n") +
                       Q("which has not been defined in Datasource '") + N(run.T, 0) + Q("'"));
        if (!run.Copy(Q(CatalogSchema::KX_TABLE), TransferSql::TableRow(N(run.S, 1), table),
                      {{Q("DATABASE_NAME"), targetDatabase}}))
            return false;
        const DragItem columnSource{{}, Q("CO"), {N(run.S, 0), N(run.S, 1), table}, {}};
        const DragItem columnTarget{{}, Q("ta"), {N(run.T, 0), targetDatabase, table}, {}};
        if (!run.Children(Columns(), columnSource, columnTarget) ||
            !run.Children(TablePrivileges(), columnSource, columnTarget))
            return false;
        if (run.IsMove())
            run.DeleteAfterwards(TransferSql::DeleteTableWithoutChildren(N(run.S, 1), table));
        return true;
    };
    return f;
}

TransferFamily BuildColumns()
{
    TransferFamily f;
    f.named = [](const QString &name) { return Named("Column", name); };
    f.inSource = [](const DragItem &s) { return Placed(Named("Column", N(s, 3)), {Named("Table", N(s, 2)), Named("Database", N(s, 1))}, N(s, 0)); };
    f.inTarget = [](const DragItem &s, const DragItem &t) { return Placed(Named("Column", N(s, 3)), {Named("Table", N(t, 2)), Named("Database", N(t, 1))}, N(t, 0)); };
    f.collectionRoutine = Q("DragColumnsToTable");
    f.itemRoutine = Q("DragColumnToTable");
    f.parentNames = 3;
    f.collectionSameMessage = Q("The source and the destination Table are the same");
    f.sourceRowKind = Q("co");
    f.targetRowKind = Q("ta");
    f.plural = Q("Columns");
    f.itemHourglass = false;
    f.collectionPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Collumns collection in Datasource '") + N(s, 0) +
               Q("', Database '") + N(s, 1) + Q("' Table '") + N(s, 2) + Q("' to Datasource '") + N(t, 0) +
               Q("', Database '") + N(t, 1) + Q("', Table '") + N(t, 2) + Q("'?");
    };
    f.itemPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Column '") + N(s, 3) + Q("' ") + Q("from Datasource '") + N(s, 0) +
               Q("', Database '") + N(s, 1) + Q("', Table '") + N(s, 2) + Q("' to Datasource '") + N(t, 0) +
               Q("', Database & '") + N(t, 1) + Q("', Table '") + N(t, 2) + Q("'?");
    };
    f.processing = [](const DragItem &s, const DragItem &) { return Q("Processing Column '") + N(s, 3) + Q("'"); };
    f.listing = [](const DragItem &s) { return TransferSql::ColumnListing(N(s, 1), N(s, 2)); };
    f.carry = [](TransferItemRun &run) {
        const QString column = N(run.S, 3);
        const QString database = N(run.T, 1);
        const QString table = N(run.T, 2);
        const QString sourceRow = TransferSql::ColumnRow(N(run.S, 1), N(run.S, 2), column);
        const auto source = run.Query(run.SourceDb(), sourceRow);
        if (!source)
            return false;
        QString type, number, field;
        if (!source->EOF_()) {
            type = source->Fields(Q("COLUMN_TYPE")).Text();
            number = source->Fields(Q("COLUMN_NUMBER")).Text();
            field = source->Fields(Q("FIELD_NAME")).Text();
        }
        // A source row gone since the listing fails in the copy below, as
        // any missing row does.
        bool overwrite = false;
        if (!source->EOF_()) {
            const auto placed = run.Query(run.TargetDb(), TransferSql::ColumnAtPlace(database, table, type, number));
            if (!placed)
                return false;
            if (!placed->EOF_()) {
                if (!run.Ask(Q("A column already exists is in Datasource '") + N(run.T, 0) + Q("', ") +
                             Q("Database '") + database + Q("', ") + Q("Table '") + table +
                             Q(" with a Column Type of ") + placed->Fields(Q("COLUMN_TYPE")).Text() +
                             Q(" and a column number of ") + placed->Fields(Q("COLUMN_NUMBER")).Text() + Q("\r\n") +
                             Q("Do you want to overwrite it?")))
                    return false;
                overwrite = true;
            }
        }
        // The name test runs before the overwritten column is deleted, so a
        // refused column costs the target nothing.
        const auto named = run.Found(run.TargetDb(), TransferSql::ColumnNamedElsewhere(
                                                         database, table, column, overwrite ? type : QString(),
                                                         overwrite ? number : QString()));
        if (!named)
            return false;
        if (*named)
            return Refuse(run, Q("Datasource '") + N(run.T, 0) + Q("', ") + Q("Table '") + table + Q("', ") +
                                   Q("already contains a Column called '") + column + Q("'."));
        if (overwrite && !run.Execute(run.TargetDb(), TransferSql::DeleteColumnAtPlace(database, table, type, number)))
            return false;
        const auto file = run.Value(run.TargetDb(), TransferSql::TableFile(database, table), Q("FILE_NAME"));
        if (!file)
            return false;
        const auto fieldFound = run.Found(run.TargetDb(), TransferSql::FieldOfFile(*file, field));
        if (!fieldFound)
            return false;
        if (!*fieldFound)
            run.Inform(Q("WARNING - The Column '") + column + Q("' refers Field '") + field +
                       Q("' which does not exists in ") + Q("\r\n") + Q("File '") + *file +
                       Q("' (refered to by Table '") + table + Q("')"));
        if (!run.Copy(Q(CatalogSchema::KX_COLUMN), sourceRow,
                      {{Q("DATABASE_NAME"), database}, {Q("TABLE_NAME"), table}}))
            return false;
        if (run.IsMove())
            run.DeleteAfterwards(TransferSql::DeleteColumn(N(run.S, 1), N(run.S, 2), column));
        return true;
    };
    return f;
}

TransferFamily BuildUsers()
{
    TransferFamily f;
    f.named = [](const QString &name) { return Named("User", name); };
    f.inSource = [](const DragItem &s) { return Placed(Named("User", N(s, 1)), {}, N(s, 0)); };
    f.inTarget = [](const DragItem &s, const DragItem &t) { return Placed(Named("User", N(s, 1)), {}, N(t, 0)); };
    f.collectionRoutine = Q("DragUsersToDSN");
    f.itemRoutine = Q("DragUserToDSN");
    f.parentNames = 1;
    f.collectionSameMessage = Q("The source and the destination Datasources are the same");
    f.itemSameMessage = f.collectionSameMessage;
    f.sourceRowKind = Q("us");
    f.targetRowKind = Q("DSN");
    f.plural = Q("Users");
    f.trueOnceListed = true;
    f.collectionPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Users collection in Datasource '") + N(s, 0) +
               Q("' to the Datasource '") + N(t, 0) + Q("'?");
    };
    f.itemPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the User '") + N(s, 1) + Q("' from Datasource '") + N(s, 0) +
               Q("' to Datasource '") + N(t, 0) + Q("'?");
    };
    f.processing = [](const DragItem &s, const DragItem &) { return Q("Processing User '") + N(s, 1) + Q("'"); };
    f.listing = [](const DragItem &) { return TransferSql::UserListing(); };
    f.carry = [](TransferItemRun &run) {
        const QString user = N(run.S, 1);
        const auto found = run.Found(run.TargetDb(), TransferSql::UserRow(user));
        if (!found)
            return false;
        if (*found)
            return Refuse(run, Q("Datasource '") + N(run.T, 0) + Q("' ") + Q("already contains a User called '") +
                                   user + Q("'!"));
        if (!run.Copy(Q(CatalogSchema::KX_USER), TransferSql::UserRow(user), {{Q("USER_NAME"), user}}))
            return false;
        if (run.IsMove() && user == QLatin1String(CatalogSchema::AdminUser)) {
            // No way of the program deletes ADMIN: its Move leaves a copy.
            run.Stays(Q("ADMIN and its privileges are never deleted"));
            return true;
        }
        if (run.IsMove()) {
            // The user's privileges go with the user: left behind, they would
            // be handed to whoever is given the name next.
            run.DeleteAfterwards(TransferSql::DeleteUserTablePrivileges(user));
            run.DeleteAfterwards(TransferSql::DeleteUserDatabasePrivileges(user));
            run.DeleteAfterwards(TransferSql::DeleteUser(user));
        }
        return true;
    };
    return f;
}

// The test of privileges alike: none of the user's on the target yet, and
// the user known there.
bool PrivilegeWelcome(TransferItemRun &run, const QString &user, const QString &conflictQuery,
                      const QString &conflictMessage)
{
    const auto found = run.Found(run.TargetDb(), conflictQuery);
    if (!found)
        return false;
    if (*found)
        return Refuse(run, conflictMessage);
    const auto known = run.Found(run.TargetDb(), TransferSql::UserRow(user));
    if (!known)
        return false;
    if (!*known)
        return Refuse(run, Q("Datasource '") + N(run.T, 0) + Q("' does not contain the User '") + user + Q("'"));
    return true;
}

TransferFamily BuildDatabasePrivileges()
{
    TransferFamily f;
    f.named = [](const QString &name) { return Q("Database Privilege of ") + Named("User", name); };
    f.inSource = [](const DragItem &s) { return Placed(Q("Database Privilege of ") + Named("User", N(s, 2)), {Named("Database", N(s, 1))}, N(s, 0)); };
    f.inTarget = [](const DragItem &s, const DragItem &t) { return Placed(Q("Database Privilege of ") + Named("User", N(s, 2)), {Named("Database", N(t, 1))}, N(t, 0)); };
    f.collectionRoutine = Q("DragDBPRVsToDB");
    f.itemRoutine = Q("DragDBPRVToDB");
    f.parentNames = 2;
    f.collectionSameMessage = Q("The source and the destination Datasource are the same");
    f.itemSameMessage = Q("The source and the destination Database are the same");
    f.sourceRowKind = Q("dbprv");
    f.targetRowKind = Q("dbprv");
    f.targetTakesRowName = false;
    f.plural = Q("User Privileges");
    f.collectionPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Users Database Privileges collection in Datasource '") + N(s, 0) +
               Q("', Database '") + N(s, 1) + Q("' ") + Q("to the Datasource '") + N(t, 0) + Q("'?") +
               Q("\r\n\r\n") + Q("NOTE: For security reasons, the passwords field will be set blank in the new entries.");
    };
    f.itemPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Database User Privileges for User '") + N(s, 2) + Q("' ") +
               Q("from Datasource '") + N(s, 0) + Q("', Database '") + N(s, 1) + Q("' to Datasource '") + N(t, 0) +
               Q("', Database '") + N(t, 1) + Q("'?") + Q("\r\n\r\n") +
               Q("NOTE: For security reasons, the password field will be set to blank in the new entry.");
    };
    f.processing = [](const DragItem &s, const DragItem &) { return Q("Processing User '") + N(s, 2) + Q("'"); };
    f.listing = [](const DragItem &s) { return TransferSql::DatabasePrivilegeListing(N(s, 1)); };
    f.carry = [](TransferItemRun &run) {
        const QString user = N(run.S, 2);
        const QString database = N(run.T, 1);
        if (!PrivilegeWelcome(run, user, TransferSql::DatabasePrivilegeRow(user, database),
                              Q("Datasource '") + N(run.T, 0) + Q("', Database '") + database + Q("' ") +
                                  Q("already contains a User Database Privilege for User '") + user + Q("'!")))
            return false;
        if (!run.Copy(Q(CatalogSchema::KX_DBPRV), TransferSql::DatabasePrivilegeRow(user, N(run.S, 1)),
                      {{Q("USER_NAME"), user}, {Q("DATABASE_NAME"), database}, {Q("DATABASE_PASSWORD"), QString()}}))
            return false;
        if (run.IsMove())
            run.DeleteAfterwards(TransferSql::DeleteDatabasePrivilege(user, N(run.S, 1)));
        return true;
    };
    return f;
}

TransferFamily BuildTablePrivileges()
{
    TransferFamily f;
    f.named = [](const QString &name) { return Q("Table Privilege of ") + Named("User", name); };
    f.inSource = [](const DragItem &s) { return Placed(Q("Table Privilege of ") + Named("User", N(s, 3)), {Named("Table", N(s, 2)), Named("Database", N(s, 1))}, N(s, 0)); };
    f.inTarget = [](const DragItem &s, const DragItem &t) { return Placed(Q("Table Privilege of ") + Named("User", N(s, 3)), {Named("Table", N(t, 2)), Named("Database", N(t, 1))}, N(t, 0)); };
    f.collectionRoutine = Q("DragTBLPRVsToTable");
    f.itemRoutine = Q("DragTBLPRVToTable");
    f.parentNames = 3;
    f.collectionSameMessage = Q("The source and the destination Table are the same");
    f.itemSameMessage = f.collectionSameMessage;
    f.sourceRowKind = Q("tblprv");
    f.targetRowKind = Q("tblprv");
    f.plural = Q("Table Privileges");
    f.collectionPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Users Tables Privileges collection in Datasource '") + N(s, 0) +
               Q("', Database '") + N(s, 1) + Q("', Table '") + N(s, 2) + Q("' ") + Q("to the Datasource '") +
               N(t, 0) + Q("', Database '") + N(t, 1) + Q("', Table '") + N(t, 2) + Q("'?");
    };
    f.itemPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Table User Privileges for User '") + N(s, 3) + Q("' ") +
               Q("from Datasource '") + N(s, 0) + Q("', Database '") + N(s, 1) + Q("', Table '") + N(s, 2) +
               Q("' to Datasource '") + N(t, 0) + Q("', Database '") + N(t, 1) + Q("' Table '") + N(t, 2) + Q("'?");
    };
    f.processing = [](const DragItem &s, const DragItem &) { return Q("Processing User '") + N(s, 3) + Q("'"); };
    f.listing = [](const DragItem &s) { return TransferSql::TablePrivilegeListing(N(s, 1), N(s, 2)); };
    f.carry = [](TransferItemRun &run) {
        const QString user = N(run.S, 3);
        const QString database = N(run.T, 1);
        const QString table = N(run.T, 2);
        if (!PrivilegeWelcome(run, user, TransferSql::TablePrivilegeRow(user, database, table),
                              Q("Datasource '") + N(run.T, 0) + Q("', Database '") + database + Q("', Table '") +
                                  table + Q("' contains a User Table Privilege for User '") + user + Q("'!")))
            return false;
        if (!run.Copy(Q(CatalogSchema::KX_TBLPRV), TransferSql::TablePrivilegeRow(user, N(run.S, 1), N(run.S, 2)),
                      {{Q("DATABASE_NAME"), database}, {Q("TABLE_NAME"), table}, {Q("USER_NAME"), user}}))
            return false;
        if (run.IsMove())
            run.DeleteAfterwards(TransferSql::DeleteTablePrivilege(user, N(run.S, 1), N(run.S, 2)));
        return true;
    };
    return f;
}

}

const TransferFamily &Files()
{
    static const TransferFamily family = BuildFiles();
    return family;
}
const TransferFamily &Fields()
{
    static const TransferFamily family = BuildFields();
    return family;
}
const TransferFamily &Databases()
{
    static const TransferFamily family = BuildDatabases();
    return family;
}
const TransferFamily &Tables()
{
    static const TransferFamily family = BuildTables();
    return family;
}
const TransferFamily &Columns()
{
    static const TransferFamily family = BuildColumns();
    return family;
}
const TransferFamily &Users()
{
    static const TransferFamily family = BuildUsers();
    return family;
}
const TransferFamily &DatabasePrivileges()
{
    static const TransferFamily family = BuildDatabasePrivileges();
    return family;
}
const TransferFamily &TablePrivileges()
{
    static const TransferFamily family = BuildTablePrivileges();
    return family;
}

}
