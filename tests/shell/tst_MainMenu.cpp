/*
 * Works the main window as a user would, by menu items, toolbar buttons, clicks and keys, and
 * checks the panes, bands, questions, errors and settings that result. Commands act on the
 * window's CurrentItem, which MakeCurrent sets from a node key; the tree's own selection is set
 * separately by the tests that need it. Questions and errors go to a scripted prompt and
 * responder, so an answer is queued before the command that will ask. Each test and data row has
 * its own window and empty settings, made in init and closed in cleanup, while the DEMO and SPARE
 * catalogs last for the whole class.
 */
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/window/MainMenu.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/kit/Pane.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidgetItem>

using namespace ShellTestSupport;

class tst_MainMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menusAsCreated_data();
    void menusAsCreated();
    void refreshListsAfresh_data();
    void refreshListsAfresh();
    void importExportNeedADataSource_data();
    void importExportNeedADataSource();
    void importExportOfADataSourceAskNothing_data();
    void importExportOfADataSourceAskNothing();
    void failureIsReportedUnderTheCommand();
    void toolBarClickedTwiceIsAsBefore();
    void statusBarToggles();
    void optionsAndAboutShowTheirPanes_data();
    void optionsAndAboutShowTheirPanes();
    void expandAllAnsweredNoChangesNothing();
    void expandAllAnsweredYesReadsTheWholeDataSource();
    void missingAdministratorIsNotReported();
    void exitClosesAndSavesThePlace();

private:
    mdiMain &Main() { return session_->Main(); }
    // Menu items go by names starting with mnu, toolbar buttons by keys such as Export; the
    // data-driven tests tell the two apart by that prefix.
    QAction *MenuItem(const QString &name) { return Main().MainCommands().Item(name); }
    QAction *MainButton(const QString &key) { return Main().Toolbar("tbrMain")->findChild<QAction *>(key); }
    // Makes the node of a key, opened down to it, the current item.
    void MakeCurrent(const QString &key);
    QStringList VisibleBands();
    QString ActivePaneName();

    std::unique_ptr<MainWindowSession> session_;
};

namespace {
const QString Demo = QStringLiteral("DSN=DEMO:");
// Capital part names are folders and small ones objects: DB=DEMO is the databases folder of DEMO,
// db=SALES a database in it, TA=SALES its tables folder and ta=CUSTOMERS a table.
const QString Customers = QStringLiteral("DSN=DEMO:DB=DEMO:db=SALES:TA=SALES:ta=CUSTOMERS:");

// Every node below and including a node as "key|expanded|children".
QStringList Snapshot(const QTreeWidgetItem *node)
{
    // An unread source gives "DSN=SPARE:|0|1": closed, with one child, its placeholder. A node
    // comes before its children, so equal lists mean the same nodes in the same order and state.
    QStringList lines{ExplorerTree::Key(node) + QLatin1Char('|') + QString::number(node->isExpanded()) +
                      QLatin1Char('|') + QString::number(node->childCount())};
    for (int i = 0; i < node->childCount(); ++i)
        lines += Snapshot(node->child(i));
    return lines;
}
}

void tst_MainMenu::initTestCase()
{
    TestFixture::AddDataSource("DEMO");
    // A second source, to show what a command on DEMO leaves alone and that a refresh lists more
    // than the current source.
    TestFixture::AddDataSource("SPARE", TestFixture::Catalog::Fresh);
}

void tst_MainMenu::init()
{
    ClearSettings();
    session_ = std::make_unique<MainWindowSession>();
}

void tst_MainMenu::cleanup()
{
    // Has to give 0 after the exit test too, where the window is closed already.
    QCOMPARE(session_->Close(), 0);
    session_.reset();
}

void tst_MainMenu::MakeCurrent(const QString &key)
{
    QTreeWidgetItem *node = TreeTestSupport::Open(Main().tvwExplorer(), key);
    QVERIFY(node);
    // Opening down to the node reads the levels on the way; this line then sets the item that
    // commands act on, which is not the same as selecting the node in the tree.
    Main().CurrentItem() = Main().NodeToDragItem(node);
}

QStringList tst_MainMenu::VisibleBands()
{
    // Asks isHidden and not isVisible, because in a window that is not shown, as in most of these
    // tests, isVisible is false for every band.
    QStringList shown;
    for (QToolBar *band : Main().Bands())
        if (!band->isHidden())
            shown << band->objectName();
    return shown;
}

