/*
 * Drives the explorer tree of a real main window over small test catalogs and checks the nodes,
 * option effects, errors and prompts that come of it. The data sources are made once and shared by
 * all tests, while settings are cleared and a new window is built for each one. A test opens a
 * node by its key, a path of type=name parts, and compares the children as "text|image|flags"
 * strings. Catalog rows changed through a second connection are put back before the results are
 * checked. Answers to expected prompts and errors are queued before the step that raises them.
 */
#include "DirectCatalog.h"
#include "PaintCounter.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/Connections.h"
#include "core/errors/CallStack.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/commands/ObjectCommands.h"
#include "shell/kit/Pane.h"
#include "shell/panes/frmDSN.h"
#include "shell/window/mdiMain.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

using namespace ShellTestSupport;
using namespace TreeTestSupport;

class tst_TreeExpansion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void demoConnectsOnFirstExpand();
    void everyLevelOpens_data();
    void everyLevelOpens();
    void keysOfEveryLevel_data();
    void keysOfEveryLevel();
    void systemObjects_data();
    void systemObjects();
    void fieldOrder_data();
    void fieldOrder();
    void optionThatIsNoNumberIsReported();
    void collapseLeavesOnePlaceholderAndReadsAgain();
    void failedConnectLeavesTheNodeCollapsed();
    void folderWhoseDataSourceCannotConnectEndsQuietly();
    void emptyFolderAndLeavesGetNoChildren();
    void namesDifferingOnlyInCaseAreSkipped();
    void deepNodesAreScrolledToNotCutOff();
    void expandAllOfManyNodesPaintsTheStatusAtAPersonsPace();

private:
    // Valid only between init() and cleanup(), because session_ is null outside them.
    ExplorerTree *tree() const { return session_->Main().tvwExplorer(); }
    // The member hides the helper of the same name, so the call has to be qualified to reach the
    // one that takes the tree.
    QTreeWidgetItem *Open(const QString &key) { return TreeTestSupport::Open(tree(), key); }
    void CheckTreeIsUsable() const;

    // Both paths are set once in initTestCase() and outlive the sessions. They let a test change
    // or break a catalog file behind the window's back.
    QString demoPath_;
    QString fragilePath_;
    std::unique_ptr<MainWindowSession> session_;
};

namespace {
// A key grows by one "type=name:" part per level. Here data source DEMO is followed by its folder
// DB, which repeats the name DEMO, and then by the database db=SALES. Customers is built from
// Sales, so Sales must stay defined first.
const QString Sales = QStringLiteral("DSN=DEMO:DB=DEMO:db=SALES:");
const QString Customers = Sales + QStringLiteral("TA=SALES:ta=CUSTOMERS:");

// A catalog file that can no longer be opened: its path is a folder.
void MakeUnopenable(const QString &path)
{
    // The file has to go first, since mkpath() cannot make a folder where a file of that name
    // stands.
    QFile::remove(path);
    QDir().mkpath(path);
}
}

void tst_TreeExpansion::initTestCase()
{
    demoPath_ = TestFixture::AddDataSource("DEMO");
    TestFixture::AddDataSource("SPARE", TestFixture::Catalog::Fresh);
    MakeUnopenable(TestFixture::AddDataSource("GONE", TestFixture::Catalog::Empty));
    // Starts out as a working catalog. Its path is kept because one test breaks it only after the
    // tree has read from it.
    fragilePath_ = TestFixture::AddDataSource("FRAGILE");
}

void tst_TreeExpansion::init()
{
    // Options stored by the test before, such as SysTables or FieldOrder, must be gone before the
    // new window is built and nodes are opened.
    ClearSettings();
    session_ = std::make_unique<MainWindowSession>();
}

void tst_TreeExpansion::cleanup()
{
    // Both checks need the living session, so it is destroyed last.
    QCOMPARE(session_->Close(), 0);
    QCOMPARE(session_->prompt.Unanswered(), 0);
    session_.reset();
}

