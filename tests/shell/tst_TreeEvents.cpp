#include "PaintCounter.h"
#include "RecordingPane.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/Connections.h"
#include "shell/explorer/DropHandler.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/kit/PaneRouter.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/explorer/TreeEvents.h"
#include "shell/explorer/TreeNavigation.h"
#include "shell/window/mdiMain.h"
#include "shell/explorer/modDragAndDrop.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>

using namespace ShellTestSupport;

class tst_TreeEvents : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void leftClickShowsThePaneOfTheNode();
    void aReleaseThatComesFirstWaitsForItsPress_data();
    void aReleaseThatComesFirstWaitsForItsPress();
    void rightClickPopsTheMenuAndGivesTheSelectionBack_data();
    void rightClickPopsTheMenuAndGivesTheSelectionBack();
    void collapseRenewsTheCurrentItem();
    void aCollapsePaintsItsStatusOnce();
    void heldTextsReachTheLabelOnlyWhenLetGo();
    void dragOfANodeIsRefusedEverywhere();
    void dragAndDropGoThroughTheInstalledHandler_data();
    void dragAndDropGoThroughTheInstalledHandler();
    void dataSourceIsNeverDragged();
    void dropAfterACollapseDropsNothing();
    void enterNeverReachesTheTree();
    void asteriskOpensNothing_data();
    void asteriskOpensNothing();

private:
    ExplorerTree *tree() const { return session_->Main().tvwExplorer(); }
    // Where a user clicks a node: on the part of its row that is in view.
    QPoint At(const QString &key) const
    {
        return tree()->visualItemRect(tree()->Node(key)).intersected(tree()->viewport()->rect()).center();
    }
    // An event of the mouse made at the moment given, in milliseconds.
    void Send(QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons buttons,
              ulong moment = 0);
    void Click(const QString &key, Qt::MouseButton button = Qt::LeftButton);

    std::unique_ptr<MainWindowSession> session_;
};

namespace {
const QString Databases = QStringLiteral("DSN=DEMO:DB=DEMO:");
const QString Sales = QStringLiteral("DSN=DEMO:DB=DEMO:db=SALES:");
const QString Ohara = QStringLiteral("DSN=DEMO:DB=DEMO:db=O'HARA:");

// A drop handler that answers a set verdict and records what reached it.
class RecordingDropHandler final : public DropHandler {
public:
    explicit RecordingDropHandler(Verdict verdict) : verdict_(verdict), previous_(Current()) { Install(this); }
    ~RecordingDropHandler() override { Install(previous_); }

    Verdict DragOver(const DragItem &dragged, const DragItem &target) override
    {
        overs << dragged.NodeType + "(" + dragged.Data.join(",") + ")>" + target.NodeType + "(" +
                     target.Data.join(",") + ")";
        return verdict_;
    }
    void Drop(DragItem &dragged, DragItem &target, PaneRouter &router) override
    {
        drops << dragged.NodeType + "(" + dragged.Data.join(",") + ")>" + target.NodeType + "(" +
                     target.Data.join(",") + ")";
        router.Status(QStringLiteral("Dropped"));
    }

    QStringList overs;
    QStringList drops;

private:
    Verdict verdict_;
    DropHandler *previous_;
};

QStringList Displays()
{
    QStringList shown;
    for (const auto &call : RecordingPane::Log())
        shown << call.pane + "(" + call.values.join(",") + ")";
    return shown;
}
}

void tst_TreeEvents::initTestCase()
{
    TestFixture::AddDataSource("DEMO");
    for (const QString name : {"frmDatabases", "frmDatabase", "frmFiles", "frmTables"})
        RecordingPane::RegisterAs(name);
}

void tst_TreeEvents::init()
{
    ClearSettings();
    Store("Options", "Items", "0");
    session_ = std::make_unique<MainWindowSession>();
    session_->Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&session_->Main()));
    QVERIFY(TreeTestSupport::Open(tree(), Databases));
    RecordingPane::Log().clear();
}

void tst_TreeEvents::cleanup()
{
    QCOMPARE(session_->Close(), 0);
    session_.reset();
}

