/*
 * Checks the main window: the data sources it lists, the geometry it stores and restores, its
 * splitter, the DEBUG word of the command line and the record it builds for a dragged node. A
 * window is made for each test but not loaded, so a test can store settings first and then call
 * MDIForm_Load or LoadAndShow. Settings are in twips and widgets in pixels, at 15 twips to the
 * pixel. The tree's items and the entries of Nodes() are two structures that share keys, and
 * several tests compare one with the other or change just one of them.
 */
#include "ScriptedResponder.h"
#include "ShellTestSupport.h"
#include "TestMain.h"

#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/kit/Pane.h"
#include "shell/window/SplitterBar.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/PaneLook.h"

#include <QTreeWidgetItem>

using namespace ShellTestSupport;

// Qt Test runs the slots in the order they are declared, with init and cleanup around each one and
// around each row of a _data function. The last slot changes the list of data sources for good, so
// new tests belong above it.
class tst_mdiMain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsOnlyTheDriversDataSources();
    void refreshStartsAfreshAndPlaceholdersCountOn();
    void closeWritesTheDefaultGeometry();
    void geometryRoundTrips();
    void closeWhileMaximisedKeepsTheLastPlace();
    void unreadableSettingFallsBack_data();
    void unreadableSettingFallsBack();
    void debugWord_data();
    void debugWord();
    void splitter_data();
    void splitter();
    void nodeToDragItem_data();
    void nodeToDragItem();
    void renamedTableGivesItsNewNameBelow();
    void nodeWithoutEntryIsReported();
    void listingGoesOnAfterALongNameAndSkipsRepeats();

private:
    QStringList RootKeys() const;
    // Loads the main window and shows it; false when it never appears.
    bool LoadAndShow();
    void BuildCatalogPath();

    // Declared before main_, so that it is also destroyed after it.
    std::unique_ptr<ScriptedResponder> responder_;
    std::unique_ptr<mdiMain> main_;
};

void tst_mdiMain::initTestCase()
{
    TestFixture::AddDataSource("DEMO");
    // This source, LOCAL and LONGER must stay out of the tree: their drivers differ from the
    // wanted name in case, altogether, or by an added ending. Only DEMO and SPARE are expected, so
    // the driver name has to match exactly.
    TestFixture::AddDataSource("OTHERCASE", TestFixture::Catalog::Empty, "tolvaris odbc");
    TestFixture::AddDataSource("SPARE", TestFixture::Catalog::Fresh);
    TestFixture::AddDataSource("LOCAL", TestFixture::Catalog::Fresh, "SQLite3");
    TestFixture::AddDataSource("LONGER", TestFixture::Catalog::Empty, "Tolvaris ODBC 2");
}

void tst_mdiMain::init()
{
    ClearSettings();
    // Made before the window and released after it, so it is there for the window's whole life.
    responder_ = std::make_unique<ScriptedResponder>();
    main_ = std::make_unique<mdiMain>();
}

void tst_mdiMain::cleanup()
{
    // The window goes first and its deferred deletions are carried out, so that errors raised
    // during the teardown are counted by the check that follows.
    main_.reset();
    FlushDeletes();
    QCOMPARE(responder_->Unexpected(), 0);
    responder_.reset();
}

bool tst_mdiMain::LoadAndShow()
{
    main_->MDIForm_Load();
    main_->show();
    return QTest::qWaitForWindowExposed(main_.get());
}

QStringList tst_mdiMain::RootKeys() const
{
    QStringList keys;
    ExplorerTree *tree = main_->tvwExplorer();
    // Keys come in the order of the tree, so comparing the list also checks the order of the
    // sources.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        keys << ExplorerTree::Key(tree->topLevelItem(i));
    return keys;
}

