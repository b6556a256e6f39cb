/*
 * Moves the explorer tree of a real main window to a node named by its key, or by a pane's form
 * and values, and checks what ends up selected, open and listed. A key is a chain of "type=name:"
 * steps that begins with its parent's key, so the walk to a node runs down from its data source.
 * Each test gets a fresh window over the one DEMO catalog, so rows written straight into that
 * catalog outlast the window and the test that adds them has to delete them.
 */
#include "DirectCatalog.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/Connections.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/TreeNavigation.h"
#include "shell/window/mdiMain.h"

using namespace ShellTestSupport;
using namespace TreeTestSupport;

class tst_TreeNavigation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void walksFromTheDataSourceDown();
    void reachesATableAddedAfterItsFolderWasExpanded();
    void targetIsReadAgain_data();
    void targetIsReadAgain();
    void keysThatLeadNowhere_data();
    void keysThatLeadNowhere();
    void paneNode_data();
    void paneNode();

private:
    ExplorerTree *tree() const { return session_->Main().tvwExplorer(); }

    QString demoPath_;
    std::unique_ptr<MainWindowSession> session_;
};

namespace {
// The Tables folder of SALES. The closing colon matters: longer keys are made by appending further
// steps to it.
const QString Tables = QStringLiteral("DSN=DEMO:DB=DEMO:db=SALES:TA=SALES:");
}

// The returned path lets a test open the same catalog with DirectCatalog and change rows without
// the tree being told.
void tst_TreeNavigation::initTestCase() { demoPath_ = TestFixture::AddDataSource("DEMO"); }

void tst_TreeNavigation::init()
{
    ClearSettings();
    session_ = std::make_unique<MainWindowSession>();
}

void tst_TreeNavigation::cleanup()
{
    QCOMPARE(session_->Close(), 0);
    session_.reset();
}

void tst_TreeNavigation::walksFromTheDataSourceDown()
{
    // Nothing has been opened yet in this session, so the walk itself has to load each level down
    // to the column.
    const QString column = Tables + "ta=ORDERS:CO=ORDERS:co=AMOUNT:";
    modGUI::SelectNodeByKey(column);
    QTreeWidgetItem *node = tree()->Find(column);
    QVERIFY(node);
    QCOMPARE(tree()->SelectedItem(), node);
    // Starts at the parent, since the column itself need not be open, and ends past the data
    // source, whose parent() is null.
    for (QTreeWidgetItem *above = node->parent(); above; above = above->parent())
        QVERIFY2(above->isExpanded(), qPrintable(ExplorerTree::Key(above)));
    QCOMPARE(ExplorerTree::Image(tree()->Node("DSN=DEMO:")), "Datasource");
    QCOMPARE(Children(tree(), node->parent()),
             QStringList({"ORDER_NO|Column", "CUST_NO|Column", "ORDER_DATE|Column", "AMOUNT|Column"}));

    // A second walk over levels that are all open keeps the last selected.
    modGUI::SelectNodeByKey(column);
    // Looked up anew, because a walk can read a folder again and replace its items. The check for
    // null keeps two null pointers from passing as equal below.
    QVERIFY(tree()->Find(column));
    QCOMPARE(tree()->SelectedItem(), tree()->Find(column));
}

void tst_TreeNavigation::reachesATableAddedAfterItsFolderWasExpanded()
{
    // The folder is listed before the rows go in, so the tree holds an outdated list, which the
    // failing Find below confirms.
    QVERIFY(Open(tree(), Tables));
    DirectCatalog direct(demoPath_);
    direct.Exec("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('SALES', 'INVOICES')");
    direct.Exec("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, COLUMN_TYPE) "
                "VALUES ('SALES', 'INVOICES', 1, 'INVOICE_NO', 0)");
    const QString key = Tables + "ta=INVOICES:";
    QVERIFY(!tree()->Find(key));

    modGUI::SelectNodeByKey(key);
    // The rows go before the checks: a failing QCOMPARE or QVERIFY returns at once and would leave
    // INVOICES in the catalog for later tests. The checks below look at what the tree has already
    // listed.
    direct.Exec("DELETE FROM KX_COLUMN WHERE TABLE_NAME = 'INVOICES'");
    direct.Exec("DELETE FROM KX_TABLE WHERE TABLE_NAME = 'INVOICES'");

    QTreeWidgetItem *table = tree()->Find(key);
    QVERIFY(table);
    // The folder that had to be read again stays selected.
    QCOMPARE(tree()->SelectedItem(), tree()->Node(Tables));
    QCOMPARE(Children(tree(), tree()->Node(Tables)),
             QStringList({"CUSTOMERS|Table|+", "INVOICES|Table", "ORDERS|Table|+"}));
    // The walk still opens its target, although the selection stays one level up.
    QVERIFY(table->isExpanded());
    QCOMPARE(Children(tree(), table), QStringList({"Columns|Columns|+", "Special Columns|Special Columns",
                                                   "Table Privileges|Padlock|+"}));
    QCOMPARE(session_->responder.Errors().size(), 0);
}