void tst_TreeEvents::Send(QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons buttons,
                          ulong moment)
{
    QWidget *viewport = tree()->viewport();
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
    event.setTimestamp(moment);
    QApplication::sendEvent(viewport, &event);
}

void tst_TreeEvents::Click(const QString &key, Qt::MouseButton button)
{
    const QPoint at = At(key);
    Send(QEvent::MouseButtonPress, at, button, button);
    Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void tst_TreeEvents::leftClickShowsThePaneOfTheNode()
{
    Click(Sales);
    QCOMPARE(session_->Main().CurrentItem().NodeType, "db");
    QCOMPARE(session_->Main().CurrentItem().Data, QStringList({"DEMO", "SALES"}));
    QCOMPARE(tree()->SelectedItem(), tree()->Node(Sales));
    QCOMPARE(Displays(), QStringList({"frmDatabase(DEMO,SALES)"}));

    // Empty space: the current item is empty and no pane changes.
    const QPoint below(5, tree()->viewport()->height() - 2);
    QVERIFY(!tree()->HitTest(below));
    Send(QEvent::MouseButtonPress, below, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!session_->Main().CurrentItem().Node);
    QVERIFY(session_->Main().CurrentItem().NodeType.isEmpty());
    QCOMPARE(Displays().size(), 1);

    // A move without buttons only writes the status line.
    Send(QEvent::MouseMove, At(Ohara), Qt::NoButton, Qt::NoButton);
    QCOMPARE(session_->Main().StatusText(), "MouseMove");
    QVERIFY(!session_->Explorer().Dragging());
}

void tst_TreeEvents::aReleaseThatComesFirstWaitsForItsPress_data()
{
    // When the release was made, the press being made at 1000.
    QTest::addColumn<int>("releasedAt");
    QTest::addColumn<bool>("endsThePress");
    QTest::newRow("at the moment of the press") << 1000 << true;
    QTest::newRow("after the press") << 1005 << true;
    QTest::newRow("before the press") << 995 << false;
}

// A release reaches the tree before the press it ends when the press lets
// pending events run on its way (it takes the focus from an editor that
// runs them as it loses it). The release waits for its press and is
// reported after it, which shows the pane of the node pressed. One made
// before the press ended another, and ends nothing: the press waits for
// its own release.
void tst_TreeEvents::aReleaseThatComesFirstWaitsForItsPress()
{
    QFETCH(int, releasedAt);
    QFETCH(bool, endsThePress);
    Click(Sales);
    RecordingPane::Log().clear();
    const QStringList ohara{"frmDatabase(DEMO,O'HARA)"};

    Send(QEvent::MouseButtonRelease, At(Ohara), Qt::LeftButton, Qt::NoButton, releasedAt);
    QCOMPARE(Displays(), QStringList());
    Send(QEvent::MouseButtonPress, At(Ohara), Qt::LeftButton, Qt::LeftButton, 1000);
    QCOMPARE(tree()->SelectedItem(), tree()->Node(Ohara));
    QCOMPARE(Displays(), endsThePress ? ohara : QStringList());

    if (!endsThePress)
        Send(QEvent::MouseButtonRelease, At(Ohara), Qt::LeftButton, Qt::NoButton, 1010);
    QCOMPARE(Displays(), ohara);
}

void tst_TreeEvents::rightClickPopsTheMenuAndGivesTheSelectionBack_data()
{
    // What the command does: nothing (the menu dismissed), walk the tree to
    // a node, or show a pane.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("displays");
    QTest::newRow("menu dismissed") << "" << Sales << QStringList({"frmDatabase(DEMO,SALES)"});
    QTest::newRow("a command that walks the tree and shows nothing")
        << "walk" << Sales << QStringList({"frmDatabase(DEMO,SALES)"});
    QTest::newRow("a command that shows a pane")
        << "show" << Databases << QStringList({"frmDatabase(DEMO,SALES)", "frmDatabases(DEMO)"});
}

// Whatever the command, the tree ends on the node whose pane shows.
void tst_TreeEvents::rightClickPopsTheMenuAndGivesTheSelectionBack()
{
    QFETCH(QString, command);
    QFETCH(QString, selected);
    QFETCH(QStringList, displays);
    Click(Sales);
    QString popped;
    session_->Main().Menus().SetCommand("mnu_DBEdit", [this, command] {
        session_->Explorer().SetMenuCommandRan(true);
        if (command == "walk")
            modGUI::SelectNodeByKey(Databases);
        else
            session_->Main().PaneDisplay("frmDatabases", {"DEMO"});
    });
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        popped = menu->objectName();
        if (!command.isEmpty())
            session_->Main().Menus().Item("mnu_DBEdit")->trigger();
        menu->close();
    });
    Click(Ohara, Qt::RightButton);

    QCOMPARE(popped, "mnu_DB");
    QCOMPARE(session_->Main().CurrentItem().Data, QStringList({"DEMO", "O'HARA"}));
    QCOMPARE(tree()->selectedItems(), QList<QTreeWidgetItem *>{tree()->Node(selected)});
    QCOMPARE(Displays(), displays);
    QVERIFY(!session_->Explorer().Dragging());
}

