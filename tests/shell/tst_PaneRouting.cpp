/*
 * Checks how the main window turns a request for a pane into a call on that pane, using recording
 * panes registered under the real pane names. A test calls PaneDisplay, PaneEdit, PaneAddNew,
 * PaneDelete or DisplayNode and then reads the shared log of RecordingPane, which tells the entry
 * reached and the values passed, next to the active pane, the visible bands and the status text.
 * The registrations are made once and serve the whole run, while window, settings and log start
 * anew for each test. An error a test expects has to be answered through the responder beforehand,
 * since cleanup fails on one that was not.
 */
#include "RecordingPane.h"
#include "ScriptedResponder.h"
#include "ShellTestSupport.h"
#include "TestMain.h"

#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/panes/frmDSN.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QToolBar>

using namespace ShellTestSupport;

namespace {
// A pane that unloads itself from its own toolbar handler.
class SelfUnloadingPane : public Pane {
public:
    using Pane::Pane;
    int Display(const QStringList &) override
    {
        show();
        return 0;
    }
    void tbr_ButtonClick(QAction *) override
    {
        // The pane is still used after it has asked to be unloaded. Setting the property works
        // only because the unloading defers the deletion until the handler has returned.
        Router()->UnloadForm(FormName());
        setProperty("clicked", true);
    }
};

using Calls = QList<RecordingPane::Call>;

// Writes the calls as one line, such as "frmFile.Display(d,f)", with "; " between two calls. An
// empty log gives an empty string, which displayNode expects where no pane is reached.
QString Describe(const Calls &calls)
{
    QStringList lines;
    for (const auto &call : calls)
        lines << call.pane + "." + call.entry + "(" + call.values.join(",") + ")";
    return lines.join("; ");
}
}

class tst_PaneRouting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void itemsOption_data();
    void itemsOption();
    void valuesPerPane_data();
    void valuesPerPane();
    void fewerValuesThanThePaneTakes_data();
    void fewerValuesThanThePaneTakes();
    void paneNotBuiltIsNotShown();
    void onlyTheActivePanesBandShows_data();
    void onlyTheActivePanesBandShows();
    void samePaneAgainIsRefilled();
    void tableDataPaneIsDiscarded();
    void toolbarClickReachesTheActivePane();
    void paneUnloadsItselfFromItsHandler();
    void displayNode_data();
    void displayNode();
    void displayNodeOfADataSource();
    void statusLine();

private:
    QStringList VisibleBands() const;
    // Declared before main_, so that the window is destroyed first even if cleanup has not run to
    // its end.
    std::unique_ptr<ScriptedResponder> responder_;
    std::unique_ptr<mdiMain> main_;
};

void tst_PaneRouting::initTestCase()
{
    TestFixture::AddDataSource("DEMO");
    // The recording panes take the place of the real ones for these names. frmDSN, frmWelcome,
    // frmAbout and frmOptions are left out, so tests that show those get the panes the program
    // itself registers.
    for (const QString name : {"frmTable", "frmColumn", "frmColumns", "frmSpecialCols", "frmTableData", "frmFile",
                               "frmFields", "frmField", "frmDatabases", "frmDatabase", "frmTables", "frmUsers",
                               "frmUser", "frmDBPRVs", "frmDBPRV", "frmTBLPRVs", "frmTBLPRV", "frmCSVExport"})
        RecordingPane::RegisterAs(name);
    PaneRegistry::Register("frmUpSelf", [](QWidget *parent) -> Pane * { return new SelfUnloadingPane("frmUpSelf", parent); });
    // Leaves a pane name that the window routes to but nothing can build; paneNotBuiltIsNotShown
    // and the "files" row of displayNode depend on it.
    PaneRegistry::Unregister("frmFiles");
}

