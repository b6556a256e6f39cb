/*
 * Picks the popup menu for a tree item and sets which of its entries are visible before it opens.
 * PrepareContextMenu branches on the item's NodeType and, for some types, on the file or database
 * name in the item's data. The menus belong to the main window and outlive each call, so
 * visibility set for one item stays until a later call changes it; branches that share a menu
 * therefore have to undo what their siblings left. ShowContextMenu opens the result at the mouse
 * pointer, and a null result means that nothing opens.
 */
#include "shell/ContextMenu.h"

#include "core/CatalogSchema.h"
#include "core/dao/RuntimeError.h"
#include "shell/ExplorerTree.h"
#include "shell/ObjectMenus.h"
#include "shell/mdiMain.h"

#include <QCursor>
#include <QMenu>

namespace modGUI {

namespace {

[[noreturn]] void ObjectRequired()
{
    // Never returns, so code after a failed pointer test can rely on the pointer being set.
    throw RuntimeError(RuntimeErrorNumber::ObjectRequired, QStringLiteral("Object required"));
}

// The catalog's own record files; "KEY" gets the menus of an ordinary file.
bool IsSystemFile(const QString &file) { return CatalogSchema::SystemFilesWithoutKey().contains(file); }

bool IsSystemDatabase(const QString &database) { return database == QLatin1String(CatalogSchema::SystemDatabase); }

// Holds a reference to the menus, not a copy, so it must not outlive them. Its methods are const
// because they change the menus and not the wrapper.
class Visibility {
public:
    explicit Visibility(ObjectMenus &menus) : menus_(menus) {}
    void Show(std::initializer_list<const char *> items) const { Set(items, true); }
    void Hide(std::initializer_list<const char *> items) const { Set(items, false); }
    QMenu *Menu(const char *name) const { return menus_.Menu(QString::fromLatin1(name)); }

private:
    void Set(std::initializer_list<const char *> items, bool visible) const
    {
        for (const char *item : items)
            menus_.SetVisible(QString::fromLatin1(item), visible);
    }
    ObjectMenus &menus_;
};

// A data source is connected unless its node still shows the unconnected
// picture.
bool IsConnected(const DragItem &item)
{
    // The key is looked up in the live tree, so the answer follows the picture shown now and not
    // the one at the time of the press. Node raises "Element not found" if the key has left the
    // tree, so Image is never handed a null node.
    mdiMain *main = mdiMain::Instance();
    if (!item.Node || !main)
        ObjectRequired();
    return ExplorerTree::Image(main->tvwExplorer()->Node(item.Node->Key)) != QLatin1String("DSN Ghost");
}

}

QMenu *PrepareContextMenu(const DragItem &item)
{
    mdiMain *main = mdiMain::Instance();
    if (!main)
        ObjectRequired();
    const Visibility menus(main->Menus());
    // Letter case matters in the comparisons below: "FI" and "fi" are different types. The
    // uppercase branches hide the entries that delete or edit a single object, the lowercase ones
    // show them.
    const QString &type = item.NodeType;
    // Below a Files or Databases folder: the file or the database.
    const QString second = item.Data.value(1);

    if (type == QLatin1String("DSN")) {
        // Both branches set all six entries, since the same menu may last have been prepared for a
        // source in the other state.
        if (IsConnected(item)) {
            menus.Show({"mnu_DSNClear", "mnu_DSNDisconnect", "mnu_DSNExpandAll", "mnu_DSNExport", "mnu_DSNImport"});
            menus.Hide({"mnu_DSNConnect"});
        } else {
            menus.Show({"mnu_DSNConnect"});
            menus.Hide({"mnu_DSNClear", "mnu_DSNDisconnect", "mnu_DSNExpandAll", "mnu_DSNExport", "mnu_DSNImport"});
        }
        return menus.Menu("mnu_DSN");
    }
    // mnu_FileAdd is not named here because no branch of this function hides it.
    if (type == QLatin1String("FI")) {
        menus.Hide({"mnu_FileDelete", "mnu_FileEdit", "mnu_FileFileToTableWizard", "mnu_FileSep1", "mnu_FileSep2",
                    "mnu_FileCopy"});
        return menus.Menu("mnu_File");
    }
    if (type == QLatin1String("fi")) {
        menus.Show({"mnu_FileDelete", "mnu_FileEdit", "mnu_FileAdd", "mnu_FileFileToTableWizard", "mnu_FileSep1",
                    "mnu_FileSep2", "mnu_FileCopy"});
        // Runs after the Show above, so that it has the last word. A system file keeps the add and
        // copy entries and both separators.
        if (IsSystemFile(second))
            menus.Hide({"mnu_FileDelete", "mnu_FileEdit", "mnu_FileFileToTableWizard"});
        return menus.Menu("mnu_File");
    }
    if (type == QLatin1String("FD")) {
        menus.Hide({"mnu_FieldDelete", "mnu_FieldEdit"});
        // Fields of a system file get no menu at all instead of a shortened one.
        return IsSystemFile(second) ? nullptr : menus.Menu("mnu_Field");
    }
    if (type == QLatin1String("fd")) {
        menus.Show({"mnu_FieldDelete", "mnu_FieldEdit", "mnu_FieldRecalculate"});
        return IsSystemFile(second) ? nullptr : menus.Menu("mnu_Field");
    }
    if (type == QLatin1String("DB")) {
        menus.Hide({"mnu_DBDelete", "mnu_DBEdit", "mnu_DBCopy", "mnu_DBSep1"});
        return menus.Menu("mnu_DB");
    }
    if (type == QLatin1String("db")) {
        menus.Show({"mnu_DBDelete", "mnu_DBEdit"});
        // Only delete and edit depend on the database; copy and its separator are shown for the
        // system database too.
        if (IsSystemDatabase(second))
            menus.Hide({"mnu_DBDelete", "mnu_DBEdit"});
        menus.Show({"mnu_DBCopy", "mnu_DBSep1"});
        return menus.Menu("mnu_DB");
    }
    if (type == QLatin1String("TA")) {
        // Shown first because an earlier call may have hidden it: after a table of the system
        // database, the same menu for an ordinary database needs mnu_TableAddNew back.
        menus.Show({"mnu_TableAddNew"});
        menus.Hide({"mnu_TableDelete", "mnu_TableEdit", "mnu_TableViewData", "mnu_TableCopy", "mnu_TableSep1"});
        if (IsSystemDatabase(second))
            menus.Hide({"mnu_TableAddNew"});
        return menus.Menu("mnu_Table");
    }
    if (type == QLatin1String("ta")) {
        menus.Show({"mnu_TableDelete", "mnu_TableEdit", "mnu_TableViewData"});
        // Viewing and copying a system table stay possible; only the entries that add, delete or
        // edit are withheld.
        if (IsSystemDatabase(second))
            menus.Hide({"mnu_TableAddNew", "mnu_TableDelete", "mnu_TableEdit"});
        else
            menus.Show({"mnu_TableAddNew"});
        menus.Show({"mnu_TableCopy", "mnu_TableSep1"});
        return menus.Menu("mnu_Table");
    }
    if (type == QLatin1String("CO")) {
        menus.Hide({"mnu_ColumnDelete", "mnu_ColumnEdit"});
        return IsSystemDatabase(second) ? nullptr : menus.Menu("mnu_Column");
    }
    if (type == QLatin1String("co")) {
        menus.Show({"mnu_ColumnDelete", "mnu_ColumnEdit"});
        return IsSystemDatabase(second) ? nullptr : menus.Menu("mnu_Column");
    }
    if (type == QLatin1String("US")) {
        menus.Hide({"mnu_UserDelete", "mnu_UserEdit"});
        return menus.Menu("mnu_User");
    }
    if (type == QLatin1String("us")) {
        menus.Show({"mnu_UserDelete", "mnu_UserEdit"});
        return menus.Menu("mnu_User");
    }
    if (type == QLatin1String("DBPRV")) {
        menus.Hide({"mnu_DBPRVDelete", "mnu_DBPRVEdit"});
        return menus.Menu("mnu_DBPRV");
    }
    if (type == QLatin1String("dbprv")) {
        menus.Show({"mnu_DBPRVDelete", "mnu_DBPRVEdit"});
        return menus.Menu("mnu_DBPRV");
    }
    // Unlike the two database privilege branches above, the table privilege branches return no
    // menu for the system database.
    if (type == QLatin1String("TBLPRV")) {
        menus.Hide({"mnu_TBLPRVDelete", "mnu_TBLPRVEdit"});
        return IsSystemDatabase(second) ? nullptr : menus.Menu("mnu_TBLPRV");
    }
    if (type == QLatin1String("tblprv")) {
        menus.Show({"mnu_TBLPRVDelete", "mnu_TBLPRVEdit"});
        return IsSystemDatabase(second) ? nullptr : menus.Menu("mnu_TBLPRV");
    }
    // An unknown or empty type ends here and opens nothing.
    return nullptr;
}

void ShowContextMenu(DragItem &item)
{
    // Cleared before the menu opens: exec blocks until the menu closes, so a command that sets the
    // flag while it runs is not wiped out afterwards.
    mdiMain::SetMenuCommandRan(false);
    if (QMenu *menu = PrepareContextMenu(item))
        menu->exec(QCursor::pos());
}

}