void tst_TreeEvents::collapseRenewsTheCurrentItem()
{
    // Collapsing a node that does not hold the node selected at the last
    // press shows no pane.
    QVERIFY(TreeTestSupport::Open(tree(), Sales + "TA=SALES:"));
    Click(Databases);
    RecordingPane::Log().clear();
    tree()->SetExpanded(tree()->Node(Sales), false);
    QCOMPARE(Displays(), QStringList());
    QCOMPARE(session_->Main().CurrentItem().Data, QStringList({"DEMO"}));
    QVERIFY(session_->Main().CurrentItem().NodeType.isEmpty());

    // Collapsing the folder that holds it: one placeholder is left and the
    // pane of the now selected node shows.
    QVERIFY(TreeTestSupport::Open(tree(), Sales + "TA=SALES:"));
    Click(Sales + "TA=SALES:");
    Click(Sales);
    RecordingPane::Log().clear();
    QTreeWidgetItem *databases = tree()->Node(Databases);
    tree()->SetExpanded(databases, false);
    QCOMPARE(databases->childCount(), 1);
    QVERIFY(TreeTestSupport::IsPlaceholder(databases->child(0)));
    QCOMPARE(tree()->SelectedItem(), databases);
    QCOMPARE(Displays(), QStringList({"frmDatabases(DEMO)"}));
    QVERIFY(session_->Main().CurrentItem().NodeType.isEmpty());
    QCOMPARE(session_->Main().CurrentItem().Data, QStringList({"DEMO"}));
    QVERIFY(tree()->isEnabled());
    QVERIFY(tree()->updatesEnabled());
    QVERIFY(tree()->hasFocus());
}

// "Collapse" and the "Ready" of the pane shown after it reach the status
// line together; a status written afterwards is painted again, at the
// line's pace.
void tst_TreeEvents::aCollapsePaintsItsStatusOnce()
{
    auto *status = session_->Main().findChild<QLabel *>(QStringLiteral("Status"));
    QVERIFY(status);
    // The node selected at the last press goes with the collapse: the pane
    // of the node selected after it shows.
    Click(Sales);
    Click(Sales);
    RecordingPane::Log().clear();
    session_->Main().Status(QStringLiteral("Busy"));
    QTRY_COMPARE(status->text(), "Busy");
    const PaintCounter counter(status);
    tree()->SetExpanded(tree()->Node(Databases), false);
    QCOMPARE(Displays(), QStringList({"frmDatabases(DEMO)"}));
    QCOMPARE(session_->Main().StatusText(), "Ready");
    QTRY_COMPARE(counter.paints, 1);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 1);
    QCOMPARE(status->text(), "Ready");
    session_->Main().Status(QStringLiteral("Busy"));
    QTRY_COMPARE(status->text(), "Busy");
    QVERIFY(counter.paints > 1);
}