// Qt Test runs init and cleanup around each data row, not just around each test function, so no
// row sees the window or the options of the row before. The settings are cleared before the window
// is built, and the responder stands ready before the window can report anything.
void tst_PaneRouting::init()
{
    ClearSettings();
    RecordingPane::Log().clear();
    responder_ = std::make_unique<ScriptedResponder>();
    main_ = std::make_unique<mdiMain>();
    main_->MDIForm_Load();
}

void tst_PaneRouting::cleanup()
{
    // The window goes first and its deferred deletions are run while the responder still exists,
    // so an error raised during the teardown is counted as well.
    main_.reset();
    FlushDeletes();
    QCOMPARE(responder_->Unexpected(), 0);
    responder_.reset();
}

// isHidden asks about the band alone. isVisible would also depend on the main window, which init
// does not show. The names come in the order of Bands(), and the expected lists have to keep that
// order.
QStringList tst_PaneRouting::VisibleBands() const
{
    QStringList shown;
    for (QToolBar *band : main_->Bands())
        if (!band->isHidden())
            shown << band->objectName();
    return shown;
}

void tst_PaneRouting::itemsOption_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("entry");
    // A record pane opens for editing when the option is 1, and also when it is missing or not a
    // number, so 1 is the fallback. A number such as 0 or 2 gives Display. A grid pane is
    // displayed even with 1.
    QTest::newRow("1, record pane") << "1" << "frmTable" << "Edit";
    QTest::newRow("0, record pane") << "0" << "frmTable" << "Display";
    QTest::newRow("missing") << "" << "frmColumn" << "Edit";
    QTest::newRow("not a number") << "many" << "frmColumn" << "Edit";
    QTest::newRow("2") << "2" << "frmTable" << "Display";
    QTest::newRow("1, grid pane") << "1" << "frmColumns" << "Display";
}

void tst_PaneRouting::itemsOption()
{
    QFETCH(QString, items);
    QFETCH(QString, pane);
    QFETCH(QString, entry);
    // An empty text in the data means that nothing is stored at all, which is a different case
    // from a stored text that is no number.
    if (!items.isEmpty())
        Store("Options", "Items", items);
    const QStringList values{"DEMO", "SALES", "ORDERS", "QTY"};
    QCOMPARE(main_->PaneDisplay(pane, values), 0);
    const Calls &log = RecordingPane::Log();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().pane, pane);
    QCOMPARE(log.first().entry, entry);
    // Four values are given each time, and the pane gets as many as it takes: frmColumn gets all
    // four, the other two panes get DEMO, SALES and ORDERS, without QTY.
    QCOMPARE(log.first().values, values.mid(0, pane == "frmColumn" ? 4 : 3));
    QCOMPARE(main_->ActivePane()->objectName(), pane);
    QCOMPARE(main_->StatusText(), "Ready");
}

void tst_PaneRouting::valuesPerPane_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("count");
    // The count is the number of values that name an existing object, from the data source down.
    // AddNew gets one fewer, because the new object has no name yet: with 4 for frmColumn, Edit
    // logs DS, ONE, TWO, THREE and AddNew logs DS, ONE, TWO.
    const QList<std::pair<QString, int>> editCounts{{"frmFile", 2},  {"frmDatabase", 2}, {"frmUser", 2},
                                                    {"frmField", 3}, {"frmTable", 3},    {"frmDBPRV", 3},
                                                    {"frmColumn", 4}, {"frmTBLPRV", 4}};
    for (const auto &[pane, count] : editCounts) {
        QTest::addRow("AddNew %s", qPrintable(pane)) << "AddNew" << pane << count - 1;
        QTest::addRow("Edit %s", qPrintable(pane)) << "Edit" << pane << count;
        QTest::addRow("Delete %s", qPrintable(pane)) << "Delete" << pane << count;
        QTest::addRow("Display %s", qPrintable(pane)) << "Display" << pane << count;
    }
    const QList<std::pair<QString, int>> displayCounts{
        {"frmDatabases", 1}, {"frmUsers", 1}, {"frmCSVExport", 1}, {"frmFields", 2},     {"frmTables", 2},
        {"frmDBPRVs", 2},    {"frmColumns", 3}, {"frmSpecialCols", 3}, {"frmTableData", 3}, {"frmTBLPRVs", 3}};
    for (const auto &[pane, count] : displayCounts)
        QTest::addRow("Display %s", qPrintable(pane)) << "Display" << pane << count;
}