QString tst_MainMenu::ActivePaneName()
{
    // The word none stands for no pane, so a comparison fails with a readable text instead of
    // reading through a null pointer.
    return Main().ActivePane() ? Main().ActivePane()->objectName() : QStringLiteral("none");
}

void tst_MainMenu::menusAsCreated_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    // An item is compared as one line: object name, caption, then checked if it is ticked. A
    // separator has - in place of a caption.
    QTest::addColumn<QStringList>("items");
    QTest::newRow("File") << "mnuFile" << "&File"
                          << QStringList{"mnuFileRefresh &Refresh Datasources", "mnuFileSep2 -",
                                         "mnuFileImportCSV &Import Catalog", "mnuFileExportCSV &Export Catalog",
                                         "mnuFileSep1 -", "mnuFileExit E&xit"};
    QTest::newRow("View") << "mnuView" << "&View"
                          << QStringList{"mnuViewToolbar &Tool Bar checked", "mnuViewStatusBar &Status Bar checked",
                                         "mnuViewSep1 -", "mnuViewOptions &Options"};
    QTest::newRow("Help") << "mnuHelp" << "&Help" << QStringList{"mnuHelpAbout &About RODI Vadeduvuvarir"};
}

void tst_MainMenu::menusAsCreated()
{
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    QStringList bar;
    for (QAction *action : Main().menuBar()->actions())
        bar << action->objectName();
    QCOMPARE(bar, QStringList({"mnuFile", "mnuView", "mnuHelp"}));

    QMenu *popup = Main().MainCommands().Menu(menu);
    QVERIFY(popup);
    QCOMPARE(popup->title(), caption);
    QStringList shown;
    for (QAction *action : popup->actions()) {
        // Import and Export are enabled too, with no data source chosen yet: they refuse when
        // triggered instead of being greyed.
        QVERIFY(action->isEnabled());
        QString line = action->objectName() + ' ' + (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->isChecked())
            line += " checked";
        shown << line;
    }
    QCOMPARE(shown, items);
}

void tst_MainMenu::refreshListsAfresh_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("File, Refresh Datasources") << "menu";
    QTest::newRow("DSN Refresh") << "toolbar";
    // The menu hands the focus back to the tree as it closes.
    QTest::newRow("Alt+F, R from the tree") << "keys";
}

void tst_MainMenu::refreshListsAfresh()
{
    QFETCH(QString, how);
    // Opening down to a table connects DEMO, so there is a connection for the refresh to drop.
    MakeCurrent(Customers);
    QVERIFY(Connections().Exists("DEMO"));
    // The data source's own node, clicked: its key is listed again.
    ExplorerTree *before = Main().tvwExplorer();
    QTest::mouseClick(before->viewport(), Qt::LeftButton, {}, before->visualItemRect(before->Find(Demo)).center());
    QCOMPARE(Main().CurrentItem().Node->Key, Demo);
    // A pane other than Welcome, so that its unloading can be seen at the end.
    Main().PaneDisplay("frmAbout");
    // SPARE is taken out of the tree, so finding it later proves that the sources were listed
    // again.
    Nodes().Remove(QStringLiteral("DSN=SPARE:"));

    if (how == "toolbar") {
        MainButton("DSN Refresh")->trigger();
    } else if (how == "menu") {
        MenuItem("mnuFileRefresh")->trigger();
    } else {
        // Keys are sent to the widget with the focus, which needs a window that is shown and
        // active.
        Main().show();
        Main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Main()));
        Main().tvwExplorer()->setFocus();
        // Alt+F opens File by its marked letter, and R picks Refresh Datasources there. The popup
        // may open and close a little after the key, hence the waits.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_R);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
    FlushDeletes();

    QVERIFY(!Connections().Exists("DEMO"));
    // Asked for again, so the checks do not depend on the pointer taken before the refresh.
    ExplorerTree *tree = Main().tvwExplorer();
    QCOMPARE(tree->topLevelItemCount(), 2);
    QVERIFY(tree->Find("DSN=SPARE:"));
    QTreeWidgetItem *demo = tree->Find(Demo);
    // DEMO is back to its unread state, with a placeholder in place of its folders.
    QCOMPARE(demo->childCount(), 1);
    QVERIFY(TreeTestSupport::IsPlaceholder(demo->child(0)));
    QVERIFY(!tree->Find(Customers));
    QCOMPARE(ActivePaneName(), "frmWelcome");
    QCOMPARE(Main().LoadedForms(), QStringList({"frmWelcome"}));
    // As at start, the Welcome pane stands for no node.
    QCoreApplication::processEvents();
    // A Qt item view that gets the focus while it has no current item picks one itself, so the
    // focus coming back from the menu could break this.
    QVERIFY(!tree->currentItem());
    QVERIFY(tree->selectedItems().isEmpty());
}

