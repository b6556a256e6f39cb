/*
 * Checks which items the explorer tree's context menus offer for each kind of node. A key names a
 * node by its path; Shown() opens the tree far enough to reach it, turns the node into a DragItem
 * and reads the menu that modGUI::PrepareContextMenu() hands back, without popping it up. The
 * data-driven test compares that list with a table of keys and captions, while the others look at
 * the menus before a node is clicked, at clicks that follow each other, and at the flag for a menu
 * command having run. QtTest calls init() before each test and each table row, so each starts with
 * a new window session over the one data source.
 */
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/Connections.h"
#include "shell/explorer/ContextMenu.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QMenu>

using namespace ShellTestSupport;

class tst_ContextMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyMenuAsCreated();
    void itemsPerNode_data();
    void itemsPerNode();
    void visibilityIsSetAfreshAtEachClick();
    void menuCommandRanIsCleared();

private:
    // The captions of the menu's shown items, "-" for a separator, and the
    // menu's name first; "no menu" when none pops.
    QStringList Shown(const QString &key);

    // Owns the window and its menus, so visibility set for one table row cannot leak into the
    // next.
    std::unique_ptr<MainWindowSession> session_;
};

namespace {
// A key is a chain of tag=name parts, each closed by a colon. Below the data source an upper-case
// tag is a folder carrying its parent's name (TA=SALES:), and the lower-case one an entry in it
// (ta=CUSTOMERS:). Shown() relies on the closing colon when it works out the parent.
const QString Sales = QStringLiteral("DSN=DEMO:DB=DEMO:db=SALES:");
const QString Kx = QStringLiteral("DSN=DEMO:DB=DEMO:db=KX:");
const QString Files = QStringLiteral("DSN=DEMO:FI=DEMO:");
}

void tst_ContextMenu::initTestCase() { TestFixture::AddDataSource("DEMO"); }

void tst_ContextMenu::init()
{
    ClearSettings();
    // Must follow ClearSettings(), which would wipe it, and precede the session, so that the
    // window is built with the setting in place.
    Store("Options", "SysTables", "1");
    session_ = std::make_unique<MainWindowSession>();
}

void tst_ContextMenu::cleanup()
{
    // A failed QCOMPARE returns from cleanup() at once; the old session is then replaced by the
    // next init() instead of by the reset below.
    QCOMPARE(session_->Close(), 0);
    session_.reset();
}

QStringList tst_ContextMenu::Shown(const QString &key)
{
    // A key ending in "+" asks for the node itself to be opened first.
    ExplorerTree *tree = session_->Main().tvwExplorer();
    const bool openIt = key.endsWith('+');
    const QString path = openIt ? key.chopped(1) : key;
    // Without "+" only the parent is opened, so the node is present but not itself opened. The
    // closing colon yields an empty last section, hence -3: "DSN=DEMO:FI=DEMO:" gives "DSN=DEMO"
    // and, with the colon put back, "DSN=DEMO:". A top-level key has no parent and gives just ":".
    TreeTestSupport::Open(tree, openIt ? path : path.section(':', 0, -3) + ':');
    QTreeWidgetItem *node = tree->Find(path);
    // QVERIFY cannot be used in a function that returns a value, so a missing node becomes a list
    // that matches no row and shows the key in the failure message.
    if (!node)
        return {"no node " + key};
    const DragItem item = session_->Main().NodeToDragItem(node);
    // Sets the visibility of the items for this node and returns the menu; null means the node has
    // none.
    QMenu *menu = modGUI::PrepareContextMenu(session_->Explorer(), item);
    if (!menu)
        return {"no menu"};
    QStringList shown{menu->objectName()};
    // isVisible() is the action's own flag, so it can be read although the menu is never on
    // screen.
    for (QAction *action : menu->actions())
        if (action->isVisible())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return shown;
}