void tst_PaneRouting::valuesPerPane()
{
    QFETCH(QString, operation);
    QFETCH(QString, pane);
    QFETCH(int, count);
    // With the option missing, PaneDisplay would open the record panes through Edit and the
    // Display rows would fail.
    Store("Options", "Items", "0");
    // Five values are one more than the largest count in the data, so in each row at least one
    // value has to be cut off.
    const QStringList values{"DS", "ONE", "TWO", "THREE", "FOUR"};
    if (operation == "AddNew")
        main_->PaneAddNew(pane, values);
    else if (operation == "Edit")
        main_->PaneEdit(pane, values);
    else if (operation == "Delete")
        main_->PaneDelete(pane, values);
    else
        main_->PaneDisplay(pane, values);
    const Calls &log = RecordingPane::Log();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().entry, operation);
    QCOMPARE(log.first().values, values.mid(0, count));
    QCOMPARE(main_->ActivePane()->objectName(), pane);
    QCOMPARE(main_->StatusText(), "Ready");
    // Grid and other panes are never asked to add, edit or delete.
    RecordingPane::Log().clear();
    main_->PaneEdit("frmColumns", values);
    QVERIFY(RecordingPane::Log().isEmpty());
}

void tst_PaneRouting::fewerValuesThanThePaneTakes_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("routine");
    QTest::newRow("display") << "Display" << "mdiMain.PaneDisplay";
    QTest::newRow("edit") << "Edit" << "mdiMain.PaneEdit";
    QTest::newRow("add") << "AddNew" << "mdiMain.PaneAddNew";
}

void tst_PaneRouting::fewerValuesThanThePaneTakes()
{
    QFETCH(QString, operation);
    QFETCH(QString, routine);
    Store("Options", "Items", "0");
    // The text differs from "Ready", so the last check proves that the line is reset on the
    // failing path too.
    main_->Status("Busy");
    // The answer is queued before the call, because the error is reported while the call is still
    // running.
    responder_->Answer(ErrorResponder::Ignore);
    const QStringList values{"DS"};
    if (operation == "Display")
        main_->PaneDisplay("frmColumn", values);
    else if (operation == "Edit")
        main_->PaneEdit("frmColumn", values);
    else
        main_->PaneAddNew("frmColumn", values);
    // One value is too few even for AddNew, which takes three for frmColumn. The error is reported
    // once, under the name of the entry that was called, and the empty log shows that the pane
    // never got an incomplete list.
    QCOMPARE(responder_->Errors().size(), 1);
    QCOMPARE(responder_->Errors().first().routine, routine);
    QCOMPARE(responder_->Errors().first().additional, "None");
    QCOMPARE(responder_->Errors().first().number, 9L);
    QVERIFY(RecordingPane::Log().isEmpty());
    QCOMPARE(main_->StatusText(), "Ready");
}

void tst_PaneRouting::paneNotBuiltIsNotShown()
{
    Store("Options", "Items", "0");
    main_->PaneDisplay("frmTable", {"DS", "DB", "T"});
    main_->Status("Busy");
    // A pane that cannot be built gives -1 and leaves everything as it was: the table pane stays
    // active with its band, and the status text stays "Busy". This differs from too few values,
    // where the line goes back to "Ready".
    QCOMPARE(main_->PaneDisplay("frmFiles", {"DS"}), -1);
    main_->PaneEdit("frmNotYet", {"DS", "X"});
    QCOMPARE(main_->ActivePane()->objectName(), "frmTable");
    QVERIFY(!main_->ActivePane()->isHidden());
    QCOMPARE(VisibleBands(), QStringList({"tbrMain", "tbrTable"}));
    QCOMPARE(main_->StatusText(), "Busy");
}

