/*
 * Describes, for each kind of catalog object, how it is moved or copied: its table and key
 * columns, its report texts and prompts, and a carry function that takes one object across. A
 * carry tests the target for a conflict, reads the source row, copies it with the parent names
 * replaced, and on a Move asks for the source row's deletion as its last act. Files, databases and
 * tables also hand their contents to the families below them through Children. The carries share
 * no state but the TransferItemRun passed in, and returning false ends the object's transfer. Each
 * family is built once, on first use.
 */
#include "transfer/TransferFamilies.h"

#include "core/CatalogSchema.h"
#include "core/Settings.h"
#include "core/transfer/HeldRows.h"
#include "core/transfer/TransferSql.h"
#include "transfer/TransferFamily.h"
#include "transfer/TransferItemRun.h"

#include <QHash>

namespace TransferFamilies {

namespace {


// The name at a position of a record: S(s, 1) is S1.
QString N(const DragItem &item, int position) { return item.Data.value(position); }

// The texts come from the program's own constants, which stay where they
// are: each is made once, not for every object a transfer carries.
QString Q(const char *text)
{
    // Keyed by the address of the text, not by its letters, so the argument must be a constant
    // that stays put: a reused buffer would get back the string made from its earlier contents.
    static QHash<const char *, QString> made;
    auto known = made.constFind(text);
    if (known == made.cend())
        known = made.insert(text, QString::fromLatin1(text));
    return *known;
}

// "Table 'ORDERS'".
QString Named(const char *kind, const QString &name) { return Q(kind) + Q(" '") + name + Q("'"); }

// An object with its parents and its data source, as a report names it.
QString Placed(const QString &object, const QStringList &parents, const QString &dataSource)
{
    // Parents are given from the nearest outwards. Column 'ID' with the parents Table 'ORDERS' and
    // Database 'SALES' in DS becomes "Column 'ID' of Table 'ORDERS' of Database 'SALES' in
    // Datasource 'DS'".
    QString text = object;
    for (const QString &parent : parents)
        text += Q(" of ") + parent;
    return text + Q(" in Datasource '") + dataSource + Q("'");
}

// "COLUMN = 'value'", as the data source compares texts.
HeldRows::Match Is(const char *column, const QString &value) { return {Q(column), value, false}; }
// "COLUMN = value" for a number column.
HeldRows::Match IsNumber(const char *column, const QString &value) { return {Q(column), value, true}; }
// The column holds the name in any letter case: whether a name is taken on
// the target is asked as the tree tells names apart, or a twin that differs
// only in case would be written beside it.
HeldRows::Match IsName(const char *column, const QString &value) { return {Q(column), value, false, true}; }

// Whether a row of the column's name stands elsewhere than at the place
// being overwritten, as SQL's NOT (COLUMN_TYPE = type AND COLUMN_NUMBER =
// number) takes it: a missing value leaves the row out unless the other
// test is plainly false.
bool ElsewhereThan(Recordset named, bool overwrite, const QString &type, const QString &number)
{
    // With nothing being overwritten there is no place to leave out, so one row of the name is
    // enough.
    if (!overwrite)
        return !named.EOF_();
    for (; !named.EOF_(); named.MoveNext()) {
        const std::optional<bool> sameType =
            HeldRows::Equal(named.Fields(Q("COLUMN_TYPE")).Value(), IsNumber("COLUMN_TYPE", type));
        const std::optional<bool> sameNumber =
            HeldRows::Equal(named.Fields(Q("COLUMN_NUMBER")).Value(), IsNumber("COLUMN_NUMBER", number));
        // An empty optional does not equal false, so only a definite difference counts. Against
        // the place type 0, number 3, a row at type 0, number 7 gives true, and so does one with
        // no type at number 7. A row with no type at number 3 is passed over.
        if (sameType == false || sameNumber == false)
            return true;
    }
    return false;
}

// Whether a COLUMN_TYPE is another than an ordinary column's, as the
// column editors tell the special columns from the ordinary ones.
bool SpecialColumn(const QString &type)
{
    bool number = false;
    const int code = type.toInt(&number);
    // Text that is not a number, an empty one included, counts as ordinary, so the caller goes on
    // to check the column's field.
    return number && code != CatalogSchema::ColumnType::Ordinary;
}

// A refusal of the target: its message, then no transfer.
bool Refuse(TransferItemRun &run, const QString &message)
{
    // The false is handed back so that a carry can report and stop in one return statement.
    run.Inform(message);
    return false;
}

// In the records used here position 0 is the data source, followed by the parents from the
// outermost inwards and then the object's own name. A file has no parent but its data source, so
// its name is at position 1.
TransferFamily BuildFiles()
{
    TransferFamily f;
    f.table = Q(CatalogSchema::KX_FILE);
    f.keyColumns = {Q("FILE_NAME")};
    f.named = [](const QString &name) { return Named("File", name); };
    f.inSource = [](const DragItem &s) { return Placed(Named("File", N(s, 1)), {}, N(s, 0)); };
    f.inTarget = [](const DragItem &s, const DragItem &t) { return Placed(Named("File", N(s, 1)), {}, N(t, 0)); };
    f.collectionRoutine = Q("DragFilesToDSN");
    f.itemRoutine = Q("DragFileToDSN");
    // The number of names that stand before the object's own, which is therefore also the position
    // of that name: 1 for a file, 2 for a field, 3 for a column. The N(s, ...) calls of a family
    // have to agree with it.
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
    // The option is read whenever the condition is asked for, not when the family is built. The
    // family lives as long as the program, so a value stored in it would miss later changes of the
    // setting. Without a setting the value is 0 and FilesListed is given false.
    f.listingCondition = [] {
        return TransferSql::FilesListed(Settings::GetInt(Q("Options"), Q("SysTables"), 0) != 0);
    };
    f.carry = [](TransferItemRun &run) {
        const QString file = N(run.S, 1);
        // The file's name is its whole key and does not change on the way, so one query text
        // serves the target test, the source read and the copy. The lambda refers to locals of
        // this carry and must not outlive it.
        const auto read = [&] { return TransferSql::FileRow(file); };
        // The answer has three outcomes: empty when the test itself failed, true when the name is
        // taken, false when it is free. The empty case must be handled before *found is read, here
        // and in the other carries.
        const auto found = run.TargetHas(Q(CatalogSchema::KX_FILE), {IsName("FILE_NAME", file)}, read);
        if (!found)
            return false;
        if (*found)
            return Refuse(run, Q("Datasource '") + N(run.T, 0) + Q("' already contains a File called '") + file +
                                   Q("'!"));
        // The source row is looked up by the exact name, unlike the target test above, because
        // here one particular row is wanted and not whatever the tree would show as the same name.
        const auto row = run.Source(Q(CatalogSchema::KX_FILE), {Is("FILE_NAME", file)}, read);
        if (!row || !run.Copy(Q(CatalogSchema::KX_FILE), *row, {{Q("FILE_NAME"), file}}, read))
            return false;
        // The fields follow once their file's row stands on the target. The two records are made
        // up here in the layout Fields() reads, with the file at position 1. Fields() is called
        // while the carry runs, not while this family is being built.
        if (!run.Children(Fields(), DragItem{{}, Q("FD"), {N(run.S, 0), file}, {}},
                          DragItem{{}, Q("fi"), {N(run.T, 0), file}, {}}))
            return false;
        // Reached only when the row and its fields have come across, so a field that is refused
        // leaves the file in the source. The statement's text is made at once and does not depend
        // on this carry's locals afterwards.
        if (run.IsMove())
            run.DeleteOwnRowAfterwards(TransferSql::DeleteFileWithoutFields(file));
        return true;
    };
    return f;
}

TransferFamily BuildFields()
{
    // A field's key is its file and its own name, so dropping it on another file changes half of
    // its key. Source texts take the file from the source record, target texts from the target
    // record, and both take the field's name from the source.
    TransferFamily f;
    f.table = Q(CatalogSchema::KX_FIELD);
    f.keyColumns = {Q("FILE_NAME"), Q("FIELD_NAME")};
    f.named = [](const QString &name) { return Named("Field", name); };
    f.inSource = [](const DragItem &s) { return Placed(Named("Field", N(s, 2)), {Named("File", N(s, 1))}, N(s, 0)); };
    f.inTarget = [](const DragItem &s, const DragItem &t) {
        return Placed(Named("Field", N(s, 2)), {Named("File", N(t, 1))}, N(t, 0));
    };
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
    f.carry = [](TransferItemRun &run) {
        const QString field = N(run.S, 2);
        const QString targetFile = N(run.T, 1);
        // The target file is an existing node and is matched exactly, while the field's name is
        // matched in any case. QTY is refused in a file that already holds Qty, but not because
        // another file has one.
        const auto found = run.TargetHas(Q(CatalogSchema::KX_FIELD),
                                         {Is("FILE_NAME", targetFile), IsName("FIELD_NAME", field)},
                                         [&] { return TransferSql::FieldRow(targetFile, field); });
        if (!found)
            return false;
        if (*found)
            return Refuse(run, Q("Datasource '") + N(run.T, 0) + Q("', File '") + targetFile +
                                   Q("' already contains a field called  '") + field + Q("'!"));
        // A second query is needed here because the source row stands under the source's file,
        // while the test above asked about the target's file.
        const auto read = [&] { return TransferSql::FieldRow(N(run.S, 1), field); };
        const auto row =
            run.Source(Q(CatalogSchema::KX_FIELD), {Is("FILE_NAME", N(run.S, 1)), Is("FIELD_NAME", field)}, read);
        // Only the file's name is replaced and the rest of the row goes over as read. Field QTY of
        // file F1 dropped on file F2 is written as QTY with FILE_NAME F2.
        if (!row || !run.Copy(Q(CatalogSchema::KX_FIELD), *row, {{Q("FILE_NAME"), targetFile}}, read))
            return false;
        // A field has nothing below it, so its deletion is asked for as that of one row. The
        // families that carry children use DeleteOwnRowAfterwards instead.
        if (run.IsMove())
            run.DeleteOneRowAfterwards(TransferSql::DeleteField(N(run.S, 1), field));
        return true;
    };
    return f;
}

// A database brings the deepest transfer of all families: its tables follow it, and each table
// brings its columns and its table privileges. Failure at any of these levels comes back through
// Children and keeps the source database from being deleted.
TransferFamily BuildDatabases()
{
    TransferFamily f;
    f.table = Q(CatalogSchema::KX_DB);
    f.keyColumns = {Q("DATABASE_NAME")};
    f.named = [](const QString &name) { return Named("Database", name); };
    f.inSource = [](const DragItem &s) { return Placed(Named("Database", N(s, 1)), {}, N(s, 0)); };
    f.inTarget = [](const DragItem &s, const DragItem &t) { return Placed(Named("Database", N(s, 1)), {}, N(t, 0)); };
    f.collectionRoutine = Q("DragDBsToDSN");
    f.itemRoutine = Q("DragDBToDSN");
    f.parentNames = 1;
    f.sourceRowKind = Q("DB");
    f.targetRowKind = Q("DSN");
    f.plural = Q("Databases");
    f.holdsMany = true;
    f.collectionPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Database collection in Datasource '") + N(s, 0) +
               Q("' to Datasource '") + N(t, 0) + Q("'?");
    };
    f.itemPrompt = [](const DragItem &s, const DragItem &t) {
        return Q("Do you want to Move or Copy the Database '") + N(s, 1) + Q("' from Datasource '") + N(s, 0) +
               Q("'") + Q(" to Datasource '") + N(t, 0) + Q("'?");
    };
    f.processing = [](const DragItem &s, const DragItem &) { return Q("Processing Database '") + N(s, 1) + Q("'"); };
    f.carry = [](TransferItemRun &run) {
        const QString database = N(run.S, 1);
        const auto read = [&] { return TransferSql::DatabaseRow(database); };
        // This test also covers a drop that would merge two databases: a name already on the
        // target is refused outright, and none of the tables is looked at.
        const auto found = run.TargetHas(Q(CatalogSchema::KX_DB), {IsName("DATABASE_NAME", database)}, read);
        if (!found)
            return false;
        if (*found)
            return Refuse(run, Q("Datasource '") + N(run.T, 0) + Q("' ") + Q("already contains a Database called '") +
                                   database + Q("'!"));
        const auto row = run.Source(Q(CatalogSchema::KX_DB), {Is("DATABASE_NAME", database)}, read);
        if (!row || !run.Copy(Q(CatalogSchema::KX_DB), *row, {{Q("DATABASE_NAME"), database}}, read))
            return false;
        // The database has the same name on both sides, so the two records differ only in their
        // data source. Tables() finds the target database at position 1 of the second one.
        if (!run.Children(Tables(), DragItem{{}, Q("TA"), {N(run.S, 0), database}, {}},
                          DragItem{{}, Q("DB"), {N(run.T, 0), database}, {}}))
            return false;
        // A Copy ends here, so a copied database arrives without its database privileges. The
        // table privileges do come along, since the carry of Tables() takes them on a Copy as well
        // as on a Move.
        if (!run.IsMove())
            return true;
        // The users' privileges on the database go with it: left behind,
        // they would name a database that is gone and pass to the next one
        // given its name. One whose user the target lacks keeps the
        // database in the source.
        if (!run.Children(DatabasePrivileges(), DragItem{{}, Q("DBPRV"), {N(run.S, 0), database}, {}},
                          DragItem{{}, Q("db"), {N(run.T, 0), database}, {}}))
            return false;
        // Has to stay behind both Children calls: asked for any earlier, the database could be
        // deleted although a table or a privilege had been refused.
        run.DeleteOwnRowAfterwards(TransferSql::DeleteDatabaseWithoutChildren(database));
        return true;
    };
    return f;
}

// A table refers to a file by name, and that file need not exist on the target. The carry only
// warns about it, whereas a refused column or table privilege does stop the table.
TransferFamily BuildTables()
{
    TransferFamily f;
    f.table = Q(CatalogSchema::KX_TABLE);
    f.keyColumns = {Q("DATABASE_NAME"), Q("TABLE_NAME")};
    f.named = [](const QString &name) { return Named("Table", name); };
    f.inSource = [](const DragItem &s) {
        return Placed(Named("Table", N(s, 2)), {Named("Database", N(s, 1))}, N(s, 0));
    };
    f.inTarget = [](const DragItem &s, const DragItem &t) {
        return Placed(Named("Table", N(s, 2)), {Named("Database", N(t, 1))}, N(t, 0));
    };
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
    f.carry = [](TransferItemRun &run) {
        const QString table = N(run.S, 2);
        const QString targetDatabase = N(run.T, 1);
        // The same table name may stand in several databases, so the test is limited to the target
        // database. It runs first, before the source is read or a warning about the file is shown.
        const auto found = run.TargetHas(Q(CatalogSchema::KX_TABLE),
                                         {Is("DATABASE_NAME", targetDatabase), IsName("TABLE_NAME", table)},
                                         [&] { return TransferSql::TableRow(targetDatabase, table); });
        if (!found)
            return false;
        if (*found)
            return Refuse(run, Q("Database '") + targetDatabase + Q("' in Datasource '") + N(run.T, 0) +
                                   Q("' already contains a Table called '") + table + Q("'!"));
        const auto read = [&] { return TransferSql::TableRow(N(run.S, 1), table); };
        // FILE_NAME is read from this row right below without a test for the end of the rows, so
        // this must be the call that gives a row or nothing. Columns() uses Source instead and
        // tests EOF_ itself.
        const auto row = run.SourceRow(Q(CatalogSchema::KX_TABLE),
                                       {Is("DATABASE_NAME", N(run.S, 1)), Is("TABLE_NAME", table)}, read);
        if (!row)
            return false;
        const QString file = row->Fields(Q("FILE_NAME")).Text();
        // Asks for the exact file name, since the question is whether the table's reference will
        // find its file and not whether a name is still free.
        const auto fileFound =
            run.TargetHas(Q(CatalogSchema::KX_FILE), {Is("FILE_NAME", file)}, [&] { return TransferSql::FileNamed(file); });
        if (!fileFound)
            return false;
        // Only informs, and the copy goes on: the table keeps its FILE_NAME, and the file can be
        // brought over later.
        if (!*fileFound)
            run.Inform(Q("WARNING - Table '") + table + Q(" refrences File '") + file + Q("'") + Q("\r\n") +
                       Q("which has not been defined in Datasource '") + N(run.T, 0) + Q("'"));
        if (!run.Copy(Q(CatalogSchema::KX_TABLE), *row, {{Q("DATABASE_NAME"), targetDatabase}}, read))
            return false;
        // One pair of records serves both the columns and the table privileges, because both
        // families keep the database at position 1 and the table at position 2. Their own names
        // come at position 3, which a collection's record does not have.
        const DragItem columnSource{{}, Q("CO"), {N(run.S, 0), N(run.S, 1), table}, {}};
        const DragItem columnTarget{{}, Q("ta"), {N(run.T, 0), targetDatabase, table}, {}};
        // The columns go first, and if they fail the privileges are not tried. A privilege whose
        // user the target lacks makes this fail too, and then the table stays in the source even
        // on a Move.
        if (!run.Children(Columns(), columnSource, columnTarget) ||
            !run.Children(TablePrivileges(), columnSource, columnTarget))
            return false;
        if (run.IsMove())
            run.DeleteOwnRowAfterwards(TransferSql::DeleteTableWithoutChildren(N(run.S, 1), table));
        return true;
    };
    return f;
}

// A column is bound by two rules on its target table: its type and number mark a place that one
// column holds, and its name may occur once. A taken place can be overwritten if the user agrees,
// while a taken name is refused.
TransferFamily BuildColumns()
{
    TransferFamily f;
    f.table = Q(CatalogSchema::KX_COLUMN);
    f.keyColumns = {Q("DATABASE_NAME"), Q("TABLE_NAME"), Q("COLUMN_NAME")};
    f.named = [](const QString &name) { return Named("Column", name); };
    f.inSource = [](const DragItem &s) {
        return Placed(Named("Column", N(s, 3)), {Named("Table", N(s, 2)), Named("Database", N(s, 1))}, N(s, 0));
    };
    f.inTarget = [](const DragItem &s, const DragItem &t) {
        return Placed(Named("Column", N(s, 3)), {Named("Table", N(t, 2)), Named("Database", N(t, 1))}, N(t, 0));
    };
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
    f.carry = [](TransferItemRun &run) {
        const QString column = N(run.S, 3);
        const QString database = N(run.T, 1);
        const QString table = N(run.T, 2);
        const auto sourceRow = [&] { return TransferSql::ColumnRow(N(run.S, 1), N(run.S, 2), column); };
        // Unlike in the other families the source is read before the target is tested, because the
        // row's type and number decide which place on the target to look at.
        const auto source = run.Source(
            Q(CatalogSchema::KX_COLUMN),
            {Is("DATABASE_NAME", N(run.S, 1)), Is("TABLE_NAME", N(run.S, 2)), Is("COLUMN_NAME", column)}, sourceRow);
        if (!source)
            return false;
        // These stay empty when the source row is gone. No place is then looked up, and the empty
        // type counts as ordinary further down.
        QString type, number, field;
        if (!source->EOF_()) {
            type = source->Fields(Q("COLUMN_TYPE")).Text();
            number = source->Fields(Q("COLUMN_NUMBER")).Text();
            field = source->Fields(Q("FIELD_NAME")).Text();
        }
        const HeldRows::Matches ofTable{Is("DATABASE_NAME", database), Is("TABLE_NAME", table)};
        // The place leaves the name out: a source column of type 0 and number 3 meets whatever
        // target column has type 0 and number 3. The same matches are used for the question and
        // for the deletion, so the row deleted is the one the user was asked about.
        const HeldRows::Matches atPlace =
            ofTable + HeldRows::Matches{IsNumber("COLUMN_TYPE", type), IsNumber("COLUMN_NUMBER", number)};
        // A source row gone since the listing fails in the copy below, as
        // any missing row does.
        bool overwrite = false;
        if (!source->EOF_()) {
            const auto placed = run.Target(Q(CatalogSchema::KX_COLUMN), atPlace,
                                           [&] { return TransferSql::ColumnAtPlace(database, table, type, number); });
            if (!placed)
                return false;
            if (!placed->EOF_()) {
                // Declining returns false before anything has been written or deleted on the
                // target, and on a Move the source column stays as well.
                if (!run.Ask(Q("A column already exists is in Datasource '") + N(run.T, 0) + Q("', ") +
                             Q("Database '") + database + Q("', ") + Q("Table '") + table +
                             Q(" with a Column Type of ") + placed->Fields(Q("COLUMN_TYPE")).Text() +
                             Q(" and a column number of ") + placed->Fields(Q("COLUMN_NUMBER")).Text() + Q("\r\n") +
                             Q("Do you want to overwrite it?")))
                    return false;
                // From here on the flag steers two steps: the name test leaves out the column at
                // this place, and that column is deleted before the copy.
                overwrite = true;
            }
        }
        // The name test runs before the overwritten column is deleted, so a
        // refused column costs the target nothing.
        const auto named = run.Target(Q(CatalogSchema::KX_COLUMN),
                                      ofTable + HeldRows::Matches{IsName("COLUMN_NAME", column)},
                                      [&] { return TransferSql::ColumnNamedElsewhere(database, table, column,
                                                                        overwrite ? type : QString(),
                                                                        overwrite ? number : QString()); });
        if (!named)
            return false;
        // When ID at type 0, number 3 is replaced by a source column also called ID, the only row
        // of that name is the one being overwritten, and the transfer goes on. If ID stands at
        // number 7 instead, it would remain beside the new one, so the column is refused.
        if (ElsewhereThan(*named, overwrite, type, number))
            return Refuse(run, Q("Datasource '") + N(run.T, 0) + Q("', ") + Q("Table '") + table + Q("', ") +
                                   Q("already contains a Column called '") + column + Q("'."));
        // Must come before the copy, which writes a row of the same type and number. Without an
        // overwrite the left side is false and no deletion is run.
        if (overwrite && !run.DeleteOnTarget(Q(CatalogSchema::KX_COLUMN), atPlace,
                                             TransferSql::DeleteColumnAtPlace(database, table, type, number)))
            return false;
        // The field is looked for in the file of the target table, not of the source table, since
        // that is the file the column will map once it has arrived.
        const auto tableRow =
            run.TargetRow(Q(CatalogSchema::KX_TABLE), ofTable, [&] { return TransferSql::TableFile(database, table); });
        if (!tableRow)
            return false;
        const QString file = tableRow->Fields(Q("FILE_NAME")).Text();
        // A special column maps no field of the file: the column editors
        // leave it out of their field checks, and so does a transfer.
        if (!SpecialColumn(type)) {
            const auto fieldFound = run.TargetHas(Q(CatalogSchema::KX_FIELD),
                                                  {Is("FILE_NAME", file), Is("FIELD_NAME", field)},
                                                  [&] { return TransferSql::FieldOfFile(file, field); });
            if (!fieldFound)
                return false;
            // A missing field is reported but does not stop the column, in the same way that a
            // table may arrive before its file.
            if (!*fieldFound)
                run.Inform(Q("WARNING - The Column '") + column + Q("' refers Field '") + field +
                           Q("' which does not exists in ") + Q("\r\n") + Q("File '") + file +
                           Q("' (refered to by Table '") + table + Q("')"));
        }
        // Database and table are replaced, while name, type and number come from the source row.
        // The copy therefore lands on the very place and name tested above.
        if (!run.Copy(Q(CatalogSchema::KX_COLUMN), *source,
                      {{Q("DATABASE_NAME"), database}, {Q("TABLE_NAME"), table}}, sourceRow))
            return false;
        if (run.IsMove())
            run.DeleteOneRowAfterwards(TransferSql::DeleteColumn(N(run.S, 1), N(run.S, 2), column));
        return true;
    };
    return f;
}

// A user stands directly under the data source and is carried alone. No Children call is made, so
// the user's privileges are not taken to the target, whether on a Copy or on a Move.
TransferFamily BuildUsers()
{
    TransferFamily f;
    f.table = Q(CatalogSchema::KX_USER);
    f.keyColumns = {Q("USER_NAME")};
    f.named = [](const QString &name) { return Named("User", name); };
    f.inSource = [](const DragItem &s) { return Placed(Named("User", N(s, 1)), {}, N(s, 0)); };
    f.inTarget = [](const DragItem &s, const DragItem &t) { return Placed(Named("User", N(s, 1)), {}, N(t, 0)); };
    f.collectionRoutine = Q("DragUsersToDSN");
    f.itemRoutine = Q("DragUserToDSN");
    f.parentNames = 1;
    f.collectionSameMessage = Q("The source and the destination Datasources are the same");
    // Takes the text assigned on the line above, so the two lines must keep their order.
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
    f.carry = [](TransferItemRun &run) {
        const QString user = N(run.S, 1);
        const auto read = [&] { return TransferSql::UserRow(user); };
        const auto found = run.TargetHas(Q(CatalogSchema::KX_USER), {IsName("USER_NAME", user)}, read);
        if (!found)
            return false;
        if (*found)
            return Refuse(run, Q("Datasource '") + N(run.T, 0) + Q("' ") + Q("already contains a User called '") +
                                   user + Q("'!"));
        const auto row = run.Source(Q(CatalogSchema::KX_USER), {Is("USER_NAME", user)}, read);
        if (!row || !run.Copy(Q(CatalogSchema::KX_USER), *row, {{Q("USER_NAME"), user}}, read))
            return false;
        // Tested after the copy, so ADMIN does reach the target. Returning true counts the
        // transfer as done, and returning here skips the deletion of the privileges as well as
        // that of the user. The name is compared with its case.
        if (run.IsMove() && user == QLatin1String(CatalogSchema::AdminUser)) {
            // No way of the program deletes ADMIN: its Move leaves a copy.
            run.Stays(Q("ADMIN and its privileges are never deleted"));
            return true;
        }
        if (run.IsMove()) {
            // The user's privileges go with the user: left behind, they would
            // be handed to whoever is given the name next.
            run.DeleteAfterwards(TransferSql::DeleteUserTablePrivileges(user));
            // Both privilege deletions use DeleteAfterwards because a user may have none or many
            // such rows. The user's own row is asked for through DeleteOneRowAfterwards.
            run.DeleteAfterwards(TransferSql::DeleteUserDatabasePrivileges(user));
            // Asked for last, after the rows that name this user.
            run.DeleteOneRowAfterwards(TransferSql::DeleteUser(user));
        }
        return true;
    };
    return f;
}

// The test of privileges alike: none of the user's on the target yet, and
// the user known there.
bool PrivilegeWelcome(TransferItemRun &run, const QString &user, const QString &table,
                      const HeldRows::Matches &conflict, const LazyText &conflictQuery, const LazyText &conflictMessage)
{
    // The caller supplies what counts as a conflict, since the two kinds of privilege differ in
    // their keys. Query and message come as functions, and the message is put together only when
    // there is something to refuse.
    const auto found = run.TargetHas(table, conflict, conflictQuery);
    if (!found)
        return false;
    if (*found)
        return Refuse(run, conflictMessage());
    // The user is matched exactly here, though the conflict test ignores case: the new privilege
    // will carry this spelling and has to find its user by it.
    const auto known =
        run.TargetHas(Q(CatalogSchema::KX_USER), {Is("USER_NAME", user)}, [&] { return TransferSql::UserRow(user); });
    if (!known)
        return false;
    // A privilege for an unknown user is refused, not just warned about as a missing file or field
    // is. Through Children this also stops the table or the moved database it belongs to.
    if (!*known)
        return Refuse(run, Q("Datasource '") + N(run.T, 0) + Q("' does not contain the User '") + user + Q("'"));
    return true;
}

// A database privilege is known by its user and its database, and only the database changes on the
// way. The family serves drops of privileges and also the carry of Databases(), which calls on it
// when a database is moved.
TransferFamily BuildDatabasePrivileges()
{
    TransferFamily f;
    f.table = Q(CatalogSchema::KX_DBPRV);
    f.keyColumns = {Q("DATABASE_NAME"), Q("USER_NAME")};
    f.named = [](const QString &name) { return Q("Database Privilege of ") + Named("User", name); };
    f.inSource = [](const DragItem &s) {
        return Placed(Q("Database Privilege of ") + Named("User", N(s, 2)), {Named("Database", N(s, 1))}, N(s, 0));
    };
    f.inTarget = [](const DragItem &s, const DragItem &t) {
        return Placed(Q("Database Privilege of ") + Named("User", N(s, 2)), {Named("Database", N(t, 1))}, N(t, 0));
    };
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
    f.carry = [](TransferItemRun &run) {
        const QString user = N(run.S, 2);
        const QString database = N(run.T, 1);
        if (!PrivilegeWelcome(run, user, Q(CatalogSchema::KX_DBPRV),
                              {IsName("USER_NAME", user), Is("DATABASE_NAME", database)},
                              [&] { return TransferSql::DatabasePrivilegeRow(user, database); },
                              [&] {
                                  return Q("Datasource '") + N(run.T, 0) + Q("', Database '") + database + Q("' ") +
                                         Q("already contains a User Database Privilege for User '") + user + Q("'!");
                              }))
            return false;
        // The query now names the source's database, where the conflict query named the target's.
        // The text functions take the user first and then the database, the other way round from
        // the key columns.
        const auto read = [&] { return TransferSql::DatabasePrivilegeRow(user, N(run.S, 1)); };
        const auto row =
            run.Source(Q(CatalogSchema::KX_DBPRV), {Is("USER_NAME", user), Is("DATABASE_NAME", N(run.S, 1))}, read);
        // The password column is replaced by an empty text, so the source's password is not
        // written to the target. That holds for privileges that come along with a moved database
        // too, as they pass through this same carry.
        if (!row ||
            !run.Copy(Q(CatalogSchema::KX_DBPRV), *row,
                      {{Q("USER_NAME"), user}, {Q("DATABASE_NAME"), database}, {Q("DATABASE_PASSWORD"), QString()}},
                      read))
            return false;
        // The source's database is named here: with the target's name the statement would be aimed
        // at the privilege's new place.
        if (run.IsMove())
            run.DeleteOneRowAfterwards(TransferSql::DeleteDatabasePrivilege(user, N(run.S, 1)));
        return true;
    };
    return f;
}

// Works like the database privileges with one more parent: database at position 1, table at 2 and
// user at 3. It is reached by dropping privileges and through Tables(), which brings a table's
// privileges along on a Copy and on a Move.
TransferFamily BuildTablePrivileges()
{
    TransferFamily f;
    f.table = Q(CatalogSchema::KX_TBLPRV);
    f.keyColumns = {Q("DATABASE_NAME"), Q("TABLE_NAME"), Q("USER_NAME")};
    f.named = [](const QString &name) { return Q("Table Privilege of ") + Named("User", name); };
    f.inSource = [](const DragItem &s) {
        return Placed(Q("Table Privilege of ") + Named("User", N(s, 3)),
                      {Named("Table", N(s, 2)), Named("Database", N(s, 1))}, N(s, 0));
    };
    f.inTarget = [](const DragItem &s, const DragItem &t) {
        return Placed(Q("Table Privilege of ") + Named("User", N(s, 3)),
                      {Named("Table", N(t, 2)), Named("Database", N(t, 1))}, N(t, 0));
    };
    f.collectionRoutine = Q("DragTBLPRVsToTable");
    f.itemRoutine = Q("DragTBLPRVToTable");
    f.parentNames = 3;
    f.collectionSameMessage = Q("The source and the destination Table are the same");
    // Item and collection share one text, so this line has to follow the assignment above it.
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
    f.carry = [](TransferItemRun &run) {
        const QString user = N(run.S, 3);
        const QString database = N(run.T, 1);
        const QString table = N(run.T, 2);
        // All three parts of the key take part in the conflict test. A privilege of the same user
        // on another table of the target database is no obstacle.
        if (!PrivilegeWelcome(run, user, Q(CatalogSchema::KX_TBLPRV),
                              {IsName("USER_NAME", user), Is("DATABASE_NAME", database), Is("TABLE_NAME", table)},
                              [&] { return TransferSql::TablePrivilegeRow(user, database, table); },
                              [&] {
                                  return Q("Datasource '") + N(run.T, 0) + Q("', Database '") + database +
                                         Q("', Table '") + table + Q("' contains a User Table Privilege for User '") +
                                         user + Q("'!");
                              }))
            return false;
        const auto read = [&] { return TransferSql::TablePrivilegeRow(user, N(run.S, 1), N(run.S, 2)); };
        const auto row = run.Source(
            Q(CatalogSchema::KX_TBLPRV),
            {Is("USER_NAME", user), Is("DATABASE_NAME", N(run.S, 1)), Is("TABLE_NAME", N(run.S, 2))}, read);
        // The user's name is written as it stands in the record, while database and table are the
        // target's. Privilege of ANN on ORDERS in SALES, dropped on ORDERS in STOCK, becomes ANN,
        // ORDERS and STOCK.
        if (!row || !run.Copy(Q(CatalogSchema::KX_TBLPRV), *row,
                              {{Q("DATABASE_NAME"), database}, {Q("TABLE_NAME"), table}, {Q("USER_NAME"), user}},
                              read))
            return false;
        // Comes after the copy has succeeded, so a privilege that could not be written to the
        // target is still held by the source.
        if (run.IsMove())
            run.DeleteOneRowAfterwards(TransferSql::DeleteTablePrivilege(user, N(run.S, 1), N(run.S, 2)));
        return true;
    };
    return f;
}

}

// The family is built by the first call and the reference stays good until the program ends, so
// callers may keep it. The other accessors work the same way.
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
// Called by a drop and from the carry of Databases(). Building a database family only stores that
// carry, so the families do not build one another.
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