void tst_mdiMain::listsOnlyTheDriversDataSources()
{
    main_->MDIForm_Load();
    QCOMPARE(RootKeys(), QStringList({"DSN=DEMO:", "DSN=SPARE:"}));
    for (const QString name : {"DEMO", "SPARE"}) {
        QTreeWidgetItem *node = main_->tvwExplorer()->Node("DSN=" + name + ":");
        QCOMPARE(node->text(0), name);
        QCOMPARE(ExplorerTree::Image(node), "DSN Ghost");
        QCOMPARE(ExplorerTree::SelectedImage(node), "DSN Ghost");
        QVERIFY(!node->isExpanded());
        // An unopened source has one child without text, which gives the node something to expand
        // before anything has been read. Its key is "K" and a number, and it has no node type.
        QCOMPARE(node->childCount(), 1);
        const auto placeholder = Nodes().Item(node->child(0));
        QVERIFY(placeholder);
        QVERIFY(placeholder->Key.startsWith('K'));
        QCOMPARE(placeholder->NodeType(), QString());
        QCOMPARE(node->child(0)->text(0), QString());
        QCOMPARE(Nodes().Item("DSN=" + name + ":")->NodeType(), "DSN");
        QCOMPARE(Nodes().Item("DSN=" + name + ":")->NodeData(), name);
    }
    // Two data sources and one placeholder for each.
    QCOMPARE(Nodes().Count(), 4);
    QVERIFY(main_->ActivePane());
    QCOMPARE(main_->ActivePane()->objectName(), "frmWelcome");
    QVERIFY(!main_->ActivePane()->isHidden());
    QCOMPARE(main_->StatusText(), "Ready");
    // The window is loaded but never shown, so isVisible() would be false for everything in it.
    // isVisibleTo and isHidden ask about the widget's own state instead.
    QVERIFY(main_->Toolbar("tbrMain")->isVisibleTo(main_.get()));
    for (int band = 1; band < main_->Bands().size(); ++band)
        QVERIFY(main_->Bands()[band]->isHidden());
}

void tst_mdiMain::refreshStartsAfreshAndPlaceholdersCountOn()
{
    main_->MDIForm_Load();
    // SPARE is listed last, so its placeholder has the highest number so far. mid(1) drops the
    // "K".
    const int before = Nodes().Item(main_->tvwExplorer()->Node("DSN=SPARE:")->child(0))->Key.mid(1).toInt();
    // Puts another pane in front, so that the refresh has a form to unload and a welcome pane to
    // bring back.
    main_->Form("frmAbout");
    main_->PaneDisplay("frmAbout");
    main_->FetchTreeviewRoot();
    // Forms released with deleteLater go only now, before the loaded forms are counted.
    FlushDeletes();
    QCOMPARE(RootKeys(), QStringList({"DSN=DEMO:", "DSN=SPARE:"}));
    // Numbering goes on across a refresh: if SPARE had K2, the new placeholder of DEMO, the first
    // one made, gets K3.
    QCOMPARE(Nodes().Item(main_->tvwExplorer()->Node("DSN=DEMO:")->child(0))->Key, "K" + QString::number(before + 1));
    QCOMPARE(main_->ActivePane()->objectName(), "frmWelcome");
    QCOMPARE(main_->LoadedForms(), QStringList({"frmWelcome"}));
}

void tst_mdiMain::closeWritesTheDefaultGeometry()
{
    QVERIFY(LoadAndShow());
    main_->close();
    QCOMPARE(Stored("mdiMain", "Left"), "0");
    QCOMPARE(Stored("mdiMain", "Top"), "0");
    // 640 pixels times 15. Likewise 8700 is 580 pixels and 2475 is 165.
    QCOMPARE(Stored("mdiMain", "Width"), "9600");
    QCOMPARE(Stored("mdiMain", "Height"), "8700");
    QCOMPARE(Stored("mdiMain", "TreeviewWidth"), "2475");
}

void tst_mdiMain::geometryRoundTrips()
{
    Store("mdiMain", "Left", "1500");
    Store("mdiMain", "Top", "750");
    Store("mdiMain", "Width", "12000");
    Store("mdiMain", "Height", "9000");
    Store("mdiMain", "TreeviewWidth", "3000");
    QVERIFY(LoadAndShow());
    // 1500 / 15 = 100, 750 / 15 = 50, 12000 / 15 = 800 and 9000 / 15 = 600. The tree pane's 3000
    // twips give 200 pixels.
    QCOMPARE(main_->frameGeometry(), QRect(100, 50, 800, 600));
    QCOMPARE(main_->picTreeview()->width(), 200);
    main_->close();
    // The second window reads what the first wrote at its close, not the values stored above, so
    // an error in either direction of the conversion would show.
    main_ = std::make_unique<mdiMain>();
    QVERIFY(LoadAndShow());
    QCOMPARE(main_->frameGeometry(), QRect(100, 50, 800, 600));
    QCOMPARE(main_->picTreeview()->width(), 200);
    main_->close();
    QCOMPARE(Stored("mdiMain", "Left"), "1500");
    QCOMPARE(Stored("mdiMain", "Width"), "12000");
    QCOMPARE(Stored("mdiMain", "TreeviewWidth"), "3000");
}