// Only the last text given while the status is held reaches the label, when
// it is let go; a collapse that ends on the text shown leaves the status bar
// unpainted.
void tst_TreeEvents::heldTextsReachTheLabelOnlyWhenLetGo()
{
    auto *status = session_->Main().findChild<QLabel *>(QStringLiteral("Status"));
    QVERIFY(status);
    session_->Main().Status(QStringLiteral("Ready"));
    QTRY_COMPARE(status->text(), "Ready");
    {
        const PaneRouter::HeldStatus held(session_->Main());
        session_->Main().Status(QStringLiteral("Collapse"));
        QCOMPARE(session_->Main().StatusText(), "Collapse");
        QCOMPARE(status->text(), "Ready");
        session_->Main().Status(QStringLiteral("Working"));
    }
    QCOMPARE(status->text(), "Working");
    QCOMPARE(session_->Main().StatusText(), "Working");

    Click(Sales);
    Click(Sales);
    session_->Main().Status(QStringLiteral("Ready"));
    QTRY_COMPARE(status->text(), "Ready");
    QCoreApplication::processEvents();
    const PaintCounter counter(status);
    tree()->SetExpanded(tree()->Node(Databases), false);
    QCoreApplication::processEvents();
    QCOMPARE(session_->Main().StatusText(), "Ready");
    QCOMPARE(counter.paints, 0);
}

