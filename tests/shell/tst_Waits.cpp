#include "EditorTestSupport.h"
#include "ErrorDialogSteps.h"
#include "InputWatch.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/dao/StatementObserver.h"
#include "editors/databases/frmDatabase.h"
#include "gui/errors/frmKXErr.h"
#include "gui/errors/MessageBoxPrompt.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/window/MainMenu.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <functional>
#include <memory>

using namespace EditorTestSupport;

// The waits of the window as a person meets them: the hourglass from the
// first step of the work to its last, the input made meanwhile acting on
// nothing half changed, and the keys back where they were once the work
// has ended.
class tst_Waits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aClickMadeDuringARenameActsOnNothingHalfChanged();
    void expandAllGivesTheKeysBackToTheTree_data();
    void expandAllGivesTheKeysBackToTheTree();
    void everyWaitShowsTheHourglass_data();
    void everyWaitShowsTheHourglass();
    void theErrorDialogOfAWaitTakesItsListAndMenu();

private:
    ExplorerTree *Tree() const { return editor_.Tree(); }
    QWidget *Viewport() const { return Tree()->viewport(); }
    QString Key(const QString &path) const
    {
        return "DSN=" + editor_.dsn + ":" + (path.contains("%1") ? path.arg(editor_.dsn) : path);
    }
    // The middle of the node's row as the tree shows it now.
    QPoint At(const QString &key) const;
    // A press and a release on the node, made while the program is busy:
    // they wait in the window system's queue for the window to take them.
    void PostClick(const QString &key) const;
    // A right click on the node and the item of the menu it pops chosen.
    void ChooseFromMenu(const QString &key, const QString &item);
    // The pointer at each statement act sends and at each row the tree
    // takes in or lets go meanwhile.
    QList<Qt::CursorShape> PointersDuring(const std::function<void()> &act);

    EditorSession editor_;
};

using InputWatch::Pointer;
using InputWatch::PressCounter;

namespace {

const QString Spare = QStringLiteral("WAITS_SPARE");

// The program's own message boxes for as long as this lives: questions
// answered by the keys a person presses on them.
class RealQuestions {
public:
    explicit RealQuestions(ScriptedPrompt &scripted) : scripted_(scripted) { Prompt::Install(&boxes_); }
    ~RealQuestions() { Prompt::Install(&scripted_); }
    RealQuestions(const RealQuestions &) = delete;
    RealQuestions &operator=(const RealQuestions &) = delete;

private:
    ScriptedPrompt &scripted_;
    MessageBoxPrompt boxes_;
};

// Enter on the next message box, once it shows, as a person answers it;
// what the pointer was while it showed goes to pointer.
class EnterWhenAsked : public QObject {
public:
    explicit EnterWhenAsked(Qt::CursorShape &pointer) : pointer_(pointer)
    {
        connect(&looking_, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            looking_.stop();
            pointer_ = Pointer();
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == box ? focus : box, Qt::Key_Return);
        });
        looking_.start(5);
    }

private:
    Qt::CursorShape &pointer_;
    QTimer looking_;
};

}

void tst_Waits::initTestCase() { TestFixture::AddDataSource(Spare); }

void tst_Waits::init()
{
    QVERIFY(editor_.Start("WAITS"));
    editor_.Main().resize(900, 700);
}

void tst_Waits::cleanup() { editor_.Finish(); }

QPoint tst_Waits::At(const QString &key) const
{
    QTreeWidgetItem *node = Tree()->Find(key);
    if (!node)
        return {};
    Tree()->scrollToItem(node);
    return Tree()->visualItemRect(node).center();
}

void tst_Waits::PostClick(const QString &key) const
{
    const QPoint at = At(key);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(Viewport(),
                                    new QMouseEvent(type, at, Viewport()->mapToGlobal(at), Qt::LeftButton,
                                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                    Qt::NoModifier));
}

void tst_Waits::ChooseFromMenu(const QString &key, const QString &item)
{
    const QPoint at = At(key);
    bool chosen = false;
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *action = editor_.Main().Menus().Item(item);
        if (!menu || !action || !action->isVisible() || !action->isEnabled())
            return;
        chosen = true;
        menu->close();
        action->trigger();
    });
    QTest::mousePress(Viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Viewport(), Qt::RightButton, {}, at);
    QVERIFY2(chosen, qPrintable(item));
}