void tst_MainMenu::importExportNeedADataSource_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    const QString exportMessage = "Please select a Datasource before selecting 'Export Catalog'";
    const QString importMessage = "Please select a Datasource before selecting 'Import Catalog'";
    QTest::newRow("File, Export on a table") << Customers << "mnuFileExportCSV" << exportMessage;
    QTest::newRow("File, Import on a table") << Customers << "mnuFileImportCSV" << importMessage;
    QTest::newRow("Export button on the Databases folder") << "DSN=DEMO:DB=DEMO:" << "Export" << exportMessage;
    QTest::newRow("Import button on a file") << "DSN=DEMO:FI=DEMO:fi=CUSTOMER:" << "Import" << importMessage;
    // An empty key skips MakeCurrent and leaves the current item as the new window has it.
    QTest::newRow("Export with nothing pressed yet") << "" << "mnuFileExportCSV" << exportMessage;
}

void tst_MainMenu::importExportNeedADataSource()
{
    QFETCH(QString, current);
    QFETCH(QString, how);
    QFETCH(QString, message);
    if (!current.isEmpty())
        MakeCurrent(current);
    Main().PaneDisplay("frmAbout");
    // Taken before the command, so that a pane loaded without being shown would be noticed too.
    QStringList loaded = Main().LoadedForms();
    session_->prompt.Answer(Prompt::Ok);

    if (how.startsWith("mnu"))
        MenuItem(how)->trigger();
    else
        MainButton(how)->trigger();

    QCOMPARE(session_->prompt.Questions().size(), 1);
    const ScriptedPrompt::Asked asked = session_->prompt.Questions().first();
    QCOMPARE(asked.text, message);
    QCOMPARE(asked.buttons, Prompt::OkOnly);
    QCOMPARE(asked.icon, Prompt::Information);
    QCOMPARE(asked.caption, AppInfo::Title());
    QCOMPARE(ActivePaneName(), "frmAbout");
    QCOMPARE(Main().LoadedForms(), loaded);
}

void tst_MainMenu::importExportOfADataSourceAskNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("File, Import") << "mnuFileImportCSV";
    QTest::newRow("File, Export") << "mnuFileExportCSV";
    QTest::newRow("Import button") << "Import";
    QTest::newRow("Export button") << "Export";
    QTest::newRow("data source menu, Import") << "mnu_DSNImport";
    QTest::newRow("data source menu, Export") << "mnu_DSNExport";
}

// The command passes the data source check and routes to the catalog pane
// of its kind.
void tst_MainMenu::importExportOfADataSourceAskNothing()
{
    QFETCH(QString, how);
    MakeCurrent(Demo);
    // Decided by the word in the command's name: Import and mnu_DSNImport both lead to
    // frmCSVImport.
    const QString pane = how.contains("Import") ? "frmCSVImport" : "frmCSVExport";
    // Set to false first, so the check below speaks of this command and not of opening the tree.
    // Import and Export leave the flag alone, while Expand All sets it.
    session_->Explorer().SetMenuCommandRan(false);
    // The longer prefix has to be tested first: mnu_DSNImport starts with mnu as well and would be
    // looked up among the main menu's items.
    if (how.startsWith("mnu_")) {
        QVERIFY(Main().Menus().Item(how)->isEnabled());
        Main().Menus().Item(how)->trigger();
    } else if (how.startsWith("mnu")) {
        MenuItem(how)->trigger();
    } else {
        MainButton(how)->trigger();
    }
    QVERIFY(session_->prompt.Questions().isEmpty());
    QVERIFY(session_->responder.Errors().isEmpty());
    QVERIFY(!session_->Explorer().MenuCommandRan());
    QCOMPARE(ActivePaneName(), pane);
}