// Shared closing check, for use after failures as well as successes: nothing that is switched off
// or pushed while a node is filled may stay that way. A failing QVERIFY returns from this helper
// only, so the calling test goes on but is still marked as failed.
void tst_TreeExpansion::CheckTreeIsUsable() const
{
    QVERIFY(tree()->isEnabled());
    QVERIFY(tree()->updatesEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(CallStack::Instance().Depth(), 0);
}

void tst_TreeExpansion::demoConnectsOnFirstExpand()
{
    QTreeWidgetItem *demo = tree()->Node("DSN=DEMO:");
    // Shows that listing the data sources does not connect to them, so the connection found below
    // must come from the expansion.
    QVERIFY(!Connections().Exists("DEMO"));
    tree()->SetExpanded(demo, true);

    QVERIFY(Connections().Exists("DEMO"));
    QVERIFY(!Connections().Exists("SPARE"));
    QCOMPARE(ExplorerTree::Image(demo), "Datasource");
    QCOMPARE(ExplorerTree::SelectedImage(demo), "Datasource");
    QVERIFY(demo->isExpanded());
    QCOMPARE(tree()->SelectedItem(), demo);
    // In these strings "+" stands on nodes that can be opened further. It is missing on leaves
    // such as a single field.
    QCOMPARE(Children(tree(), demo), QStringList({"Files|Files|+", "Databases|DBs|+", "Users|Users|+"}));
    QCOMPARE(session_->Main().ActivePane()->objectName(), "frmDSN");
    QCOMPARE(static_cast<frmDSN *>(session_->Main().ActivePane())->lblTitle(0)->text(),
             "DEMO (Connected) - Datasource Properties");

    // The other data source stays as it was listed.
    QTreeWidgetItem *spare = tree()->Node("DSN=SPARE:");
    QCOMPARE(ExplorerTree::Image(spare), "DSN Ghost");
    QCOMPARE(spare->childCount(), 1);
    QVERIFY(IsPlaceholder(spare->child(0)));

    // Expanding again rebuilds the folders on the open connection.
    const QString filesKey = ExplorerTree::Key(demo->child(0)->child(0));
    tree()->SetExpanded(demo, true);
    QCOMPARE(Children(tree(), demo), QStringList({"Files|Files|+", "Databases|DBs|+", "Users|Users|+"}));
    // The texts are the same before and after, so only the changed key of the item below Files
    // shows that the folders were built anew. The old key is kept as a string because the old
    // items do not outlast the rebuild.
    QVERIFY(ExplorerTree::Key(demo->child(0)->child(0)) != filesKey);
    QCOMPARE(Connections().Count(), 1);
    CheckTreeIsUsable();
}

void tst_TreeExpansion::everyLevelOpens_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("children");
    const QString files = "DSN=DEMO:FI=DEMO:";
    QTest::newRow("Files") << files
                           << QStringList{"CUSTOMER|File|+", "KEY|File|+", "O'BRIEN_LOG|File|+", "ORDERS|File|+"};
    QTest::newRow("a file") << files + "fi=CUSTOMER:" << QStringList{"Fields|Fields|+"};
    // Sorted by name because no FieldOrder is stored, so CITY comes before CUST_NO. The columns of
    // the table CUSTOMERS further down keep their catalog order and start with CUST_NO.
    QTest::newRow("Fields") << files + "fi=CUSTOMER:FD=CUSTOMER:"
                            << QStringList{"CITY|Field", "CREDIT|Field", "CUST_NAME|Field", "CUST_NO|Field",
                                           "OPENED|Field"};
    // An apostrophe ends an SQL string literal unless it is escaped, so such names are tried as a
    // file, a database, a table and a user.
    QTest::newRow("Fields of a file with an apostrophe")
        << files + "fi=O'BRIEN_LOG:FD=O'BRIEN_LOG:" << QStringList{"LOGGED_AT|Field", "MESSAGE|Field"};
    // An empty list expects a leaf: the node is found and opened but gets no children, and the
    // loop over the children does nothing.
    QTest::newRow("a field") << files + "fi=CUSTOMER:FD=CUSTOMER:fd=CITY:" << QStringList{};
    QTest::newRow("Databases") << "DSN=DEMO:DB=DEMO:" << QStringList{"MÜNCHEN|DB|+", "O'HARA|DB|+", "SALES|DB|+"};
    QTest::newRow("a database") << Sales << QStringList{"Tables|Tables|+", "Database Privileges|Padlock|+"};
    QTest::newRow("Tables") << Sales + "TA=SALES:" << QStringList{"CUSTOMERS|Table|+", "ORDERS|Table|+"};
    QTest::newRow("a table") << Customers
                             << QStringList{"Columns|Columns|+", "Special Columns|Special Columns",
                                            "Table Privileges|Padlock|+"};
    QTest::newRow("Columns: ordinary ones in column order")
        << Customers + "CO=CUSTOMERS:"
        << QStringList{"CUST_NO|Column", "CUST_NAME|Column", "CITY|Column", "OPENED|Column", "CREDIT|Column"};
    QTest::newRow("Special Columns") << Customers + "SCO=CUSTOMERS:" << QStringList{};
    QTest::newRow("a column") << Customers + "CO=CUSTOMERS:co=CITY:" << QStringList{};
    QTest::newRow("Table Privileges") << Customers + "TBLPRV=CUSTOMERS:" << QStringList{"CLERK|User"};
    QTest::newRow("Database Privileges")
        << Sales + "DBPRV=SALES:" << QStringList{"ADMIN|User|bold", "CLERK|User", "D'ARCY|User"};
    QTest::newRow("Users") << "DSN=DEMO:US=DEMO:"
                           << QStringList{"ADMIN|User|bold", "CLERK|User", "D'ARCY|User", "JÖRG|User"};
    QTest::newRow("a user") << "DSN=DEMO:US=DEMO:us=CLERK:" << QStringList{};
    const QString ohara = "DSN=DEMO:DB=DEMO:db=O'HARA:";
    QTest::newRow("Tables of a database with an apostrophe") << ohara + "TA=O'HARA:"
                                                             << QStringList{"O'BRIEN'S LOG|Table|+"};
    QTest::newRow("Columns of a table with apostrophes")
        << ohara + "TA=O'HARA:ta=O'BRIEN'S LOG:CO=O'BRIEN'S LOG:" << QStringList{"LOGGED_AT|Column", "MESSAGE|Column"};
    QTest::newRow("Database Privileges with an apostrophe") << ohara + "DBPRV=O'HARA:" << QStringList{"D'ARCY|User"};
    QTest::newRow("Columns with letters outside ASCII")
        << "DSN=DEMO:DB=DEMO:db=MÜNCHEN:TA=MÜNCHEN:ta=KUNDEN:CO=KUNDEN:"
        << QStringList{"KUNDENNUMMER|Column", "STRAßE|Column"};
}

