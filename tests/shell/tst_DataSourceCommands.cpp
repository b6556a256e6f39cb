/*
 * Runs the Connect and Disconnect items of the data source menu against a real main window and
 * checks what they leave behind in the tree, the connections and the panes. Two data sources are
 * set up so that each test can show the second one untouched. MakeCurrent() puts the window in the
 * state the commands start from, Trigger() or a direct trigger() runs the item, and the test then
 * compares the tree, the open panes, the call stack or the logged errors. MakeCurrent() has to
 * come before each command, because it also resets the flag that a command may set.
 */
#include "RecordingPane.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/Connections.h"
#include "core/errors/CallStack.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/kit/Pane.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QTreeWidgetItem>

using namespace ShellTestSupport;
using TreeTestSupport::Children;
using TreeTestSupport::Describe;

class tst_DataSourceCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void disconnectClosesOnlyThatDataSource();
    void connectFillsTheNodeAgainWithoutExpandingIt();
    void disconnectOfAnUnconnectedDataSourceChangesNothing();
    void disconnectAfterTheListWasRefreshedDoesNothing();

private:
    // Fetched through the session at each call, since init() replaces the window for every test.
    mdiMain &Main() { return session_->Main(); }
    ExplorerTree *tree() { return Main().tvwExplorer(); }
    void MakeCurrent(const QString &key);
    void Trigger(const QString &item);
    QString ActivePaneName() { return Main().ActivePane() ? Main().ActivePane()->objectName() : "none"; }

    std::unique_ptr<MainWindowSession> session_;
};

namespace {
const QString Demo = QStringLiteral("DSN=DEMO:");
const QString Spare = QStringLiteral("DSN=SPARE:");
// What Children() gives for a connected data source whose folders are unopened: caption, then
// image name, then a plus sign.
const QStringList Folders{"Files|Files|+", "Databases|DBs|+", "Users|Users|+"};
}

void tst_DataSourceCommands::initTestCase()
{
    TestFixture::AddDataSource("DEMO");
    TestFixture::AddDataSource("SPARE", TestFixture::Catalog::Fresh);
}

void tst_DataSourceCommands::init()
{
    ClearSettings();
    // Registration and log outlive a session, so both are reset before the new window is built.
    PaneRegistry::Unregister("frmTable");
    RecordingPane::Log().clear();
    session_ = std::make_unique<MainWindowSession>();
}

void tst_DataSourceCommands::cleanup()
{
    // Comes first because a failed QCOMPARE below leaves the function, and the recording pane
    // would stay registered.
    PaneRegistry::Unregister("frmTable");
    QCOMPARE(session_->prompt.Unanswered(), 0);
    QCOMPARE(session_->Close(), 0);
    session_.reset();
}

// Selection, current item and flag are set together. A failed QVERIFY ends only this helper, not
// the test that called it.
void tst_DataSourceCommands::MakeCurrent(const QString &key)
{
    QTreeWidgetItem *node = tree()->Find(key);
    QVERIFY(node);
    tree()->SetSelectedItem(node);
    Main().CurrentItem() = Main().NodeToDragItem(node);
    session_->Explorer().SetMenuCommandRan(false);
}

void tst_DataSourceCommands::Trigger(const QString &item)
{
    // The enabled state is brought up to date and checked first: a disabled action ignores
    // trigger(), and the test would go on with no command run.
    Main().Menus().RefreshEnabled();
    QVERIFY(Main().Menus().Item(item)->isEnabled());
    Main().Menus().Item(item)->trigger();
}

// The other data source keeps its connection and its subtree; every pane
// goes, whichever data source it showed, and the welcome pane shows.
void tst_DataSourceCommands::disconnectClosesOnlyThatDataSource()
{
    // Registered before PaneEdit(), so that the name leads to the recording pane.
    RecordingPane::RegisterAs("frmTable");
    QVERIFY(TreeTestSupport::Open(tree(), "DSN=DEMO:DB=DEMO:db=SALES:TA=SALES:ta=CUSTOMERS:"));
    QVERIFY(TreeTestSupport::Open(tree(), Spare + "US=SPARE:"));
    Main().PaneEdit("frmTable", {"DEMO", "SALES", "CUSTOMERS"});
    QCOMPARE(ActivePaneName(), "frmTable");
    // Taken before the command, to be compared with the count afterwards; a node deep under SPARE
    // is looked up as well, as the count covers direct children only.
    const int spareNodes = tree()->Find(Spare)->childCount();
    const QStringList stack = CallStack::Instance().Entries();

    MakeCurrent(Demo);
    Trigger("mnu_DSNDisconnect");

    // Looked up after the command, so the checks do not depend on a pointer from before it.
    QTreeWidgetItem *demo = tree()->Find(Demo);
    QCOMPARE(Describe(tree(), demo), "DEMO|DSN Ghost|+");
    QCOMPARE(ExplorerTree::SelectedImage(demo), "DSN Ghost");
    QVERIFY(!demo->isExpanded());
    QVERIFY(!tree()->Find("DSN=DEMO:DB=DEMO:"));
    QVERIFY(!Connections().Exists("DEMO"));
    QVERIFY(Connections().Exists("SPARE"));
    QCOMPARE(tree()->Find(Spare)->childCount(), spareNodes);
    QVERIFY(tree()->Find(Spare + "US=SPARE:us=ADMIN:"));
    // Has to precede the check of the loaded forms, where a pane still waiting to be deleted could
    // be listed.
    FlushDeletes();
    QCOMPARE(Main().LoadedForms(), QStringList{"frmWelcome"});
    QCOMPARE(ActivePaneName(), "frmWelcome");
    QVERIFY(!Main().ActivePane()->isHidden());
    // MakeCurrent() cleared the flag, so the command must have set it.
    QVERIFY(session_->Explorer().MenuCommandRan());
    QCOMPARE(CallStack::Instance().Entries(), stack);
    QVERIFY(session_->responder.Errors().isEmpty());
}