void tst_TreeEvents::dragOfANodeIsRefusedEverywhere()
{
    Click(Sales);
    Send(QEvent::MouseButtonPress, At(Sales), Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, At(Sales) + QPoint(3, 0), Qt::NoButton, Qt::LeftButton);
    QVERIFY(session_->Explorer().Dragging());
    QVERIFY(tree()->InDragMode());
    QCOMPARE(session_->Main().StatusText(), "BeginDrag");

    Send(QEvent::MouseMove, At(Ohara), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(session_->Main().StatusText(), "DragOver");
    QCOMPARE(tree()->DropHighlight(), tree()->Node(Ohara));
    QVERIFY(!modDragAndDrop::DropAllowed());
    QCOMPARE(tree()->DragIcon().toImage(), session_->Main().imlIcons().Picture("No Drop").toImage());
    QCOMPARE(tree()->viewport()->cursor().pixmap().toImage(), tree()->DragIcon().toImage());

    Send(QEvent::MouseButtonRelease, At(Ohara), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(session_->Main().StatusText(), "DragDrop");
    QVERIFY(!tree()->InDragMode());
    QVERIFY(!tree()->DropHighlight());
    QVERIFY(!session_->Explorer().Dragging());
    QCOMPARE(tree()->viewport()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(tree()->Node(Databases)->childCount(), 3);
    QCOMPARE(session_->responder.Errors().size(), 0);
}

void tst_TreeEvents::dragAndDropGoThroughTheInstalledHandler_data()
{
    QTest::addColumn<int>("verdict");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QString>("icon");
    QTest::newRow("allowed") << int(DropHandler::Verdict::Allowed) << true << "Drag Database";
    QTest::newRow("refused") << int(DropHandler::Verdict::Refused) << false << "No Drop";
}

void tst_TreeEvents::dragAndDropGoThroughTheInstalledHandler()
{
    QFETCH(int, verdict);
    QFETCH(bool, dropped);
    QFETCH(QString, icon);
    RecordingDropHandler handler(static_cast<DropHandler::Verdict>(verdict));
    Click(Sales);
    Send(QEvent::MouseButtonPress, At(Sales), Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, At(Sales) + QPoint(3, 0), Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseMove, At(Ohara), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(handler.overs, QStringList{"db(DEMO,SALES)>db(DEMO,O'HARA)"});
    QCOMPARE(modDragAndDrop::DropAllowed(), dropped);
    QCOMPARE(tree()->DragIcon().toImage(), session_->Main().imlIcons().Picture(icon).toImage());

    Send(QEvent::MouseButtonRelease, At(Ohara), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(handler.drops, dropped ? QStringList{"db(DEMO,SALES)>db(DEMO,O'HARA)"} : QStringList{});
    QCOMPARE(session_->Main().StatusText(), dropped ? "Dropped" : "DragDrop");
    QVERIFY(!tree()->DropHighlight());
    QVERIFY(!session_->Explorer().Dragging());
}

void tst_TreeEvents::dataSourceIsNeverDragged()
{
    Click("DSN=DEMO:");
    Send(QEvent::MouseButtonPress, At("DSN=DEMO:"), Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, At("DSN=DEMO:") + QPoint(3, 0), Qt::NoButton, Qt::LeftButton);
    QVERIFY(!session_->Explorer().Dragging());
    QVERIFY(!tree()->InDragMode());
    QCOMPARE(session_->Main().StatusText(), "MouseMove");
    Send(QEvent::MouseButtonRelease, At("DSN=DEMO:"), Qt::LeftButton, Qt::NoButton);

    // Nor does a node that is not the selected one begin a drag.
    Send(QEvent::MouseMove, At(Ohara), Qt::NoButton, Qt::LeftButton);
    QVERIFY(!tree()->InDragMode());
}

void tst_TreeEvents::dropAfterACollapseDropsNothing()
{
    Click(Sales);
    Send(QEvent::MouseButtonPress, At(Sales), Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, At(Sales) + QPoint(3, 0), Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseMove, At(Ohara), Qt::NoButton, Qt::LeftButton);
    QVERIFY(tree()->DropHighlight());
    tree()->SetExpanded(tree()->Node(Sales), false);
    QVERIFY(session_->Main().CurrentItem().NodeType.isEmpty());
    session_->Explorer().SetDragging(true);
    tree()->SetDropHighlight(tree()->Node(Ohara));
    session_->Main().TreeEventHandlers().tvwExplorer_DragDrop(tree(), At(Ohara).x(), At(Ohara).y());
    QVERIFY(!tree()->DropHighlight());
    QVERIFY(!session_->Explorer().Dragging());
    QCOMPARE(session_->Main().StatusText(), "DragDrop");
}

void tst_TreeEvents::enterNeverReachesTheTree()
{
    Click(Sales);
    int activated = 0;
    connect(tree(), &QTreeWidget::itemActivated, this, [&] { ++activated; });
    QTest::keyClick(tree(), Qt::Key_Return);
    QTest::keyClick(tree(), Qt::Key_Enter);
    QCOMPARE(activated, 0);
    int key = 13;
    session_->Main().TreeEventHandlers().tvwExplorer_KeyPress(key);
    QCOMPARE(key, 0);
    key = 'a';
    session_->Main().TreeEventHandlers().tvwExplorer_KeyPress(key);
    QCOMPARE(key, int('a'));
    // Keys other than Enter still move the selection.
    QTest::keyClick(tree(), Qt::Key_Down);
    QVERIFY(tree()->SelectedItem() != tree()->Node(Sales));
}

void tst_TreeEvents::asteriskOpensNothing_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("keypad") << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("typed") << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

// The item view would open the whole subtree of the node on "*", each node
// read from the catalog on its own; the tree opens a node at a time, and a
// whole subtree only by Expand All from the node's menu.
void tst_TreeEvents::asteriskOpensNothing()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QVERIFY(TreeTestSupport::Open(tree(), Sales));
    Click(Sales);
    QCOMPARE(QApplication::focusWidget(), tree());
    const QStringList before = TreeTestSupport::Children(tree(), tree()->Node(Databases));
    const QStringList folders = TreeTestSupport::Children(tree(), tree()->Node(Sales));
    int opened = 0;
    connect(tree(), &QTreeWidget::itemExpanded, this, [&] { ++opened; });
    RecordingPane::Log().clear();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Asterisk, modifiers);
    QCoreApplication::processEvents();
    QCOMPARE(opened, 0);
    QCOMPARE(TreeTestSupport::Children(tree(), tree()->Node(Databases)), before);
    QCOMPARE(TreeTestSupport::Children(tree(), tree()->Node(Sales)), folders);
    QCOMPARE(tree()->SelectedItem(), tree()->Node(Sales));
    QVERIFY(session_->prompt.Questions().isEmpty());
    QVERIFY(Displays().isEmpty());
    QVERIFY(tree()->isEnabled());
}

KX_TEST_MAIN(tst_TreeEvents)
#include "tst_TreeEvents.moc"