void tst_TreeExpansion::everyLevelOpens()
{
    QFETCH(QString, key);
    QFETCH(QStringList, children);
    QTreeWidgetItem *node = Open(key);
    QVERIFY(node);
    QCOMPARE(Children(tree(), node), children);
    // The parent's entry is needed because a child's key and, for folders, its name are derived
    // from it.
    const auto parent = Nodes().Item(node);
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem *child = node->child(i);
        const auto entry = Nodes().Item(child);
        // Stops the test here if the item has no entry, as the lines below dereference it.
        QVERIFY(entry);
        // A folder carries the name above it; an object its own name.
        const QString data = entry->NodeType().at(0).isUpper() ? parent->NodeData() : child->text(0);
        QCOMPARE(entry->NodeData(), data);
        // Traced for SALES: its child "Tables" has type TA, which starts with a capital, so it
        // takes the parent's name and the key ends in "db=SALES:TA=SALES:". Below that, CUSTOMERS
        // has type ta, takes its own text and adds "ta=CUSTOMERS:".
        QCOMPARE(entry->Key, parent->Key + entry->NodeType() + "=" + data + ":");
        QCOMPARE(ExplorerTree::SelectedImage(child), ExplorerTree::Image(child));
        // Opening a node fills one level only; the children start out closed.
        QVERIFY(!child->isExpanded());
    }
    CheckTreeIsUsable();
}