void tst_PaneRouting::onlyTheActivePanesBandShows_data()
{
    // The bands expected once the pane is shown. tbrMain stays in all rows, and a pane without a
    // band of its own, such as frmWelcome, leaves it alone. The band of frmTableData is
    // tbrViewData, so the band's name does not follow from the pane's.
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QStringList>("bands");
    QTest::newRow("table") << "frmTable" << QStringList{"tbrMain", "tbrTable"};
    QTest::newRow("column") << "frmColumn" << QStringList{"tbrMain", "tbrColumn"};
    QTest::newRow("table data") << "frmTableData" << QStringList{"tbrMain", "tbrViewData"};
    QTest::newRow("about") << "frmAbout" << QStringList{"tbrMain", "tbrAbout"};
    QTest::newRow("welcome") << "frmWelcome" << QStringList{"tbrMain"};
    QTest::newRow("options") << "frmOptions" << QStringList{"tbrMain"};
    QTest::newRow("export") << "frmCSVExport" << QStringList{"tbrMain"};
}

void tst_PaneRouting::onlyTheActivePanesBandShows()
{
    QFETCH(QString, pane);
    QFETCH(QStringList, bands);
    Store("Options", "Items", "0");
    QCOMPARE(VisibleBands(), QStringList({"tbrMain"}));
    // The table pane is shown first, so that each row also checks that its band and the pane
    // itself go away when another pane takes over.
    main_->PaneDisplay("frmTable", {"DS", "DB", "T"});
    QPointer<Pane> table = main_->ActivePane();
    main_->PaneDisplay(pane, {"DS", "DB", "T", "C"});
    QCOMPARE(VisibleBands(), bands);
    // In the "table" row the second display addresses the same pane, which has to stay visible.
    if (pane != "frmTable")
        QVERIFY(table->isHidden());
}

void tst_PaneRouting::samePaneAgainIsRefilled()
{
    Store("Options", "Items", "0");
    main_->PaneDisplay("frmColumns", {"DS", "DB", "T"});
    Pane *pane = main_->ActivePane();
    // The band is hidden by hand as a marker. If the second display went through the full change
    // of panes, it would show the band again; it stays hidden because the active pane is only
    // filled anew.
    main_->Toolbar("tbrColumns")->hide();
    main_->Status("Busy");
    main_->PaneDisplay("frmColumns", {"DS", "DB", "U"});
    QCOMPARE(main_->ActivePane(), pane);
    QVERIFY(!pane->isHidden());
    QVERIFY(main_->Toolbar("tbrColumns")->isHidden());
    QCOMPARE(RecordingPane::Log().size(), 2);
    QCOMPARE(RecordingPane::Log().last().values, QStringList({"DS", "DB", "U"}));
    QCOMPARE(main_->StatusText(), "Ready");
}

// Unlike other panes, the table data pane is not kept for later use: showing it again builds a new
// one, and moving to another pane drops it.
void tst_PaneRouting::tableDataPaneIsDiscarded()
{
    Store("Options", "Items", "0");
    main_->PaneDisplay("frmTableData", {"DS", "DB", "T"});
    QPointer<Pane> first = main_->ActivePane();
    main_->PaneDisplay("frmTableData", {"DS", "DB", "T"});
    QPointer<Pane> second = main_->ActivePane();
    // Discarded panes are deleted later, so the guarded pointers turn null only after the pending
    // deletions have run.
    FlushDeletes();
    QVERIFY(!first);
    QVERIFY(second);
    QCOMPARE(VisibleBands(), QStringList({"tbrMain", "tbrViewData"}));
    main_->PaneDelete("frmTable", {"DS", "DB", "T"});
    FlushDeletes();
    QVERIFY(!second);
    QVERIFY(!main_->LoadedForm("frmTableData"));
    QCOMPARE(VisibleBands(), QStringList({"tbrMain", "tbrTable"}));
}