// A data-source item without its name fails inside the command's handler,
// which the toolbar's handler does not see again.
void tst_MainMenu::failureIsReportedUnderTheCommand()
{
    // The type DSN passes the data source check, and the emptied Data then makes the handler fail.
    Main().CurrentItem().NodeType = QStringLiteral("DSN");
    Main().CurrentItem().Data.clear();
    // Retry runs the command again, which fails again, and Ignore ends it, hence two reports. Both
    // carry the name of the menu handler, though a toolbar button was pressed.
    session_->responder.Answer(Prompt::Retry);
    session_->responder.Answer(Prompt::Ignore);
    MainButton("Export")->trigger();
    QCOMPARE(session_->responder.Errors().size(), 2);
    for (const ScriptedResponder::Shown &shown : session_->responder.Errors()) {
        QCOMPARE(shown.routine, "mdiMain.mnuFileExportCSV_Click");
        QCOMPARE(shown.additional, "None");
        QCOMPARE(shown.number, 9L);
    }
    QCOMPARE(ActivePaneName(), "frmWelcome");
}

void tst_MainMenu::toolBarClickedTwiceIsAsBefore()
{
    Main().PaneDisplay("frmAbout");
    const QStringList before{"tbrMain", "tbrAbout"};
    QCOMPARE(VisibleBands(), before);
    QAction *item = MenuItem("mnuViewToolbar");

    // Has to hide both bands, the pane's own as well as tbrMain.
    item->trigger();
    QVERIFY(!item->isChecked());
    QVERIFY(VisibleBands().isEmpty());
    // The band follows the pane while the bands are off, and shows later.
    Main().PaneDisplay("frmWelcome");
    Main().PaneDisplay("frmAbout");
    QVERIFY(VisibleBands().isEmpty());

    item->trigger();
    QVERIFY(item->isChecked());
    QCOMPARE(VisibleBands(), before);
    Main().PaneDisplay("frmOptions");
    // Options has no band of its own, so tbrAbout goes away with the About pane.
    QCOMPARE(VisibleBands(), QStringList({"tbrMain"}));
}

void tst_MainMenu::statusBarToggles()
{
    QAction *item = MenuItem("mnuViewStatusBar");
    QVERIFY(!Main().statusBar()->isHidden());
    // The tick and the bar have to change together, in both directions.
    item->trigger();
    QVERIFY(!item->isChecked());
    QVERIFY(Main().statusBar()->isHidden());
    item->trigger();
    QVERIFY(item->isChecked());
    QVERIFY(!Main().statusBar()->isHidden());
}

void tst_MainMenu::optionsAndAboutShowTheirPanes_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QStringList>("bands");
    QTest::newRow("View, Options") << "mnuViewOptions" << "frmOptions" << QStringList{"tbrMain"};
    QTest::newRow("Help, About") << "mnuHelpAbout" << "frmAbout" << QStringList{"tbrMain", "tbrAbout"};
}

void tst_MainMenu::optionsAndAboutShowTheirPanes()
{
    QFETCH(QString, item);
    QFETCH(QString, pane);
    QFETCH(QStringList, bands);
    // A text other than Ready, so the last check shows that the command set it back.
    Main().Status("Busy");
    MenuItem(item)->trigger();
    QCOMPARE(ActivePaneName(), pane);
    QVERIFY(!Main().ActivePane()->isHidden());
    QCOMPARE(VisibleBands(), bands);
    QCOMPARE(Main().StatusText(), "Ready");
}