// Type and name are expected to come from the last part of the key alone:
// "...FD=ORDERS:fd=AMOUNT:" gives "fd" and "AMOUNT". Case matters in the type, as FD is the folder
// and fd an entry in it.
void tst_TreeExpansion::keysOfEveryLevel_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("data");
    QTest::newRow("DSN") << "DSN=DEMO:" << "DSN" << "DEMO";
    QTest::newRow("FI") << "DSN=DEMO:FI=DEMO:" << "FI" << "DEMO";
    QTest::newRow("fi") << "DSN=DEMO:FI=DEMO:fi=ORDERS:" << "fi" << "ORDERS";
    QTest::newRow("FD") << "DSN=DEMO:FI=DEMO:fi=ORDERS:FD=ORDERS:" << "FD" << "ORDERS";
    QTest::newRow("fd") << "DSN=DEMO:FI=DEMO:fi=ORDERS:FD=ORDERS:fd=AMOUNT:" << "fd" << "AMOUNT";
    QTest::newRow("DB") << "DSN=DEMO:DB=DEMO:" << "DB" << "DEMO";
    QTest::newRow("db") << "DSN=DEMO:DB=DEMO:db=SALES:" << "db" << "SALES";
    QTest::newRow("TA") << "DSN=DEMO:DB=DEMO:db=SALES:TA=SALES:" << "TA" << "SALES";
    QTest::newRow("ta") << "DSN=DEMO:DB=DEMO:db=SALES:TA=SALES:ta=ORDERS:" << "ta" << "ORDERS";
    QTest::newRow("CO") << "DSN=DEMO:DB=DEMO:db=SALES:TA=SALES:ta=ORDERS:CO=ORDERS:" << "CO" << "ORDERS";
    QTest::newRow("co") << "DSN=DEMO:DB=DEMO:db=SALES:TA=SALES:ta=ORDERS:CO=ORDERS:co=AMOUNT:" << "co" << "AMOUNT";
    QTest::newRow("SCO") << "DSN=DEMO:DB=DEMO:db=SALES:TA=SALES:ta=ORDERS:SCO=ORDERS:" << "SCO" << "ORDERS";
    QTest::newRow("TBLPRV") << "DSN=DEMO:DB=DEMO:db=SALES:TA=SALES:ta=ORDERS:TBLPRV=ORDERS:" << "TBLPRV" << "ORDERS";
    QTest::newRow("tblprv") << "DSN=DEMO:DB=DEMO:db=SALES:TA=SALES:ta=ORDERS:TBLPRV=ORDERS:tblprv=CLERK:" << "tblprv"
                            << "CLERK";
    QTest::newRow("DBPRV") << "DSN=DEMO:DB=DEMO:db=SALES:DBPRV=SALES:" << "DBPRV" << "SALES";
    QTest::newRow("dbprv") << "DSN=DEMO:DB=DEMO:db=SALES:DBPRV=SALES:dbprv=CLERK:" << "dbprv" << "CLERK";
    QTest::newRow("US") << "DSN=DEMO:US=DEMO:" << "US" << "DEMO";
    QTest::newRow("us") << "DSN=DEMO:US=DEMO:us=JÖRG:" << "us" << "JÖRG";
}

void tst_TreeExpansion::keysOfEveryLevel()
{
    QFETCH(QString, key);
    QFETCH(QString, type);
    QFETCH(QString, data);
    QVERIFY(Open(key));
    // Looks the entry up by key, where everyLevelOpens() goes by item. The last check closes the
    // circle from key to item and back to the same key.
    const auto entry = Nodes().Item(key);
    QVERIFY(entry);
    QCOMPARE(entry->Key, key);
    QCOMPARE(entry->NodeType(), type);
    QCOMPARE(entry->NodeData(), data);
    QCOMPARE(ExplorerTree::Key(tree()->Node(key)), key);
}