void tst_mdiMain::closeWhileMaximisedKeepsTheLastPlace()
{
    Store("mdiMain", "Left", "1500");
    Store("mdiMain", "Width", "12000");
    main_->MDIForm_Load();
    main_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    // Half the splitter's 75 twips comes off the pointer: 2400 + 1500 - 37.5 = 3862.5, which holds
    // 257 whole pixels or 3855 twips. The pane ends 60 twips further on, at the 3915 expected
    // below.
    main_->picSplitter_MouseMove(1, 0, 1500, 0);
    main_->close();
    QCOMPARE(Stored("mdiMain", "Left"), "1500");
    QCOMPARE(Stored("mdiMain", "Width"), "12000");
    // No Top was stored beforehand, and a close while maximised adds none. The tree pane's width
    // is written all the same.
    QCOMPARE(Stored("mdiMain", "Top"), QString());
    QCOMPARE(Stored("mdiMain", "TreeviewWidth"), "3915");
}

void tst_mdiMain::unreadableSettingFallsBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Each row spoils one setting: letters, an empty text, and digits with a letter after them,
    // which must not be read as 12.
    QTest::newRow("width") << "Width" << "wide";
    QTest::newRow("left") << "Left" << "";
    QTest::newRow("tree width") << "TreeviewWidth" << "12x";
}

void tst_mdiMain::unreadableSettingFallsBack()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    Store("mdiMain", key, value);
    main_->MDIForm_Load();
    // Falling back is silent. The window takes the default size and goes on to list its sources
    // and show the welcome pane.
    QCOMPARE(responder_->Errors().size(), 0);
    QCOMPARE(main_->frameGeometry(), QRect(0, 0, 640, 580));
    QCOMPARE(main_->picTreeview()->width(), 165);
    QCOMPARE(RootKeys(), QStringList({"DSN=DEMO:", "DSN=SPARE:"}));
    QCOMPARE(main_->ActivePane()->objectName(), "frmWelcome");
}

void tst_mdiMain::debugWord_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("debug");
    QTest::newRow("none") << QStringList() << false;
    QTest::newRow("alone") << QStringList({"DEBUG"}) << true;
    // The word counts anywhere inside an argument, but only in capitals, as the last two rows
    // show.
    QTest::newRow("inside a word") << QStringList({"-xDEBUGGING"}) << true;
    QTest::newRow("among others") << QStringList({"one", "DEBUG", "two"}) << true;
    QTest::newRow("small letters") << QStringList({"debug"}) << false;
    QTest::newRow("mixed") << QStringList({"Debug"}) << false;
}

void tst_mdiMain::debugWord()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, debug);
    QCOMPARE(modGUI::CommandLineHasDebug(arguments), debug);
}

void tst_mdiMain::splitter_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("splitterLeftTwips");
    QTest::addColumn<int>("treePaneTwips");
    // At start the splitter (75 twips) stands at 2400, the tree pane is 2475.
    QTest::newRow("right, on a pixel") << 1 << 1000.0 << 3360 << 3420;
    // The pointer stands on the middle of the splitter, 37.5 twips in, so the splitter stays at
    // 2400. The pane still shrinks from 2475 to 2460, because after a move it ends 60 twips past
    // the splitter's left edge, where at the start it was 75.
    QTest::newRow("half rounds to even") << 1 << 37.5 << 2400 << 2460;
    // 2400 - 1000 - 37.5 = 1362.5, which is 90 whole pixels, or 1350 twips.
    QTest::newRow("left") << 1 << -1000.0 << 1350 << 1410;
    // 2400 - 2347.5 - 37.5 = 15, the leftmost place that is still accepted in these rows. The next
    // one would come out below zero and leaves everything as it was.
    QTest::newRow("to the far left stops at 15") << 1 << -2347.5 << 15 << 75;
    QTest::newRow("past the left edge is ignored") << 1 << -3000.0 << 2400 << 2475;
    QTest::newRow("right button") << 2 << 1000.0 << 2400 << 2475;
    // 3 is the left and the right button together. The splitter follows only when the button value
    // is exactly 1.
    QTest::newRow("both buttons") << 3 << 1000.0 << 2400 << 2475;
}