void tst_ContextMenu::everyMenuAsCreated()
{
    ObjectMenus &menus = session_->Main().Menus();
    // The order of the names counts too, since the lists are compared element by element.
    QCOMPARE(menus.MenuNames(), QStringList({"mnu_DSN", "mnu_File", "mnu_Field", "mnu_DB", "mnu_Table", "mnu_Column",
                                             "mnu_User", "mnu_DBPRV", "mnu_TBLPRV"}));
    int items = 0;
    for (const QString &name : menus.MenuNames()) {
        for (QAction *action : menus.Menu(name)->actions()) {
            // Counts separators and hidden items as well, so the total below changes with anything
            // added to a menu.
            ++items;
            QVERIFY(action->objectName().startsWith(name));
            const bool printing = action->objectName().startsWith("mnu_FilePrint");
            // Before any node is clicked everything is visible except the printing items.
            QCOMPARE(action->isVisible(), !printing);
            // An item shows enabled exactly when it has its command.
            if (!action->isSeparator())
                QVERIFY2(action->isEnabled() == menus.HasCommand(action->objectName()),
                         qPrintable(action->objectName()));
        }
    }
    QCOMPARE(items, 48);
    QCOMPARE(menus.Item("mnu_FieldRecalculate")->text(), "Recalulate &Offsets");
    QCOMPARE(menus.Item("mnu_TBLPRVAddNew")->text(), "&Add New User Priveleges");

    // An item that is given its command is enabled and runs it.
    int ran = 0;
    // The lambda holds a reference to the local counter, so the item must not be triggered once
    // this test has returned.
    menus.SetCommand("mnu_UserAddNew", [&] { ++ran; });
    QVERIFY(menus.Item("mnu_UserAddNew")->isEnabled());
    menus.Item("mnu_UserAddNew")->trigger();
    QCOMPARE(ran, 1);
}