void tst_TreeExpansion::systemObjects_data()
{
    QTest::addColumn<QString>("sysTables");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("children");
    const QString files = "DSN=SPARE:FI=SPARE:";
    const QString kx = "DSN=SPARE:DB=SPARE:db=KX:";
    // "driver" is the renamed DRIVER, which systemObjects() writes in small letters before opening
    // the node. It then counts as an ordinary file, so it is shown without grey even when system
    // objects are hidden. It sorts after the capitals, as "d" has a higher character code than
    // "U".
    QTest::newRow("hidden files") << "0" << files << QStringList{"KEY|File|+", "driver|File|+"};
    QTest::newRow("hidden database") << "0" << "DSN=SPARE:DB=SPARE:" << QStringList{};
    QTest::newRow("greyed files") << "1" << files
                                  << QStringList{"CNTRL|File|grey|+", "COLUMN|File|grey|+", "DB|File|grey|+",
                                                 "DBPRV|File|grey|+", "FIELD|File|grey|+", "FILE|File|grey|+",
                                                 "KEY|File|+", "LOCDT|File|grey|+", "SQLDT|File|grey|+",
                                                 "TABLE|File|grey|+", "TBLPRV|File|grey|+", "USER|File|grey|+",
                                                 "driver|File|+"};
    QTest::newRow("below a system file") << "1" << files + "fi=USER:" << QStringList{"Fields|Fields|grey|+"};
    QTest::newRow("fields of a system file")
        << "1" << files + "fi=USER:FD=USER:"
        << QStringList{"REMARKS|Field|grey", "USER_NAME|Field|grey", "USER_PASSWORD|Field|grey"};
    QTest::newRow("greyed database") << "1" << "DSN=SPARE:DB=SPARE:" << QStringList{"KX|DB|grey|+"};
    // Grey is not simply handed down. Below the system database Tables is grey but Database
    // Privileges is not, while below a system table all three folders are grey.
    QTest::newRow("below the system database")
        << "1" << kx << QStringList{"Tables|Tables|grey|+", "Database Privileges|Padlock|+"};
    QTest::newRow("a system table")
        << "1" << kx + "TA=KX:ta=KX_USER:"
        << QStringList{"Columns|Columns|grey|+", "Special Columns|Special Columns|grey",
                       "Table Privileges|Padlock|grey|+"};
    QTest::newRow("columns of a system table")
        << "1" << kx + "TA=KX:ta=KX_USER:CO=KX_USER:"
        << QStringList{"USER_NAME|Column|grey", "USER_PASSWORD|Column|grey", "REMARKS|Column|grey"};
    QTest::newRow("privileges on the system database") << "1" << kx + "DBPRV=KX:" << QStringList{"ADMIN|User|bold"};
    QTest::newRow("privileges on a system table")
        << "1" << kx + "TA=KX:ta=KX_USER:TBLPRV=KX_USER:" << QStringList{"ADMIN|User|grey|bold"};
    // Bold goes by the exact name: ADMIN is bold in the row above, "Admin" is not.
    QTest::newRow("a name like ADMIN's") << "1" << kx + "TA=KX:ta=KX_TABLE:TBLPRV=KX_TABLE:"
                                         << QStringList{"Admin|User|grey"};
}

void tst_TreeExpansion::systemObjects()
{
    QFETCH(QString, sysTables);
    QFETCH(QString, key);
    QFETCH(QStringList, children);
    const QString spare = QDir(TestFixture::Folder()).filePath("SPARE.db");
    DirectCatalog direct(spare);
    // A system file's name in small letters is an ordinary file's.
    direct.Exec("UPDATE KX_FILE SET FILE_NAME = 'driver' WHERE FILE_NAME = 'DRIVER'");
    direct.Exec("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('KX', 'KX_USER', 'ADMIN')");
    direct.Exec("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('KX', 'KX_TABLE', 'Admin')");
    // Stored before the node is opened, because the option takes effect while the levels are being
    // filled.
    Store("Options", "SysTables", sysTables);
    QTreeWidgetItem *node = Open(key);
    // The catalog is put back right after the tree has read it and before the first check. A
    // failing check leaves the function at once, and the changed rows would then spoil the data
    // rows that follow.
    direct.Exec("UPDATE KX_FILE SET FILE_NAME = 'DRIVER' WHERE FILE_NAME = 'driver'");
    direct.Exec("DELETE FROM KX_TBLPRV WHERE DATABASE_NAME = 'KX'");
    QVERIFY(node);
    QCOMPARE(Children(tree(), node), children);
    QCOMPARE(session_->responder.Errors().size(), 0);
}

void tst_TreeExpansion::fieldOrder_data()
{
    QTest::addColumn<QString>("fieldOrder");
    QTest::addColumn<QStringList>("fields");
    // The two orders differ from the first entry on, CITY against CUST_NO, so sorting the wrong
    // way cannot pass unnoticed.
    const QStringList byName{"CITY|Field", "CREDIT|Field", "CUST_NAME|Field", "CUST_NO|Field", "OPENED|Field"};
    const QStringList byOffset{"CUST_NO|Field", "CUST_NAME|Field", "CITY|Field", "OPENED|Field", "CREDIT|Field"};
    // A null string means that nothing is stored at all, which must give the same order as "0".
    QTest::newRow("never set") << QString() << byName;
    QTest::newRow("0 by name") << "0" << byName;
    QTest::newRow("1 by offset") << "1" << byOffset;
    // Only 0 sorts by name; a negative number counts as "by offset" just like 1.
    QTest::newRow("any other number by offset") << "-2" << byOffset;
}

void tst_TreeExpansion::fieldOrder()
{
    QFETCH(QString, fieldOrder);
    QFETCH(QStringList, fields);
    if (!fieldOrder.isEmpty())
        Store("Options", "FieldOrder", fieldOrder);
    QTreeWidgetItem *node = Open("DSN=DEMO:FI=DEMO:fi=CUSTOMER:FD=CUSTOMER:");
    QVERIFY(node);
    QCOMPARE(Children(tree(), node), fields);
}