void tst_PaneRouting::toolbarClickReachesTheActivePane()
{
    Store("Options", "Items", "0");
    main_->PaneDisplay("frmDBPRV", {"DS", "DB", "U"});
    RecordingPane::Log().clear();
    main_->Toolbar("tbrDBPRV")->findChild<QAction *>("User Edit")->trigger();
    // The band of another pane is clicked here, and the click still arrives at frmDBPRV: the
    // active pane decides where a click goes, not the band that holds the button.
    main_->Toolbar("tbrUser")->findChild<QAction *>("User Edit")->trigger();
    const Calls &log = RecordingPane::Log();
    QCOMPARE(Describe(log), "frmDBPRV.tbr_ButtonClick(User Edit); frmDBPRV.tbr_ButtonClick(User Edit)");

    QToolBar *table = main_->Toolbar("tbrTable");
    QCOMPARE(table->property("Tag").toString(), "Table");
    QStringList keys;
    for (QAction *button : table->actions())
        keys << button->objectName();
    QCOMPARE(keys, QStringList({"Up1", "Table Add", "Table Edit", "Table Delete", "OK", "Cancel", "Undo", "ViewData"}));
    QCOMPARE(table->findChild<QAction *>("OK")->property("Tag").toString(), QString());
    QCOMPARE(table->findChild<QAction *>("Undo")->toolTip(), "Undo changes");
    QCOMPARE(main_->Toolbar("tbrFiles")->findChild<QAction *>("Up1")->toolTip(), "No where to go!");
    QCOMPARE(main_->Toolbar("tbrViewData")->findChild<QAction *>("Refresh")->text(), "Refresh");
    QCOMPARE(main_->Toolbar("tbrAbout")->actions().size(), 0);
    // Bands() counts the hidden bands and tbrMain too; VisibleBands is what narrows the list.
    QCOMPARE(main_->Bands().size(), 20);
}

void tst_PaneRouting::paneUnloadsItselfFromItsHandler()
{
    main_->PaneDisplay("frmUpSelf");
    QPointer<Pane> pane = main_->ActivePane();
    // The button is borrowed from the table pane's band, which works because clicks go to
    // whichever pane is active.
    main_->Toolbar("tbrTable")->findChild<QAction *>("Up1")->trigger();
    // These two checks must come before FlushDeletes: the pane has to survive its own handler, and
    // only the deferred deletion may remove it.
    QVERIFY(pane);
    QVERIFY(pane->property("clicked").toBool());
    FlushDeletes();
    QVERIFY(!pane);
    QVERIFY(!main_->LoadedForm("frmUpSelf"));
}