// Each row is a key for Shown() and the exact list expected back: menu name, then captions in menu
// order with their ampersands. A row on a system object sits near its ordinary counterpart, so the
// difference between the two lists is what the system object loses.
void tst_ContextMenu::itemsPerNode_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("items");
    const QString customers = Sales + "TA=SALES:ta=CUSTOMERS:";
    const QString kxUser = Kx + "TA=KX:ta=KX_USER:";
    // No "+", so the data source is left unopened and Connect is the one item offered.
    QTest::newRow("data source, not connected") << "DSN=DEMO:" << QStringList{"mnu_DSN", "&Connect"};
    // The "+" opens the data source itself, which connects it; Connect then gives way to
    // Disconnect and the catalog items.
    QTest::newRow("data source, connected") << "DSN=DEMO:+"
                                            << QStringList{"mnu_DSN", "E&xpand All", "&Import Catalog",
                                                           "&Export Catalog", "C&lear Catalog", "&Disconnect"};
    // Separators at the end of a list, or side by side as for a system file, are expected here:
    // QMenu may collapse them when drawing, but their visible flag stays set.
    QTest::newRow("Files folder") << Files << QStringList{"mnu_File", "E&xpand All", "&Add New File", "-"};
    QTest::newRow("a file") << Files + "fi=CUSTOMER:"
                            << QStringList{"mnu_File", "E&xpand All", "&Add New File", "&Edit File", "-", "&Copy", "-",
                                           "&Delete File", "File to Table &Wizard", "-"};
    // Compared with an ordinary file, Edit, Delete and the wizard drop out while Copy stays.
    QTest::newRow("a system file") << Files + "fi=FIELD:"
                                   << QStringList{"mnu_File", "E&xpand All", "&Add New File", "-", "&Copy", "-", "-"};
    QTest::newRow("KEY is an ordinary file")
        << Files + "fi=KEY:"
        << QStringList{"mnu_File", "E&xpand All", "&Add New File", "&Edit File", "-", "&Copy", "-", "&Delete File",
                       "File to Table &Wizard", "-"};
    QTest::newRow("Fields folder") << Files + "fi=CUSTOMER:FD=CUSTOMER:"
                                   << QStringList{"mnu_Field", "&Add New Field", "Recalulate &Offsets",
                                                  "&Reorder Fields"};
    QTest::newRow("a field") << Files + "fi=CUSTOMER:FD=CUSTOMER:fd=CITY:"
                             << QStringList{"mnu_Field", "&Add New Field", "&Edit Field", "&Delete Field",
                                            "Recalulate &Offsets", "&Reorder Fields"};
    // The file itself still has a menu, but nothing below it does.
    QTest::newRow("Fields folder of a system file") << Files + "fi=FIELD:FD=FIELD:" << QStringList{"no menu"};
    QTest::newRow("a field of a system file") << Files + "fi=FIELD:FD=FIELD:fd=OFFSET:" << QStringList{"no menu"};
    QTest::newRow("Databases folder") << "DSN=DEMO:DB=DEMO:"
                                      << QStringList{"mnu_DB", "E&xpand All", "&Add New Database"};
    QTest::newRow("a database") << Sales
                                << QStringList{"mnu_DB", "E&xpand All", "&Add New Database", "&Edit Database",
                                               "&Delete Database", "-", "&Copy"};
    QTest::newRow("the system database")
        << Kx << QStringList{"mnu_DB", "E&xpand All", "&Add New Database", "-", "&Copy"};
    QTest::newRow("Tables folder") << Sales + "TA=SALES:" << QStringList{"mnu_Table", "E&xpand All", "&Add New Table"};
    // Adding a table is withheld here, whereas the system database's own node still offers Add New
    // Database, which does not alter it.
    QTest::newRow("Tables folder of the system database") << Kx + "TA=KX:" << QStringList{"mnu_Table", "E&xpand All"};
    QTest::newRow("a table") << customers
                             << QStringList{"mnu_Table", "E&xpand All", "&Add New Table", "&Edit Table",
                                            "&Delete Table", "&View Data", "-", "&Copy"};
    // Viewing and copying remain; adding, editing and deleting go.
    QTest::newRow("a table of the system database")
        << kxUser << QStringList{"mnu_Table", "E&xpand All", "&View Data", "-", "&Copy"};
    QTest::newRow("Columns folder") << customers + "CO=CUSTOMERS:"
                                    << QStringList{"mnu_Column", "&Add New Column", "&Reorder Columns"};
    QTest::newRow("a column") << customers + "CO=CUSTOMERS:co=CITY:"
                              << QStringList{"mnu_Column", "&Add New Column", "&Edit Column", "&Delete Column",
                                             "&Reorder Columns"};
    QTest::newRow("Columns folder in the system database") << kxUser + "CO=KX_USER:" << QStringList{"no menu"};
    QTest::newRow("a column in the system database") << kxUser + "CO=KX_USER:co=REMARKS:" << QStringList{"no menu"};
    QTest::newRow("Special Columns folder") << customers + "SCO=CUSTOMERS:" << QStringList{"no menu"};
    QTest::newRow("Users folder") << "DSN=DEMO:US=DEMO:" << QStringList{"mnu_User", "&Add New User"};
    QTest::newRow("a user") << "DSN=DEMO:US=DEMO:us=CLERK:"
                            << QStringList{"mnu_User", "&Add New User", "&Edit User", "&Delete User"};
    // ADMIN gets the same items as any other user, so the menu makes no exception for it.
    QTest::newRow("the user ADMIN") << "DSN=DEMO:US=DEMO:us=ADMIN:"
                                    << QStringList{"mnu_User", "&Add New User", "&Edit User", "&Delete User"};
    QTest::newRow("Database Privileges folder") << Sales + "DBPRV=SALES:"
                                                << QStringList{"mnu_DBPRV", "&Add New User Privileges"};
    QTest::newRow("a database privilege")
        << Sales + "DBPRV=SALES:dbprv=CLERK:"
        << QStringList{"mnu_DBPRV", "&Add New User Privileges", "&Edit User's Privileges",
                       "&Delete User's Privileges"};
    // Privileges on the system database keep the full menu, unlike those on its tables, whose
    // folder has no menu at all.
    QTest::newRow("a privilege on the system database")
        << Kx + "DBPRV=KX:dbprv=ADMIN:"
        << QStringList{"mnu_DBPRV", "&Add New User Privileges", "&Edit User's Privileges",
                       "&Delete User's Privileges"};
    QTest::newRow("Table Privileges folder") << customers + "TBLPRV=CUSTOMERS:"
                                             << QStringList{"mnu_TBLPRV", "&Add New User Priveleges"};
    QTest::newRow("a table privilege")
        << customers + "TBLPRV=CUSTOMERS:tblprv=CLERK:"
        << QStringList{"mnu_TBLPRV", "&Add New User Priveleges", "&Edit User's Privileges",
                       "&Delete User's Privileges"};
    QTest::newRow("Table Privileges folder in the system database")
        << kxUser + "TBLPRV=KX_USER:" << QStringList{"no menu"};
}