void tst_TreeExpansion::optionThatIsNoNumberIsReported()
{
    Store("Options", "SysTables", "yes");
    QTreeWidgetItem *files = Open("DSN=DEMO:FI=DEMO:");
    QVERIFY(files);
    // The node is still found, but filling it failed: one error is reported, and the folder ends
    // up with no children, not even a placeholder.
    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors().first().routine, "mdiMain.tvwExplorer_Expand");
    QCOMPARE(session_->responder.Errors().first().additional, "None");
    QCOMPARE(session_->responder.Errors().first().number, 13L);
    // Empties the list of errors so that the count after the retry starts from zero.
    session_->responder.Reset();
    QCOMPARE(files->childCount(), 0);
    CheckTreeIsUsable();

    // Retry runs the failing step again, with the option mended meanwhile.
    session_->responder.Answer(4, [] { Store("Options", "SysTables", "0"); });
    // The function queued above runs only when the error is reported, after this bad value has
    // been met. It stores "0", so the repeated step succeeds: one error in all, and the four files
    // are listed.
    Store("Options", "SysTables", "yes");
    tree()->SetExpanded(files, true);
    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(files->childCount(), 4);
    CheckTreeIsUsable();
}

void tst_TreeExpansion::collapseLeavesOnePlaceholderAndReadsAgain()
{
    QTreeWidgetItem *databases = Open(Sales + "TA=SALES:ta=ORDERS:CO=ORDERS:");
    QVERIFY(databases);
    // The deep node was opened only to fill the levels below; from here on the variable holds the
    // Databases folder, which is the node to collapse.
    databases = tree()->Node("DSN=DEMO:DB=DEMO:");
    const int before = Nodes().Count();
    tree()->SetExpanded(databases, false);

    QVERIFY(!databases->isExpanded());
    QCOMPARE(databases->childCount(), 1);
    QVERIFY(IsPlaceholder(databases->child(0)));
    // Collapsing must drop the entries of the whole branch, from the direct child down to a column
    // four levels further. Entries left behind would clash with the same keys when the branch is
    // read again.
    QVERIFY(!Nodes().Item(Sales));
    QVERIFY(!Nodes().Item(Sales + "TA=SALES:ta=ORDERS:CO=ORDERS:co=AMOUNT:"));
    QVERIFY(Nodes().Count() < before);
    CheckTreeIsUsable();

    // The next expansion reads the catalog again.
    DirectCatalog direct(demoPath_);
    // Added while the folder is collapsed, so ARCHIVE can appear only if the expansion really
    // queries the catalog.
    direct.Exec("INSERT INTO KX_DB (DATABASE_NAME) VALUES ('ARCHIVE')");
    tree()->SetExpanded(databases, true);
    // Taken out before the comparison, so that a failure there does not leave the row to later
    // tests. The tree keeps showing what it has read.
    direct.Exec("DELETE FROM KX_DB WHERE DATABASE_NAME = 'ARCHIVE'");
    QCOMPARE(Children(tree(), databases),
             QStringList({"ARCHIVE|DB|+", "MÜNCHEN|DB|+", "O'HARA|DB|+", "SALES|DB|+"}));
}

void tst_TreeExpansion::failedConnectLeavesTheNodeCollapsed()
{
    QTreeWidgetItem *gone = tree()->Node("DSN=GONE:");
    // The answer must be queued first, as the prompt comes up within SetExpanded().
    session_->prompt.Answer(1);
    tree()->SetExpanded(gone, true);

    QCOMPARE(session_->prompt.Questions().size(), 1);
    QVERIFY(session_->prompt.Questions().first().text.startsWith("Failed to connect for the following reason:"));
    QCOMPARE(session_->responder.Errors().size(), 0);
    QVERIFY(!gone->isExpanded());
    // The number of placeholders is left open. What matters is that at least one remains, so the
    // node can still be expanded, and that no real child was added.
    QVERIFY(gone->childCount() >= 1);
    for (int i = 0; i < gone->childCount(); ++i)
        QVERIFY(IsPlaceholder(gone->child(i)));
    QCOMPARE(ExplorerTree::Image(gone), "DSN Ghost");
    QVERIFY(!Connections().Exists("GONE"));
    QCOMPARE(session_->Main().ActivePane()->objectName(), "frmDSN");
    QCOMPARE(static_cast<frmDSN *>(session_->Main().ActivePane())->lblTitle(0)->text(),
             "GONE (Unconnected) - Datasource Properties");
    CheckTreeIsUsable();

    // The next expansion tries again.
    session_->prompt.Answer(1);
    tree()->SetExpanded(gone, true);
    // The questions add up over the session: one from the first attempt and one from this one.
    QCOMPARE(session_->prompt.Questions().size(), 2);
    QVERIFY(!gone->isExpanded());
}