void tst_mdiMain::splitter()
{
    QFETCH(int, button);
    QFETCH(double, x);
    QFETCH(int, splitterLeftTwips);
    QFETCH(int, treePaneTwips);
    QVERIFY(LoadAndShow());
    main_->picSplitter_MouseMove(button, 0, x, 0);
    QCoreApplication::processEvents();
    QCOMPARE(main_->picSplitter()->x() * 15, splitterLeftTwips);
    QCOMPARE(main_->picTreeview()->width() * 15, treePaneTwips);
    // 2475 marks the rows in which nothing moved. In the others the tree must have been fitted to
    // its pane again, 4 pixels (60 twips) narrower and just as high.
    if (treePaneTwips != 2475) {
        QCOMPARE(main_->tvwExplorer()->width(), main_->picTreeview()->width() - 4);
        QCOMPARE(main_->tvwExplorer()->height(), main_->picTreeview()->height());
    }
}

void tst_mdiMain::BuildCatalogPath()
{
    main_->MDIForm_Load();
    // The qualification is needed: the plain name would find this member, which takes no argument.
    // The window is loaded first, so the made-up path under "DSN=d:" joins a tree that already has
    // its roots.
    ShellTestSupport::BuildCatalogPath(Nodes());
}

void tst_mdiMain::nodeToDragItem_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QString>("icon");
    // In these keys a folder's step is in capitals and repeats the name of its parent, while a
    // single object's step is in small letters and brings a name of its own. So "CO=t:" gives the
    // data d, b, t, and "co=c:" below it gives d, b, t, c. The type is the word of the last step,
    // and its case tells folder from object.
    const QString db = "DSN=d:DB=d:db=b:";
    const QString ta = db + "TA=b:ta=t:";
    QTest::newRow("data source") << "DSN=d:" << "DSN" << QStringList{"d"} << "";
    QTest::newRow("files") << "DSN=d:FI=d:" << "FI" << QStringList{"d"} << "Drag File";
    QTest::newRow("file") << "DSN=d:FI=d:fi=f:" << "fi" << QStringList{"d", "f"} << "Drag File";
    QTest::newRow("fields") << "DSN=d:FI=d:fi=f:FD=f:" << "FD" << QStringList{"d", "f"} << "Drag Field";
    QTest::newRow("field") << "DSN=d:FI=d:fi=f:FD=f:fd=x:" << "fd" << QStringList{"d", "f", "x"} << "Drag Field";
    QTest::newRow("databases") << "DSN=d:DB=d:" << "DB" << QStringList{"d"} << "Drag Database";
    QTest::newRow("database") << db << "db" << QStringList{"d", "b"} << "Drag Database";
    QTest::newRow("tables") << db + "TA=b:" << "TA" << QStringList{"d", "b"} << "Drag Table";
    QTest::newRow("table") << ta << "ta" << QStringList{"d", "b", "t"} << "Drag Table";
    QTest::newRow("columns") << ta + "CO=t:" << "CO" << QStringList{"d", "b", "t"} << "Drag Column";
    QTest::newRow("column") << ta + "CO=t:co=c:" << "co" << QStringList{"d", "b", "t", "c"} << "Drag Column";
    QTest::newRow("special columns") << ta + "SCO=t:" << "SCO" << QStringList{"d", "b", "t"} << "";
    QTest::newRow("table privileges") << ta + "TBLPRV=t:" << "TBLPRV" << QStringList{"d", "b", "t"} << "Drag User";
    QTest::newRow("table privilege") << ta + "TBLPRV=t:tblprv=u:" << "tblprv" << QStringList{"d", "b", "t", "u"}
                                     << "Drag User";
    QTest::newRow("database privileges") << db + "DBPRV=b:" << "DBPRV" << QStringList{"d", "b"} << "Drag User";
    QTest::newRow("database privilege") << db + "DBPRV=b:dbprv=u:" << "dbprv" << QStringList{"d", "b", "u"}
                                        << "Drag User";
    QTest::newRow("users") << "DSN=d:US=d:" << "US" << QStringList{"d"} << "Drag User";
    QTest::newRow("user") << "DSN=d:US=d:us=u:" << "us" << QStringList{"d", "u"} << "Drag User";
}

void tst_mdiMain::nodeToDragItem()
{
    QFETCH(QString, key);
    QFETCH(QString, type);
    QFETCH(QStringList, data);
    QFETCH(QString, icon);
    BuildCatalogPath();
    const DragItem item = main_->NodeToDragItem(main_->tvwExplorer()->Node(key));
    QCOMPARE(item.Node, Nodes().Item(key));
    QCOMPARE(item.NodeType, type);
    QCOMPARE(item.Data, data);
    // An empty icon name stands for a node that has no drag picture. The others are compared as
    // images, since QPixmap offers no comparison by content.
    if (icon.isEmpty())
        QVERIFY(item.DragIcon.isNull());
    else
        QCOMPARE(item.DragIcon.toImage(), main_->imlIcons().Picture(icon).toImage());
}

