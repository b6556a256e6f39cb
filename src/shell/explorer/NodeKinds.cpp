/*
 * Holds the fixed table of the explorer tree's node types and finds a row by its type. The table
 * is built on the first call of All, and a hash from type to row position is filled from it on the
 * first lookup. Find goes through that hash and hands out a pointer into the table, which stays as
 * built, so the pointer lasts as long as the table does. The rows also describe how the tree
 * nests, through fixedFolders and listsType, and NodeKey follows these upwards to build its paths.
 */
#include "shell/explorer/NodeKinds.h"

#include <QHash>

namespace NodeKinds {

namespace {

// Each row names only what its type has; every other member keeps its
// default, as the designated initializers intend.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
QList<Kind> Build()
{
    // Several types differ by letter case alone: the folder "DB" lists the objects "db", so a type
    // must be looked up exactly as written. A type may be listed or held by one row only, since
    // NodeKey keeps a single parent for each, and the nesting must not form a circle, or NodeKey's
    // climb to the top would never end.
    QList<Kind> kinds;
    // A row must name its members in the order Kind declares them, as C++ demands of designated
    // initializers.
    const auto add = [&](Kind kind) { kinds.append(std::move(kind)); };

    // The top of every path: no row lists this type or holds it as a folder, so a climb through
    // the parents ends here.
    add({.type = "DSN", .pane = "frmDSN", .image = "DSN Ghost", .expandable = true,
         .dataLevels = {0}, .fixedFolders = {"FI", "DB", "US"}, .menu = "mnu_DSN"});

    // The folder shares its menu with the files it lists, so the items hidden here are shown again
    // by the "fi" row.
    add({.type = "FI", .pane = "frmFiles", .caption = "Files", .image = "Files", .expandable = true,
         .dataLevels = {0}, .dragIcon = "Drag File", .listsType = "fi", .nameColumn = "FILE_NAME",
         .menu = "mnu_File",
         .menuHides = {"mnu_FileDelete", "mnu_FileEdit", "mnu_FileFileToTableWizard", "mnu_FileSep1", "mnu_FileSep2",
                       "mnu_FileCopy"}});
    add({.type = "fi", .pane = "frmFile", .image = "File", .expandable = true,
         .colour = Colour::GreyForSystemFile, .dataLevels = {2, 0}, .dragIcon = "Drag File", .fixedFolders = {"FD"},
         .menu = "mnu_File",
         .menuShows = {"mnu_FileDelete", "mnu_FileEdit", "mnu_FileAdd", "mnu_FileFileToTableWizard", "mnu_FileSep1",
                       "mnu_FileSep2", "mnu_FileCopy"},
         .systemRule = SystemRule::SystemFile,
         .systemHides = {"mnu_FileDelete", "mnu_FileEdit", "mnu_FileFileToTableWizard"}});
    add({.type = "FD", .pane = "frmFields", .caption = "Fields", .image = "Fields",
         .expandable = true, .colour = Colour::AsParent, .dataLevels = {3, 1}, .dragIcon = "Drag Field",
         .listsType = "fd", .nameColumn = "FIELD_NAME", .menu = "mnu_Field",
         .menuHides = {"mnu_FieldDelete", "mnu_FieldEdit"}, .systemRule = SystemRule::SystemFile,
         .systemHasNoMenu = true});
    add({.type = "fd", .pane = "frmField", .image = "Field", .colour = Colour::AsParent,
         .dataLevels = {4, 2, 0}, .dragIcon = "Drag Field", .menu = "mnu_Field",
         .menuShows = {"mnu_FieldDelete", "mnu_FieldEdit", "mnu_FieldRecalculate"},
         .systemRule = SystemRule::SystemFile, .systemHasNoMenu = true});

    add({.type = "DB", .pane = "frmDatabases", .caption = "Databases", .image = "DBs",
         .expandable = true, .dataLevels = {0}, .dragIcon = "Drag Database", .listsType = "db",
         .nameColumn = "DATABASE_NAME", .menu = "mnu_DB",
         .menuHides = {"mnu_DBDelete", "mnu_DBEdit", "mnu_DBCopy", "mnu_DBSep1"}});
    // Delete and Edit stand in both menuShows and systemHides, so the system rule has to be
    // applied after menuShows to have any effect.
    add({.type = "db", .pane = "frmDatabase", .image = "DB", .expandable = true,
         .colour = Colour::GreyForSystemDatabase, .dataLevels = {2, 0}, .dragIcon = "Drag Database",
         .fixedFolders = {"TA", "DBPRV"}, .menu = "mnu_DB",
         .menuShows = {"mnu_DBDelete", "mnu_DBEdit", "mnu_DBCopy", "mnu_DBSep1"},
         .systemRule = SystemRule::SystemDatabase, .systemHides = {"mnu_DBDelete", "mnu_DBEdit"}});
    add({.type = "TA", .pane = "frmTables", .caption = "Tables", .image = "Tables",
         .expandable = true, .colour = Colour::AsParent, .dataLevels = {3, 1}, .dragIcon = "Drag Table",
         .listsType = "ta", .nameColumn = "TABLE_NAME", .menu = "mnu_Table", .menuShows = {"mnu_TableAddNew"},
         .menuHides = {"mnu_TableDelete", "mnu_TableEdit", "mnu_TableViewData", "mnu_TableCopy", "mnu_TableSep1"},
         .systemRule = SystemRule::SystemDatabase, .systemHides = {"mnu_TableAddNew"}});
    add({.type = "ta", .pane = "frmTable", .image = "Table", .expandable = true,
         .colour = Colour::AsParent, .dataLevels = {4, 2, 0}, .dragIcon = "Drag Table",
         .fixedFolders = {"CO", "SCO", "TBLPRV"}, .menu = "mnu_Table",
         .menuShows = {"mnu_TableDelete", "mnu_TableEdit", "mnu_TableViewData", "mnu_TableAddNew", "mnu_TableCopy",
                       "mnu_TableSep1"},
         .systemRule = SystemRule::SystemDatabase,
         .systemHides = {"mnu_TableAddNew", "mnu_TableDelete", "mnu_TableEdit"}});
    add({.type = "CO", .pane = "frmColumns", .caption = "Columns", .image = "Columns",
         .expandable = true, .colour = Colour::AsParent, .dataLevels = {4, 3, 1}, .dragIcon = "Drag Column",
         .listsType = "co", .nameColumn = "COLUMN_NAME", .menu = "mnu_Column",
         .menuHides = {"mnu_ColumnDelete", "mnu_ColumnEdit"}, .systemRule = SystemRule::SystemDatabase,
         .systemHasNoMenu = true});
    // Counting up from a column: 0 is the column, 1 "CO", 2 the table, 3 "TA", 4 the database, 5
    // "DB". A folder repeats the name above it, so level 5 gives the data source's name and level
    // 3 the database's, and the four names run from the data source down. A new type nested in
    // between would shift these numbers in every row below it.
    add({.type = "co", .pane = "frmColumn", .image = "Column", .colour = Colour::AsParent,
         .dataLevels = {5, 3, 2, 0}, .dragIcon = "Drag Column", .menu = "mnu_Column",
         .menuShows = {"mnu_ColumnDelete", "mnu_ColumnEdit"}, .systemRule = SystemRule::SystemDatabase,
         .systemHasNoMenu = true});
    // Neither expandable nor listing a type, this folder can only be the last step of a path.
    add({.type = "SCO", .pane = "frmSpecialCols", .caption = "Special Columns",
         .image = "Special Columns", .colour = Colour::AsParent, .dataLevels = {4, 3, 1}});
    add({.type = "TBLPRV", .pane = "frmTBLPRVs", .caption = "Table Privileges", .image = "Padlock",
         .expandable = true, .colour = Colour::AsParent, .dataLevels = {5, 3, 1}, .dragIcon = "Drag User",
         .listsType = "tblprv", .nameColumn = "USER_NAME", .menu = "mnu_TBLPRV",
         .menuHides = {"mnu_TBLPRVDelete", "mnu_TBLPRVEdit"}, .systemRule = SystemRule::SystemDatabase,
         .systemHasNoMenu = true});
    add({.type = "tblprv", .pane = "frmTBLPRV", .image = "User", .colour = Colour::AsParent,
         .adminBold = true, .dataLevels = {6, 4, 2, 0}, .dragIcon = "Drag User", .menu = "mnu_TBLPRV",
         .menuShows = {"mnu_TBLPRVDelete", "mnu_TBLPRVEdit"}, .systemRule = SystemRule::SystemDatabase,
         .systemHasNoMenu = true});
    add({.type = "DBPRV", .pane = "frmDBPRVs", .caption = "Database Privileges", .image = "Padlock",
         .expandable = true, .dataLevels = {3, 1}, .dragIcon = "Drag User", .listsType = "dbprv",
         .nameColumn = "USER_NAME", .menu = "mnu_DBPRV", .menuHides = {"mnu_DBPRVDelete", "mnu_DBPRVEdit"}});
    add({.type = "dbprv", .pane = "frmDBPRV", .image = "User", .adminBold = true,
         .dataLevels = {4, 2, 0}, .dragIcon = "Drag User", .menu = "mnu_DBPRV",
         .menuShows = {"mnu_DBPRVDelete", "mnu_DBPRVEdit"}});

    // Level 1 is the data source itself; "FI" and "DB" read the same name at level 0, where the
    // folder repeats it.
    add({.type = "US", .pane = "frmUsers", .caption = "Users", .image = "Users", .expandable = true,
         .dataLevels = {1}, .dragIcon = "Drag User", .listsType = "us", .nameColumn = "USER_NAME",
         .menu = "mnu_User", .menuHides = {"mnu_UserDelete", "mnu_UserEdit"}});
    add({.type = "us", .pane = "frmUser", .image = "User", .adminBold = true, .dataLevels = {2, 0},
         .dragIcon = "Drag User", .menu = "mnu_User", .menuShows = {"mnu_UserDelete", "mnu_UserEdit"}});
    return kinds;
}
#pragma GCC diagnostic pop

// Filling the hash calls All, so All and Build must not call Index or Find in turn: entering a
// static's initialization again from within itself is undefined.
const QHash<QString, qsizetype> &Index()
{
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> byType;
        // Were a type to stand in two rows, the later position would replace the earlier one.
        for (qsizetype i = 0; i < All().size(); ++i)
            byType.insert(All()[i].type, i);
        return byType;
    }();
    return index;
}

}

const QList<Kind> &All()
{
    // Being const, the list does not detach when indexed, so the rows Find points to stay where
    // they are.
    static const QList<Kind> kinds = Build();
    return kinds;
}

const Kind *Find(const QString &type)
{
    const auto found = Index().constFind(type);
    return found == Index().constEnd() ? nullptr : &All()[*found];
}

}