void tst_TreeExpansion::folderWhoseDataSourceCannotConnectEndsQuietly()
{
    QTreeWidgetItem *files = Open("DSN=FRAGILE:FI=FRAGILE:");
    QVERIFY(files);
    QCOMPARE(files->childCount(), 4);
    // Without this the folder would be read again over the connection that is already open. Now
    // the next expansion has to connect anew and meets the broken path.
    Connections().Remove("FRAGILE");
    // This is not undone, so FRAGILE is of no use to any other test afterwards.
    MakeUnopenable(fragilePath_);
    session_->prompt.Answer(1);
    tree()->SetExpanded(files, true);
    QCOMPARE(session_->prompt.Questions().size(), 1);
    QCOMPARE(session_->responder.Errors().size(), 0);
    // Unlike a data source that fails to connect, the folder keeps no placeholder and ends up
    // empty.
    QCOMPARE(files->childCount(), 0);
    CheckTreeIsUsable();
}

void tst_TreeExpansion::emptyFolderAndLeavesGetNoChildren()
{
    QTreeWidgetItem *databases = Open("DSN=SPARE:DB=SPARE:");
    QVERIFY(databases);
    QCOMPARE(databases->childCount(), 0);

    // Refilling a node that holds nothing only takes away what it had.
    for (const QString &key : QStringList{Customers + "SCO=CUSTOMERS:", "DSN=DEMO:US=DEMO:us=ADMIN:"}) {
        QTreeWidgetItem *node = Open(key);
        QVERIFY(node);
        // Gives the leaf a child by hand. The count of 0 further down then shows that the child
        // was taken away, not that there never was one.
        Nodes().Add(node, 4, "", "", "");
        session_->Main().tvwExplorer_Expand(node);
        QCOMPARE(node->childCount(), 0);
    }
    CheckTreeIsUsable();
}

void tst_TreeExpansion::namesDifferingOnlyInCaseAreSkipped()
{
    DirectCatalog direct(demoPath_);
    direct.Exec("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('SALES', 'orders')");
    // "zz" sorts after "orders", so its presence in the list shows that reading went on past the
    // refused name.
    direct.Exec("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('SALES', 'zz')");
    // With this answer the clash between "ORDERS" and "orders", whose keys differ only in case,
    // costs just the second node. It is reported once, from CNodes.Add, and the listing continues.
    session_->responder.Answer(5);
    QTreeWidgetItem *tables = Open(Sales + "TA=SALES:");
    // Both rows go before the checks so that a failure cannot leave them in the shared catalog.
    direct.Exec("DELETE FROM KX_TABLE WHERE TABLE_NAME IN ('orders', 'zz')");
    QVERIFY(tables);
    QCOMPARE(session_->responder.Errors().size(), 1);
    QCOMPARE(session_->responder.Errors().first().routine, "CNodes.Add");
    QCOMPARE(Children(tree(), tables), QStringList({"CUSTOMERS|Table|+", "ORDERS|Table|+", "zz|Table|+"}));
    CheckTreeIsUsable();
}