void tst_ContextMenu::itemsPerNode()
{
    QFETCH(QString, key);
    QFETCH(QStringList, items);
    QCOMPARE(Shown(key), items);
}

// Uses one session throughout, so the same menus serve several clicks. The system table hides Add
// New Table and the ordinary table must bring it back; then the system file shows Copy with its
// separators, and the Files folder must hide them again. A menu that only ever hid items, or only
// ever showed them, would fail one of the two.
void tst_ContextMenu::visibilityIsSetAfreshAtEachClick()
{
    QCOMPARE(Shown(Kx + "TA=KX:ta=KX_USER:"), QStringList({"mnu_Table", "E&xpand All", "&View Data", "-", "&Copy"}));
    QVERIFY(Shown(Sales + "TA=SALES:ta=ORDERS:").contains("&Add New Table"));
    // A folder of a system file and a field of an ordinary one.
    QCOMPARE(Shown(Files + "fi=FIELD:"), QStringList({"mnu_File", "E&xpand All", "&Add New File", "-", "&Copy", "-", "-"}));
    QCOMPARE(Shown(Files), QStringList({"mnu_File", "E&xpand All", "&Add New File", "-"}));
}

void tst_ContextMenu::menuCommandRanIsCleared()
{
    // A node without a menu pops nothing, and the flag is cleared all the same.
    session_->Explorer().SetMenuCommandRan(true);
    // The table is opened first because its Special Columns folder, a node without a menu, has to
    // be in the tree before Find() can return it.
    ExplorerTree *tree = session_->Main().tvwExplorer();
    QTreeWidgetItem *node = TreeTestSupport::Open(tree, "DSN=DEMO:DB=DEMO:db=SALES:TA=SALES:ta=ORDERS:");
    DragItem item = session_->Main().NodeToDragItem(tree->Find("DSN=DEMO:DB=DEMO:db=SALES:TA=SALES:ta=ORDERS:SCO=ORDERS:"));
    QVERIFY(node);
    modGUI::ShowContextMenu(session_->Explorer(), item);
    QVERIFY(!session_->Explorer().MenuCommandRan());

    // A current item whose node has gone is a failure for the caller.
    DragItem gone = session_->Main().NodeToDragItem(tree->Find("DSN=DEMO:"));
    Nodes().Remove(QStringLiteral("DSN=DEMO:"));
    // Any exception derived from std::exception passes. A null return would not do, as that
    // already means a node without a menu.
    QVERIFY_THROWS_EXCEPTION(std::exception, modGUI::PrepareContextMenu(session_->Explorer(), gone));
}

KX_TEST_MAIN(tst_ContextMenu)
#include "tst_ContextMenu.moc"
