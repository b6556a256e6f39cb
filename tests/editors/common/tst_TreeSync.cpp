/*
 * Checks that the explorer tree can be brought into line with a changed catalog by re-reading a
 * folder, re-keying a node or removing a branch. Rows go straight into the data source through a
 * DirectCatalog, so the tree shows them after a TreeSync call and not before. The two data sources
 * are made once and shared by the tests, while the main window is built anew for each, so cleanup
 * has to take back the rows a test wrote.
 */
#include "DirectCatalog.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "editors/common/TreeSync.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"

using namespace ShellTestSupport;
using namespace TreeTestSupport;

class tst_TreeSync : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refreshReadsTheFolderAgain_data();
    void refreshReadsTheFolderAgain();
    void rekeyRenamesTheNode();
    void removeTakesTheSubtree();
    void missingNodesAreIgnored();

private:
    ExplorerTree *tree() const { return session_->Main().tvwExplorer(); }
    QString folder(const QString &dsn) const { return NodeKey::Build({{"DSN", dsn}, {"FI", dsn}}); }
    QString file(const QString &dsn, const QString &name) const { return NodeKey::Child(folder(dsn), "fi", name); }

    std::unique_ptr<DirectCatalog> demo_;
    std::unique_ptr<DirectCatalog> empty_;
    std::unique_ptr<MainWindowSession> session_;
};

void tst_TreeSync::initTestCase()
{
    demo_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSource("DEMO"));
    empty_ = std::make_unique<DirectCatalog>(TestFixture::AddDataSource("EMPTY", TestFixture::Catalog::Empty));
}

void tst_TreeSync::init()
{
    ClearSettings();
    session_ = std::make_unique<MainWindowSession>();
}

void tst_TreeSync::cleanup()
{
    // DEMO keeps its own files for the next test, so just the added row goes; EMPTY must have none
    // left, so its table is cleared.
    demo_->Exec("DELETE FROM KX_FILE WHERE FILE_NAME = 'ADDED'");
    empty_->Exec("DELETE FROM KX_FILE");
    QCOMPARE(session_->Close(), 0);
    session_.reset();
}

void tst_TreeSync::refreshReadsTheFolderAgain_data()
{
    QTest::addColumn<QString>("dsn");
    QTest::newRow("folder with files") << "DEMO";
    QTest::newRow("folder without a child node") << "EMPTY";
}

void tst_TreeSync::refreshReadsTheFolderAgain()
{
    QFETCH(QString, dsn);
    QTreeWidgetItem *node = Open(tree(), folder(dsn));
    QVERIFY(node);
    DirectCatalog &db = dsn == "DEMO" ? *demo_ : *empty_;
    db.Exec("INSERT INTO KX_FILE VALUES ('ADDED', '', 0, 'INDEXED', 'FIXED', '')");
    // The insert alone must not reach the tree, or finding the node afterwards would prove nothing
    // about the refresh.
    QVERIFY(!tree()->Find(file(dsn, "ADDED")));
    TreeSync::RefreshFolder(folder(dsn));
    QVERIFY(tree()->Find(file(dsn, "ADDED")));
    QVERIFY(tree()->Find(folder(dsn))->isExpanded());
}

void tst_TreeSync::rekeyRenamesTheNode()
{
    QVERIFY(Open(tree(), file("DEMO", "O'BRIEN_LOG")));
    // The new name holds a letter beyond ASCII and a colon, the old one an apostrophe, so the key
    // has to carry such characters unharmed.
    TreeSync::Rekey(file("DEMO", "O'BRIEN_LOG"), file("DEMO", "ÖBRIEN:LOG"), "ÖBRIEN:LOG");
    QVERIFY(!tree()->Find(file("DEMO", "O'BRIEN_LOG")));
    QTreeWidgetItem *node = tree()->Find(file("DEMO", "ÖBRIEN:LOG"));
    QVERIFY(node);
    QCOMPARE(node->text(0), QStringLiteral("ÖBRIEN:LOG"));
    QCOMPARE(Nodes().Item(file("DEMO", "ÖBRIEN:LOG"))->NodeData(), QStringLiteral("ÖBRIEN:LOG"));
}

void tst_TreeSync::removeTakesTheSubtree()
{
    const QString fields = NodeKey::Child(file("DEMO", "CUSTOMER"), "FD", "CUSTOMER");
    QVERIFY(Open(tree(), fields));
    TreeSync::Remove(file("DEMO", "CUSTOMER"));
    QVERIFY(!tree()->Find(file("DEMO", "CUSTOMER")));
    // The node collection is kept beside the widget's items, so the child must be gone from it
    // too.
    QCOMPARE(Nodes().Item(fields), nullptr);
    QVERIFY(tree()->Find(file("DEMO", "ORDERS")));
}

void tst_TreeSync::missingNodesAreIgnored()
{
    QVERIFY(Open(tree(), folder("DEMO")));
    const int count = Nodes().Count();
    TreeSync::RefreshFolder(folder("NOWHERE"));
    TreeSync::Rekey(file("DEMO", "NONE"), file("DEMO", "OTHER"), "OTHER");
    TreeSync::Remove(file("DEMO", "NONE"));
    QCOMPARE(Nodes().Count(), count);
    QVERIFY(!TreeSync::Exists(file("DEMO", "OTHER")));
}

// The class is declared in a .cpp, so the .moc include after this macro has to stay: it brings in
// the code Q_OBJECT needs.
KX_TEST_MAIN(tst_TreeSync)
#include "tst_TreeSync.moc"