void tst_DataSourceCommands::connectFillsTheNodeAgainWithoutExpandingIt()
{
    QVERIFY(TreeTestSupport::Open(tree(), Demo));
    MakeCurrent(Demo);
    Trigger("mnu_DSNDisconnect");
    QVERIFY(!Connections().Exists("DEMO"));

    // Needed again: disconnecting leaves the flag set, and the check after connecting would
    // otherwise see that old value.
    MakeCurrent(Demo);
    Trigger("mnu_DSNConnect");
    QTreeWidgetItem *demo = tree()->Find(Demo);
    QVERIFY(Connections().Exists("DEMO"));
    QCOMPARE(ExplorerTree::Image(demo), "Datasource");
    // The three folders are filled in by connecting alone, while the node stays collapsed.
    QCOMPARE(Children(tree(), demo), Folders);
    QVERIFY(!demo->isExpanded());
    // The menu's closing puts the selection back where it was.
    QVERIFY(!session_->Explorer().MenuCommandRan());
    QVERIFY(session_->responder.Errors().isEmpty());

    // Expanding it reads the catalog as before.
    QVERIFY(TreeTestSupport::Open(tree(), "DSN=DEMO:DB=DEMO:db=SALES:"));
}

void tst_DataSourceCommands::disconnectOfAnUnconnectedDataSourceChangesNothing()
{
    // SPARE is connected and shown in a pane, so closing the wrong data source, or closing panes
    // needlessly, would be noticed.
    QVERIFY(TreeTestSupport::Open(tree(), Spare + "FI=SPARE:"));
    RecordingPane::RegisterAs("frmTable");
    Main().PaneEdit("frmTable", {"SPARE", "KX", "KX_DB"});
    const QStringList stack = CallStack::Instance().Entries();
    const QStringList spare = Children(tree(), tree()->Find(Spare));

    MakeCurrent(Demo);
    // Triggered directly and not through Trigger(), which would insist on the item being enabled.
    Main().Menus().Item("mnu_DSNDisconnect")->trigger();

    QCOMPARE(Describe(tree(), tree()->Find(Demo)), "DEMO|DSN Ghost|+");
    QCOMPARE(Children(tree(), tree()->Find(Spare)), spare);
    QVERIFY(Connections().Exists("SPARE"));
    QCOMPARE(ActivePaneName(), "frmTable");
    QVERIFY(Main().LoadedForms().contains("frmTable"));
    QCOMPARE(CallStack::Instance().Entries(), stack);
    QVERIFY(session_->responder.Errors().isEmpty());
}

// A refresh closed the connection and rebuilt the tree while the item was
// still current: there is nothing left to close.
void tst_DataSourceCommands::disconnectAfterTheListWasRefreshedDoesNothing()
{
    QVERIFY(TreeTestSupport::Open(tree(), Demo));
    MakeCurrent(Demo);
    // A copy, so it keeps the item as it was before the refresh.
    const DragItem pressed = Main().CurrentItem();
    Main().FetchTreeviewRoot();
    // Opened after the refresh, to give the command a live connection that it must leave alone.
    QVERIFY(TreeTestSupport::Open(tree(), Spare));
    // Puts the item from before the refresh back, whatever the refresh and the opening of SPARE
    // made current.
    Main().CurrentItem() = pressed;
    Main().Menus().Item("mnu_DSNDisconnect")->trigger();
    QCOMPARE(Describe(tree(), tree()->Find(Demo)), "DEMO|DSN Ghost|+");
    QVERIFY(Connections().Exists("SPARE"));
    QVERIFY(!Connections().Exists("DEMO"));
    QVERIFY(session_->responder.Errors().isEmpty());
}

// The moc include after this is required because the Q_OBJECT class is defined in a source file
// and not in a header.
KX_TEST_MAIN(tst_DataSourceCommands)
#include "tst_DataSourceCommands.moc"