QList<Qt::CursorShape> tst_Waits::PointersDuring(const std::function<void()> &act)
{
    QList<Qt::CursorShape> seen;
    StatementObserver::Watch([&seen](const QString &) { seen << Pointer(); });
    const QList<QMetaObject::Connection> watching{
        connect(Tree()->model(), &QAbstractItemModel::rowsInserted, this, [&seen] { seen << Pointer(); }),
        connect(Tree()->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, [&seen] { seen << Pointer(); })};
    act();
    StatementObserver::Watch({});
    for (const QMetaObject::Connection &connection : watching)
        disconnect(connection);
    return seen;
}

// A click on the Databases folder, made while a database's rename runs,
// reaches the tree neither in the middle of the rename nor of the tree's
// refresh after it: the tree and the pane both stand on the renamed
// database, everything the rename reads runs under the hourglass, and the
// next click acts as ever.
void tst_Waits::aClickMadeDuringARenameActsOnNothingHalfChanged()
{
    const QString folder = Key("DB=%1:");
    const QString sales = Key("DB=%1:db=SALES:");
    const QString renamed = Key("DB=%1:db=BIGNEW:");
    QVERIFY(editor_.Open(Key("DB=%1:db=SALES:TA=SALES:")));
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(sales));
    auto *pane = editor_.Loaded<frmDatabase>("frmDatabase");
    QVERIFY(pane);
    QVERIFY(pane->isVisible());
    QWidget *name = pane->txtProperty(0);
    QTest::mouseClick(name, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), name);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, "BIGNEW");
    QTest::keyClick(name, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "Bignew");
    const PressCounter pressed(Viewport());

    PostClick(folder);
    const QList<Qt::CursorShape> pointers =
        PointersDuring([&] { QTest::mouseClick(pane->cmdAction(), Qt::LeftButton); });
    QCoreApplication::processEvents();

    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_DB WHERE DATABASE_NAME = 'BIGNEW'"), "1");
    QCOMPARE(pressed.presses, 0);
    QVERIFY(pointers.size() > 3);
    QCOMPARE(pointers, QList<Qt::CursorShape>(pointers.size(), Qt::WaitCursor));
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(Tree()->SelectedItem(), Tree()->Find(renamed));
    QCOMPARE(editor_.Main().ActivePane(), pane);
    QCOMPARE(pane->lblTitle(0)->text(), "BIGNEW - Database Properties");

    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(folder));
    QCOMPARE(pressed.presses, 1);
    editor_.ExpectShown(folder, "frmDatabases");
}

void tst_Waits::expandAllGivesTheKeysBackToTheTree_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("asks");
    QTest::newRow("data source") << "" << "mnu_DSNExpandAll" << true;
    QTest::newRow("database") << "DB=%1:db=SALES:" << "mnu_DBExpandAll" << true;
    QTest::newRow("file") << "FI=%1:fi=CUSTOMER:" << "mnu_FileExpandAll" << true;
    QTest::newRow("table") << "DB=%1:db=SALES:TA=SALES:ta=CUSTOMERS:" << "mnu_TableExpandAll" << false;
}

// Expand All, chosen from the menu of the node whose pane shows and
// answered Yes with Enter, leaves the keyboard with the tree: the next key
// moves the tree's selection, not the pane's buttons.
void tst_Waits::expandAllGivesTheKeysBackToTheTree()
{
    QFETCH(QString, node);
    QFETCH(QString, item);
    QFETCH(bool, asks);
    const QString key = Key(node);
    QVERIFY(editor_.Open(key));
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(key));
    const RealQuestions questions(editor_.Prompt());
    Qt::CursorShape whileAsked = Qt::BlankCursor;
    const EnterWhenAsked person(whileAsked);

    ChooseFromMenu(key, item);
    // The window system gives the window back its activation as the
    // question closes.
    editor_.Main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor_.Main()));
    QCOMPARE(whileAsked, asks ? Qt::ArrowCursor : Qt::BlankCursor);
    QVERIFY(Tree()->Find(key)->isExpanded());
    QTreeWidgetItem *below = Tree()->itemBelow(Tree()->Find(key));
    QVERIFY(below);

    // The key goes where the window gives its keys.
    QTest::keyClick(editor_.Main().windowHandle(), Qt::Key_Down);
    QCOMPARE(ExplorerTree::Key(Tree()->currentItem()), ExplorerTree::Key(below));
    QCOMPARE(editor_.Main().focusWidget(), Tree());
}