void tst_MainMenu::expandAllAnsweredNoChangesNothing()
{
    MakeCurrent(Demo);
    ExplorerTree *tree = Main().tvwExplorer();
    tree->SetSelectedItem(tree->Find(Demo));
    // Covers keys, open state and child counts of the whole source, so a single level read or
    // opened by mistake changes the list.
    const QStringList before = Snapshot(tree->Find(Demo));
    session_->Explorer().SetMenuCommandRan(false);
    session_->prompt.Answer(Prompt::No);

    QAction *item = Main().Menus().Item("mnu_DSNExpandAll");
    QVERIFY(item->isEnabled());
    item->trigger();

    // The flag is set although the answer was No: it tells that the command ran, not that it
    // changed something.
    QVERIFY(session_->Explorer().MenuCommandRan());
    QCOMPARE(session_->prompt.Questions().size(), 1);
    const ScriptedPrompt::Asked asked = session_->prompt.Questions().first();
    QCOMPARE(asked.text, "This process could take some time.\r\nAre you sure you wish to Expand All?");
    QCOMPARE(asked.buttons, Prompt::YesNo);
    QCOMPARE(asked.icon, Prompt::Question);
    QCOMPARE(asked.caption, AppInfo::Title());
    QCOMPARE(Snapshot(tree->Find(Demo)), before);
}

void tst_MainMenu::expandAllAnsweredYesReadsTheWholeDataSource()
{
    MakeCurrent(Customers);
    ExplorerTree *tree = Main().tvwExplorer();
    // A node gone from the tree comes back: every level is read again.
    Nodes().Remove(Customers);
    // Confirms the gap; without it, finding the table after the command would prove nothing.
    QVERIFY(!tree->Find(Customers));
    tree->SetSelectedItem(tree->Find(Demo));
    session_->prompt.Answer(Prompt::Yes);

    Main().Menus().Item("mnu_DSNExpandAll")->trigger();

    QVERIFY(tree->Find(Customers));
    // A column below the restored table and a user in another folder: the reading has to reach the
    // ends of both branches.
    QVERIFY(tree->Find(Customers + "CO=CUSTOMERS:co=CITY:"));
    QVERIFY(tree->Find("DSN=DEMO:US=DEMO:us=CLERK:"));
    int folders = 0;
    // std::function gives the lambda a name by which it can call itself; one declared with auto
    // could not do that.
    std::function<void(QTreeWidgetItem *)> check = [&](QTreeWidgetItem *node) {
        // A placeholder left in place means a level that was not read. The message names its
        // parent, the node to look at.
        QVERIFY2(!TreeTestSupport::IsPlaceholder(node), qPrintable(ExplorerTree::Key(node->parent())));
        if (node->childCount() > 0) {
            ++folders;
            // Childless nodes are passed over, since a leaf or an empty folder has nothing to
            // open.
            QVERIFY2(node->isExpanded(), qPrintable(ExplorerTree::Key(node)));
        }
        for (int i = 0; i < node->childCount(); ++i)
            check(node->child(i));
    };
    check(tree->Find(Demo));
    // Guards against a walk that passes because it met almost nothing.
    QVERIFY(folders > 10);
    QCOMPARE(TreeTestSupport::Children(tree, tree->Find(Demo)).size(), 3);
    QCOMPARE(Main().StatusText(), "Ready");
    // The other data source was not touched.
    QVERIFY(!tree->Find("DSN=SPARE:")->isExpanded());
}

void tst_MainMenu::missingAdministratorIsNotReported()
{
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // With an empty folder as the PATH, no program can be found there by name, as on a machine
    // without the administrator.
    qputenv("PATH", empty.path().toLocal8Bit());
    MainButton("DSN Admin")->trigger();
    // Restored before the checks, as a failed QVERIFY returns at once and would leave later tests
    // with the empty PATH.
    qputenv("PATH", path);
    QVERIFY(session_->prompt.Questions().isEmpty());
    QVERIFY(session_->responder.Errors().isEmpty());
    QCOMPARE(ActivePaneName(), "frmWelcome");
}

void tst_MainMenu::exitClosesAndSavesThePlace()
{
    Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&Main()));
    MenuItem("mnuFileExit")->trigger();
    QVERIFY(!Main().isVisible());
    // The settings were emptied in init, so these are the window's own starting place and size,
    // not restored ones.
    QCOMPARE(Stored("mdiMain", "Left"), "0");
    QCOMPARE(Stored("mdiMain", "Top"), "0");
    QCOMPARE(Stored("mdiMain", "Width"), "9600");
    QCOMPARE(Stored("mdiMain", "Height"), "8700");
    QCOMPARE(Stored("mdiMain", "TreeviewWidth"), "2475");
}

// The .moc include that follows is needed because the class with Q_OBJECT is declared in a source
// file and not in a header.
KX_TEST_MAIN(tst_MainMenu)
#include "tst_MainMenu.moc"