void tst_PaneRouting::displayNode_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // A key is a path of "name=value:" parts. The upper-case group parts repeat the name of their
    // parent, and the lower-case parts name an object. So "DSN=d:DB=d:db=b:TA=b:ta=t:CO=t:co=c:"
    // has to reach frmColumn with d, b, t, c, taken from DSN, db, ta and co.
    const QString db = "DSN=d:DB=d:db=b:";
    const QString ta = db + "TA=b:ta=t:";
    QTest::newRow("files") << "0" << "DSN=d:FI=d:" << "";
    QTest::newRow("file") << "0" << "DSN=d:FI=d:fi=f:" << "frmFile.Display(d,f)";
    QTest::newRow("fields") << "0" << "DSN=d:FI=d:fi=f:FD=f:" << "frmFields.Display(d,f)";
    QTest::newRow("field") << "0" << "DSN=d:FI=d:fi=f:FD=f:fd=x:" << "frmField.Display(d,f,x)";
    QTest::newRow("databases") << "0" << "DSN=d:DB=d:" << "frmDatabases.Display(d)";
    QTest::newRow("database") << "0" << db << "frmDatabase.Display(d,b)";
    QTest::newRow("tables") << "0" << db + "TA=b:" << "frmTables.Display(d,b)";
    QTest::newRow("table") << "0" << ta << "frmTable.Display(d,b,t)";
    QTest::newRow("columns") << "0" << ta + "CO=t:" << "frmColumns.Display(d,b,t)";
    QTest::newRow("special columns") << "0" << ta + "SCO=t:" << "frmSpecialCols.Display(d,b,t)";
    QTest::newRow("column") << "0" << ta + "CO=t:co=c:" << "frmColumn.Display(d,b,t,c)";
    QTest::newRow("column, items 1") << "1" << ta + "CO=t:co=c:" << "frmColumn.Edit(d,b,t,c)";
    QTest::newRow("table privileges") << "0" << ta + "TBLPRV=t:" << "frmTBLPRVs.Display(d,b,t)";
    QTest::newRow("table privilege") << "0" << ta + "TBLPRV=t:tblprv=u:" << "frmTBLPRV.Display(d,b,t,u)";
    QTest::newRow("database privileges") << "0" << db + "DBPRV=b:" << "frmDBPRVs.Display(d,b)";
    QTest::newRow("database privilege") << "0" << db + "DBPRV=b:dbprv=u:" << "frmDBPRV.Display(d,b,u)";
    QTest::newRow("users") << "0" << "DSN=d:US=d:" << "frmUsers.Display(d)";
    QTest::newRow("user") << "0" << "DSN=d:US=d:us=u:" << "frmUser.Display(d,u)";
}

void tst_PaneRouting::displayNode()
{
    QFETCH(QString, items);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    Store("Options", "Items", items);
    BuildCatalogPath(Nodes());
    // DisplayNode takes no argument and works on the window's current item, so the item has to be
    // set from the node before the call.
    main_->CurrentItem() = main_->NodeToDragItem(main_->tvwExplorer()->Node(key));
    main_->DisplayNode();
    // The files grid pane is not built in this test: nothing is shown.
    QCOMPARE(Describe(RecordingPane::Log()), expected);
    // The pane's name is the part of the expected text before the first dot. Where no pane is
    // reached, the welcome pane that was up from the start stays active.
    QCOMPARE(main_->ActivePane()->objectName(), expected.isEmpty() ? "frmWelcome" : expected.section('.', 0, 0));

    // A placeholder shows nothing and keeps the pane.
    RecordingPane::Log().clear();
    QTreeWidgetItem *users = main_->tvwExplorer()->Node("DSN=d:US=d:");
    // The placeholder is the last child of the users node. The pane shown above has to stay active
    // after it, as the second comparison confirms.
    main_->CurrentItem() = main_->NodeToDragItem(users->child(users->childCount() - 1));
    main_->DisplayNode();
    QVERIFY(RecordingPane::Log().isEmpty());
    QCOMPARE(main_->ActivePane()->objectName(), expected.isEmpty() ? "frmWelcome" : expected.section('.', 0, 0));
}

// Data sources have a real pane here, not a recording one, so the result is read from its title
// instead of the log. Nothing has connected to DEMO, hence "(Unconnected)".
void tst_PaneRouting::displayNodeOfADataSource()
{
    main_->CurrentItem() = main_->NodeToDragItem(main_->tvwExplorer()->Node("DSN=DEMO:"));
    main_->DisplayNode();
    auto *pane = qobject_cast<frmDSN *>(main_->ActivePane());
    QVERIFY(pane);
    QCOMPARE(pane->lblTitle(0)->text(), "DEMO (Unconnected) - Datasource Properties");
}

void tst_PaneRouting::statusLine()
{
    main_->Status("Expanding DSN=DEMO:");
    QCOMPARE(main_->StatusText(), "Expanding DSN=DEMO:");
    // An empty text clears the line; it is not replaced by "Ready".
    main_->Status("");
    QCOMPARE(main_->StatusText(), QString());
}

KX_TEST_MAIN(tst_PaneRouting)
#include "tst_PaneRouting.moc"