void tst_Waits::everyWaitShowsTheHourglass_data()
{
    // How the person starts the work: "menu" the item of the node's menu,
    // "main menu" the item of the window's menu, "arrow" a click on the
    // node's expand arrow.
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("item");
    // The questions and messages on the way, answered OK or Yes.
    QTest::addColumn<int>("questions");
    QTest::newRow("refresh the data sources") << "main menu" << "" << "mnuFileRefresh" << 0;
    QTest::newRow("disconnect") << "menu" << "" << "mnu_DSNDisconnect" << 0;
    QTest::newRow("connect") << "menu" << "spare" << "mnu_DSNConnect" << 0;
    QTest::newRow("expand a folder") << "arrow" << "US=%1:" << "" << 0;
    QTest::newRow("expand all") << "menu" << "DB=%1:db=SALES:" << "mnu_DBExpandAll" << 1;
    QTest::newRow("recalculate offsets") << "menu" << "FI=%1:fi=CUSTOMER:FD=CUSTOMER:" << "mnu_FieldRecalculate"
                                         << 1;
    QTest::newRow("clear the catalog") << "menu" << "" << "mnu_DSNClear" << 2;
}

// Whatever the work, from its first statement to its last and at every
// node the tree takes in or lets go, the pointer is the hourglass; and it
// is gone once the work has ended.
void tst_Waits::everyWaitShowsTheHourglass()
{
    QFETCH(QString, way);
    QFETCH(QString, node);
    QFETCH(QString, item);
    QFETCH(int, questions);
    const QString key = node == "spare" ? "DSN=" + Spare + ":" : Key(node);
    if (node != "spare")
        QVERIFY(editor_.Open(key));
    if (way == "arrow")
        Tree()->SetExpanded(Tree()->Find(key), false);
    for (int i = 0; i < questions; ++i)
        editor_.Prompt().Answer(i == 0 && item != "mnu_FieldRecalculate" ? Prompt::Yes : Prompt::Ok);

    const QList<Qt::CursorShape> pointers = PointersDuring([&] {
        if (way == "main menu") {
            editor_.Main().MainCommands().Item(item)->trigger();
        } else if (way == "menu") {
            ChooseFromMenu(key, item);
        } else {
            QTreeWidgetItem *folder = Tree()->Find(key);
            const QRect row = Tree()->visualItemRect(folder);
            QTest::mouseClick(Viewport(), Qt::LeftButton, {},
                              QPoint(row.left() - Tree()->indentation() / 2, row.center().y()));
            QVERIFY(folder->isExpanded());
        }
    });
    QCoreApplication::processEvents();

    QVERIFY(!pointers.isEmpty());
    QCOMPARE(pointers, QList<Qt::CursorShape>(pointers.size(), Qt::WaitCursor));
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(editor_.Prompt().Pending(), 0);
}

// The error dialog comes up while the tree lists a Users folder that holds
// two users of one key. The person opens its call stack's list and its
// description's menu, closes each with Escape and clicks Ignore: the folder
// shows the users it could list, and the tree takes the next click.
void tst_Waits::theErrorDialogOfAWaitTakesItsListAndMenu()
{
    const QString folder = Key("US=%1:");
    QVERIFY(editor_.Open(folder));
    Tree()->SetExpanded(Tree()->Find(folder), false);
    editor_.db->Exec("INSERT INTO KX_USER (USER_NAME) VALUES ('admin')");
    frmKXErr errors(&editor_.Main());
    ErrorResponder::Install(&errors);
    const std::shared_ptr<void> scripted(nullptr, [this](void *) { ErrorResponder::Install(&editor_.Responder()); });
    QStringList seen;
    QTimer::singleShot(0, this, [&] {
        ErrorDialogSteps::OpenAndCloseTheListAndTheMenu(&errors, seen);
        ErrorDialogSteps::ClickIgnore(&errors, seen);
    });

    const QRect row = Tree()->visualItemRect(Tree()->Find(folder));
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(row.left() - Tree()->indentation() / 2, row.center().y()));
    editor_.db->Exec("DELETE FROM KX_USER WHERE USER_NAME = 'admin'");

    QCOMPARE(seen, QStringList({"list open", "list closed", "menu open", "menu closed"}));
    QVERIFY(Tree()->Find(folder)->isExpanded());
    QVERIFY(Tree()->Find(folder)->childCount() > 1);
    QVERIFY(!QGuiApplication::overrideCursor());
    const PressCounter pressed(Viewport());
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(folder));
    QCOMPARE(pressed.presses, 1);
    editor_.ExpectShown(folder, "frmUsers");
}

KX_TEST_MAIN(tst_Waits)
#include "tst_Waits.moc"