// At the tree's first width the deepest levels lie beyond its right edge:
// their names are reached by scrolling, whole.
void tst_TreeExpansion::deepNodesAreScrolledToNotCutOff()
{
    // Positions and scroll ranges are only meaningful once the window is laid out on screen.
    session_->Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&session_->Main()));
    // Below the bottom edge too until it is scrolled to.
    session_->Main().resize(session_->Main().width(), 240);
    Open(Sales + "TA=SALES:");
    // Files stands above Databases, so its open rows push the columns further down.
    Open("DSN=DEMO:FI=DEMO:");
    Open("DSN=DEMO:US=DEMO:");
    QTreeWidgetItem *columns = Open(Customers + "CO=CUSTOMERS:");
    QVERIFY(columns && columns->childCount() > 0);
    QTreeWidgetItem *deepest = columns->child(0);
    // Lets pending layout and scrolling finish before anything is measured; the same goes for the
    // call after scrollToItem().
    QCoreApplication::processEvents();
    // The starting point must be out of sight, or the scrolling below would prove nothing.
    QVERIFY(!tree()->viewport()->rect().intersects(tree()->visualItemRect(deepest)));
    tree()->scrollToItem(deepest);
    QCoreApplication::processEvents();

    const QRect cell = tree()->visualItemRect(deepest);
    // visualItemRect() counts from the visible area, so the scroll position is added to get the
    // place within the whole column. With left at -60, scrolled by 100, an icon of 16 and a text
    // of 70, the name ends at 40 + 16 + 70 = 126.
    const int needed = cell.left() + tree()->horizontalScrollBar()->value() + tree()->iconSize().width() +
                       tree()->fontMetrics().horizontalAdvance(deepest->text(0));
    // Guards the test itself: if everything fitted into the view, the two checks below would say
    // nothing about scrolling.
    QVERIFY2(needed > tree()->viewport()->width(), "the tree is wide enough to show all without scrolling");
    // The column has to reach the end of the name, as a narrower one would cut the text off
    // however far the tree is scrolled.
    QVERIFY(tree()->columnWidth(0) >= needed);
    QVERIFY(tree()->horizontalScrollBar()->maximum() > 0);
}

// Expand All tells of every node it passes, two texts a node, far faster
// than anyone reads them: the status bar is painted at a person's pace,
// far fewer times than there are nodes, and shows "Ready" once it ends.
void tst_TreeExpansion::expandAllOfManyNodesPaintsTheStatusAtAPersonsPace()
{
    constexpr int Fields = 1500;
    DirectCatalog direct(demoPath_);
    // The recursive query counts i from 1 to 1500 and makes FIELD-00001 to FIELD-01500. Each is
    // one long at offset i - 1, so together they fill the record size exactly. arg() fills the
    // lowest marker first, %1 and then %2, and leaves the %05d to SQLite's printf.
    direct.ExecScript(QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE) VALUES ('WIDE', %1);"
                                     "WITH RECURSIVE d(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM d WHERE i < %2) "
                                     "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) "
                                     "SELECT 'WIDE', i, printf('FIELD-%05d', i), i - 1, 1 FROM d;")
                          .arg(Fields)
                          .arg(Fields));
    mdiMain &main = session_->Main();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(Open("DSN=DEMO:FI=DEMO:"));
    const QString wide = QStringLiteral("DSN=DEMO:FI=DEMO:fi=WIDE:");
    QTreeWidgetItem *file = tree()->Find(wide);
    QVERIFY(file);
    tree()->SetSelectedItem(file);
    // The command call below names no node, so the file is made both the selected and the current
    // item beforehand.
    main.CurrentItem() = main.NodeToDragItem(file);
    auto *status = main.findChild<QLabel *>(QStringLiteral("Status"));
    QVERIFY(status);
    session_->prompt.Answer(Prompt::Yes);
    // Created just before the command, so that paints from showing the window and opening Files
    // are not counted.
    const PaintCounter paints(status);
    ObjectCommands::FileExpandAll(session_->Explorer());
    // The last text may reach the label only after the command has returned, so this keeps
    // handling events until "Ready" appears or the time runs out.
    QTRY_COMPARE(status->text(), "Ready");
    QCoreApplication::processEvents();
    // Copied at once, as later repaints of the label must not count.
    const int painted = paints.paints;
    direct.Exec("DELETE FROM KX_FIELD WHERE FILE_NAME = 'WIDE'");
    direct.Exec("DELETE FROM KX_FILE WHERE FILE_NAME = 'WIDE'");

    QTreeWidgetItem *fields = tree()->Find(wide + "FD=WIDE:");
    QVERIFY(fields && fields->isExpanded());
    QCOMPARE(fields->childCount(), Fields);
    // The limit is 1500 / 20 = 75 paints, though two texts for each field alone make 3000. On
    // failure the message gives the number counted.
    QVERIFY2(painted <= Fields / 20, qPrintable(QString::number(painted)));
    // Checks the window's own record of the status as well; the label was compared above.
    QCOMPARE(main.StatusText(), "Ready");
    CheckTreeIsUsable();
}

// The generated .moc is included below because the Q_OBJECT class is declared in a .cpp file and
// not in a header.
KX_TEST_MAIN(tst_TreeExpansion)
#include "tst_TreeExpansion.moc"