void tst_mdiMain::renamedTableGivesItsNewNameBelow()
{
    BuildCatalogPath();
    const QString oldKey = "DSN=d:DB=d:db=b:TA=b:ta=t:";
    // Only the table's own entry gets the new key and name. The tree and the entries below keep
    // "ta=t:" in their keys, which is why the column is still looked up under the old one.
    Nodes().ChangeKey(oldKey, "DSN=d:DB=d:db=b:TA=b:ta=t2:");
    Nodes().Item("DSN=d:DB=d:db=b:TA=b:ta=t2:")->SetNodeData("t2");
    const DragItem item = main_->NodeToDragItem(main_->tvwExplorer()->Node(oldKey + "CO=t:co=c:"));
    // The new name t2 turns up although the column's key still says t, so the names come from the
    // entries along the path and not from the text of the key.
    QCOMPARE(item.Data, QStringList({"d", "b", "t2", "c"}));

    // Empty space and a placeholder give records without names or pictures.
    const DragItem none = main_->NodeToDragItem(nullptr);
    // No node gives no entry at all, whereas the placeholder below does have its entry and lacks
    // only type, data and picture.
    QVERIFY(!none.Node);
    QVERIFY(none.NodeType.isEmpty() && none.Data.isEmpty() && none.DragIcon.isNull());
    QTreeWidgetItem *users = main_->tvwExplorer()->Node("DSN=d:US=d:");
    // The placeholder is the last child of the Users folder.
    const DragItem placeholder = main_->NodeToDragItem(users->child(users->childCount() - 1));
    QVERIFY(placeholder.Node);
    QVERIFY(placeholder.NodeType.isEmpty() && placeholder.Data.isEmpty() && placeholder.DragIcon.isNull());
}

void tst_mdiMain::nodeWithoutEntryIsReported()
{
    BuildCatalogPath();
    // Added to the tree alone, so Nodes() has no entry for its key.
    QTreeWidgetItem *stray = main_->tvwExplorer()->Add("DSN=d:", 4, "stray", "stray");
    // The answer has to be lined up before the call, because the error is raised and answered
    // while NodeToDragItem runs.
    responder_->Answer(ErrorResponder::Ignore);
    const DragItem item = main_->NodeToDragItem(stray);
    QCOMPARE(responder_->Errors().size(), 1);
    QCOMPARE(responder_->Errors().first().routine, "mdiMain.NodeToDragItem");
    // After Ignore the call still returns, with a record that has no type.
    QVERIFY(item.NodeType.isEmpty());
}

// Runs last: it adds data sources for the rest of the process.
void tst_mdiMain::listingGoesOnAfterALongNameAndSkipsRepeats()
{
    const QString longName(1100, QChar('L'));
    QFile ini(TestFixture::Folder() + "/odbc.ini");
    QVERIFY(ini.open(QIODevice::Append | QIODevice::Text));
    // Besides the long name and AFTER, this appends a second SPARE and a "demo" that differs from
    // DEMO only in case. Both count as repeats and must not be listed again.
    ini.write(QString("[%1]\nDriver = Tolvaris ODBC\n\n[SPARE]\nDriver = Tolvaris ODBC\n\n"
                      "[demo]\nDriver = Tolvaris ODBC\n\n[AFTER]\nDriver = Tolvaris ODBC\n\n")
                  .arg(longName)
                  .toUtf8());
    // Closing writes the buffered text to the file, which must be complete before the load lists
    // the sources.
    ini.close();
    main_->MDIForm_Load();
    const QStringList keys = RootKeys();
    // DEMO, SPARE, the long name and AFTER. AFTER stands last in the file, so its presence shows
    // that neither the long name nor the repeats ended the listing.
    QCOMPARE(keys.size(), 4);
    QCOMPARE(keys[0], "DSN=DEMO:");
    QCOMPARE(keys[1], "DSN=SPARE:");
    // Only the beginning is compared, so the test leaves open how much of the 1100 letters is
    // kept.
    QVERIFY(keys[2].startsWith("DSN=LLLL"));
    QCOMPARE(keys[3], "DSN=AFTER:");
    QCOMPARE(responder_->Errors().size(), 0);
}

KX_TEST_MAIN(tst_mdiMain)
#include "tst_mdiMain.moc"