void tst_TreeNavigation::targetIsReadAgain_data()
{
    QTest::addColumn<QString>("firstUser");
    // The rows differ only in the text of the folder's first child, which by their names decides
    // how the folder is read again. The outcome expected is the same for all three.
    QTest::newRow("first child named by a number: collapsed and expanded") << "42";
    QTest::newRow("first child named by 0: refilled") << "0";
    QTest::newRow("first child named by a name: refilled") << "AARON";
}

void tst_TreeNavigation::targetIsReadAgain()
{
    QFETCH(QString, firstUser);
    const QString users = "DSN=DEMO:US=DEMO:";
    DirectCatalog direct(demoPath_);
    direct.Exec("INSERT INTO KX_USER (USER_NAME) VALUES ('" + firstUser + "')");
    QVERIFY(Open(tree(), users));
    // Makes sure the new user really sorts first, since otherwise the row would not try the case
    // it is named for.
    QCOMPARE(tree()->Node(users)->child(0)->text(0), firstUser);
    // Added after the folder was listed, so ZOE can only appear if the folder is read a second
    // time.
    direct.Exec("INSERT INTO KX_USER (USER_NAME) VALUES ('ZOE')");

    modGUI::SelectNodeByKey(users);
    direct.Exec("DELETE FROM KX_USER WHERE USER_NAME IN ('" + firstUser + "', 'ZOE')");

    QTreeWidgetItem *node = tree()->Node(users);
    QCOMPARE(tree()->SelectedItem(), node);
    QVERIFY(node->isExpanded());
    // The first user and ZOE plus the four the catalog holds already. ZOE sorts last, at index 5.
    QCOMPARE(node->childCount(), 6);
    QCOMPARE(node->child(5)->text(0), "ZOE");
}

void tst_TreeNavigation::keysThatLeadNowhere_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("empty") << "";
    QTest::newRow("not a node key") << "K1";
    QTest::newRow("an unknown data source") << "DSN=NOSUCH:DB=NOSUCH:";
    QTest::newRow("without its last colon") << "DSN=DEMO";
}

void tst_TreeNavigation::keysThatLeadNowhere()
{
    QFETCH(QString, key);
    QTreeWidgetItem *selected = tree()->SelectedItem();
    modGUI::SelectNodeByKey(key);
    QCOMPARE(tree()->SelectedItem(), selected);
    // A key that leads nowhere must not even connect: the picture stays "DSN Ghost", where a
    // successful walk turns it into "Datasource".
    QVERIFY(!Connections().Exists("DEMO"));
    QCOMPARE(ExplorerTree::Image(tree()->Node("DSN=DEMO:")), "DSN Ghost");
    QCOMPARE(session_->responder.Errors().size(), 0);
    QCOMPARE(session_->prompt.Questions().size(), 0);
}

void tst_TreeNavigation::paneNode_data()
{
    // The values run from the outside in: data source, then file, or data source, database, table,
    // column. An empty expected key means that nothing gets selected.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("selected");
    QTest::newRow("a file") << "frmFile" << QStringList{"DEMO", "ORDERS"} << "DSN=DEMO:FI=DEMO:fi=ORDERS:";
    // For columns the expected node is the Tables folder, not the table or its Columns folder.
    QTest::newRow("a deleted column") << "frmColumn" << QStringList{"DEMO", "SALES", "ORDERS", "GONE"} << Tables;
    QTest::newRow("the columns") << "frmColumns" << QStringList{"DEMO", "SALES", "ORDERS"} << Tables;
    QTest::newRow("any other pane") << "frmTable" << QStringList{"DEMO", "SALES", "ORDERS"} << QString();
    QTest::newRow("too few values") << "frmFile" << QStringList{"DEMO"} << QString();
}

void tst_TreeNavigation::paneNode()
{
    QFETCH(QString, form);
    QFETCH(QStringList, values);
    QFETCH(QString, selected);
    modGUI::SelectPaneNode(form, values);
    QCOMPARE(ExplorerTree::Key(tree()->SelectedItem()), selected);
    if (!selected.isEmpty())
        QVERIFY(tree()->Node(selected)->isExpanded());
}

KX_TEST_MAIN(tst_TreeNavigation)
#include "tst_TreeNavigation.moc"
