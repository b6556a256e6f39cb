#include "EditorTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/catalog/MaintenanceSql.h"
#include "editors/common/GridPane.h"
#include "editors/security/SecurityKeys.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/FlexGrid.h"
#include "shell/window/PaneHost.h"
#include "shell/window/mdiMain.h"

#include <QAccessible>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QStyleHints>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidgetItem>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace EditorTestSupport;

// What a person's click on the explorer tree leaves behind, however it is
// made: the pane shown is the pane of the node the tree selects, the node
// that was under the pointer as the button went down, also when the press
// first ends a grid edit whose commit reads the tree again or raises a
// message. The mouse comes as the window system delivers it: the press
// gives the tree the focus before the tree hears of it, and a tap's
// release is already waiting as its press is delivered.
class tst_TreeClicks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theTreeSelectsTheNodeWhosePaneShows_data();
    void theTreeSelectsTheNodeWhosePaneShows();
    void aClickShowsItsNodesPaneAloneAfterUpdates_data();
    void aClickShowsItsNodesPaneAloneAfterUpdates();

private:
    ExplorerTree *Tree() const { return editor_.Tree(); }
    QWidget *Viewport() const { return Tree()->viewport(); }
    // The middle of the node's row as the tree shows it now, scrolled into view.
    QPoint At(const QString &key) const;
    // The last node the tree shows.
    QTreeWidgetItem *LastNode() const;
    // Empty space a little below the last node.
    QPoint BelowTheLastNode() const;
    // Where the node's expand arrow is drawn.
    QPoint ArrowOf(const QString &key) const;
    QMouseEvent *Made(QEvent::Type type, const QPoint &at, ulong moment,
                      Qt::MouseButton button = Qt::LeftButton) const;
    // A press as the window system delivers it, with the events that were
    // made after it already queued behind it.
    void Deliver(QMouseEvent *press, const std::vector<QMouseEvent *> &queued);
    void Tap(const QString &key);
    // Two taps so quick that the second press, a double click, and both
    // releases wait behind the first press.
    void DoubleTap(const QString &key);
    void HeldClick(const QString &key);
    void Click(const QString &key) { HeldClick(key); }
    // A double click at a person's pace: press, 60 ms, release, 150 ms,
    // press, 60 ms, release, each event coming once the one before is done.
    void PacedDoubleClick(const QString &key);
    // A press of which the tree never hears the release.
    void LostPress(const QString &key);
    // Press on from, move to to and release there, beside the tree for no
    // to; with a drag, the pointer first moves within from's row, which
    // begins dragging it. Without a release, the drag is left as a window
    // hidden while the button was down leaves it.
    void Slide(const QPoint &from, const QString &to, bool drag, bool released = true);
    // The grid's editor opened by a double click on the cell of the row
    // holding name, and typed into at its end.
    void TypeAtEnd(const QString &form, const QString &name, int col, const QString &typed);
    // Arms the next question's answer with a message as the window shows
    // one: a modal box, which keeps the release made meanwhile from the
    // tree (the window system gives the blocked window no mouse events).
    void AnswerWithABlockingMessage(const QString &releasedOver);
    // A right click on key whose menu's item is chosen, and the dialog the
    // item opens closed by its button: Esc for "cmdCancel", Enter for a
    // "cmdOk" that is the default, a click for any other. "Yes", "No",
    // "Ok" and "none" open no dialog: the prompt answers the questions.
    void ChooseFromMenu(const QString &key, const QString &item, const QString &button);
    // Right and left held together on key, the right let go first, and
    // the menu it pops dismissed by Esc; the left let go after it.
    void ChordedClick(const QString &key);
    // A right click on first whose menu is dismissed, then a double
    // click's second press and its release on second: a second press
    // whose first press the tree never heard.
    void RightClickThenSecondPress(const QString &first, const QString &second);
    // Press and release on first, then a double click's second press and
    // its release on second, long after the interval.
    void ClickThenLateSecondPress(const QString &first, const QString &second);
    // A click of the mouse where the window shows the widget's middle: it
    // lands on whatever the person sees there.
    void ClickWhereShown(QWidget *widget);
    // The loaded panes the window shows.
    QStringList ShownPanes() const;

    EditorSession editor_;
};

namespace {

const QString Refused = QStringLiteral("This Datasource already contains a File called 'CUSTOMER'");
// A data source listed beside the one each row starts on, never connected
// before a row connects it.
const QString Spare = QStringLiteral("TREECLICKS_SPARE");

// Esc on the popup menu, once it shows.
void DismissMenuWhenItShows(QObject *context)
{
    QTimer::singleShot(0, context, [] {
        if (QWidget *menu = QApplication::activePopupWidget())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
}

}

void tst_TreeClicks::initTestCase() { TestFixture::AddDataSource(Spare); }

void tst_TreeClicks::init()
{
    QVERIFY(editor_.Start("TREECLICKS"));
    editor_.Main().resize(900, 700);
}

void tst_TreeClicks::cleanup() { editor_.Finish(); }

QPoint tst_TreeClicks::At(const QString &key) const
{
    QTreeWidgetItem *node = Tree()->Find(key);
    if (!node)
        return {};
    Tree()->scrollToItem(node);
    return Tree()->visualItemRect(node).center();
}

QTreeWidgetItem *tst_TreeClicks::LastNode() const
{
    QTreeWidgetItem *last = Tree()->topLevelItem(Tree()->topLevelItemCount() - 1);
    while (last && last->isExpanded() && last->childCount() > 0)
        last = last->child(last->childCount() - 1);
    return last;
}

QPoint tst_TreeClicks::BelowTheLastNode() const
{
    QTreeWidgetItem *last = LastNode();
    if (!last)
        return {};
    Tree()->scrollToItem(last);
    const QRect row = Tree()->visualItemRect(last);
    return QPoint(row.center().x(), row.bottom() + row.height());
}

QPoint tst_TreeClicks::ArrowOf(const QString &key) const
{
    QTreeWidgetItem *node = Tree()->Find(key);
    if (!node)
        return {};
    Tree()->scrollToItem(node);
    const QRect row = Tree()->visualItemRect(node);
    return QPoint(row.left() - Tree()->indentation() / 2, row.center().y());
}

QMouseEvent *tst_TreeClicks::Made(QEvent::Type type, const QPoint &at, ulong moment, Qt::MouseButton button) const
{
    const bool down = type != QEvent::MouseButtonRelease;
    auto *event = new QMouseEvent(type, at, Viewport()->mapToGlobal(at), button, down ? button : Qt::NoButton,
                                  Qt::NoModifier);
    event->setTimestamp(moment);
    return event;
}

void tst_TreeClicks::Deliver(QMouseEvent *press, const std::vector<QMouseEvent *> &queued)
{
    const std::unique_ptr<QMouseEvent> delivered(press);
    for (QMouseEvent *event : queued)
        QCoreApplication::postEvent(Viewport(), event);
    QSpontaneKeyEvent::setSpontaneous(delivered.get());
    QApplication::instance()->notify(Viewport(), delivered.get());
    QCoreApplication::processEvents();
}

void tst_TreeClicks::Tap(const QString &key)
{
    const QPoint at = At(key);
    const ulong moment = ulong(++QTest::lastMouseTimestamp);
    Deliver(Made(QEvent::MouseButtonPress, at, moment), {Made(QEvent::MouseButtonRelease, at, moment)});
}

void tst_TreeClicks::DoubleTap(const QString &key)
{
    const QPoint at = At(key);
    const ulong moment = ulong(QTest::lastMouseTimestamp += 120);
    Deliver(Made(QEvent::MouseButtonPress, at, moment),
            {Made(QEvent::MouseButtonRelease, at, moment), Made(QEvent::MouseButtonDblClick, at, moment + 120),
             Made(QEvent::MouseButtonRelease, at, moment + 120)});
    QTest::lastMouseTimestamp += 1000;
}

void tst_TreeClicks::HeldClick(const QString &key)
{
    const QPoint at = At(key);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, at);
}

void tst_TreeClicks::PacedDoubleClick(const QString &key)
{
    const QPoint at = At(key);
    const ulong moment = ulong(QTest::lastMouseTimestamp += 1000);
    Deliver(Made(QEvent::MouseButtonPress, at, moment), {});
    Deliver(Made(QEvent::MouseButtonRelease, at, moment + 60), {});
    Deliver(Made(QEvent::MouseButtonDblClick, at, moment + 210), {});
    Deliver(Made(QEvent::MouseButtonRelease, at, moment + 270), {});
    QTest::lastMouseTimestamp += 1000;
}

void tst_TreeClicks::LostPress(const QString &key)
{
    QMouseEvent press(QEvent::MouseButtonPress, At(key), Viewport()->mapToGlobal(At(key)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(ulong(++QTest::lastMouseTimestamp));
    QApplication::sendEvent(Viewport(), &press);
}

void tst_TreeClicks::Slide(const QPoint &from, const QString &to, bool drag, bool released)
{
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
    if (drag)
        QTest::mouseMove(Viewport(), from + QPoint(3, 0));
    const QPoint end = to.isEmpty() ? QPoint(Viewport()->width() + 20, from.y()) : At(to);
    QTest::mouseMove(Viewport(), end);
    if (released)
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, end);
}

void tst_TreeClicks::TypeAtEnd(const QString &form, const QString &name, int col, const QString &typed)
{
    auto *pane = editor_.Loaded<GridPane>(form);
    QVERIFY(pane);
    const int row = RowOf(pane->grd(), name);
    QVERIFY(row > 0);
    QVERIFY(DoubleClickCell(pane, row, col));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), typed);
}

void tst_TreeClicks::AnswerWithABlockingMessage(const QString &releasedOver)
{
    editor_.Prompt().Answer(Prompt::Ok, [this, releasedOver] {
        QDialog box(&editor_.Main());
        box.setModal(true);
        box.show();
        QWindow *window = editor_.Main().windowHandle();
        const QPoint at = Viewport()->mapTo(&editor_.Main(), At(releasedOver));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        box.hide();
    });
}

void tst_TreeClicks::ChooseFromMenu(const QString &key, const QString &item, const QString &button)
{
    const QPoint at = At(key);
    // A message box of the program's is answered by the prompt.
    const bool asked = button == "Yes" || button == "No" || button == "Ok" || button == "none";
    bool answered = asked;
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QPushButton *pressed = nullptr;
            for (QPushButton *candidate : dialog->findChildren<QPushButton *>())
                if (candidate->objectName().compare(button, Qt::CaseInsensitive) == 0)
                    pressed = candidate;
            if (!pressed)
                return;
            answered = true;
            // Enter answers OK where OK is the default; elsewhere the
            // person clicks it.
            if (button == "cmdCancel" || (button == "cmdOk" && pressed->isDefault())) {
                // The window system gives the dialog the keyboard as it
                // shows; the offscreen platform may not have yet.
                QWidget *focus = QApplication::focusWidget();
                if (!focus || focus->window() != dialog)
                    focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
                QTest::keyClick(focus, button == "cmdOk" ? Qt::Key_Return : Qt::Key_Escape);
                // A dialog the key did not close fails the row, not the run.
                QTimer::singleShot(0, this, [&, dialog = QPointer<QDialog>(dialog)] {
                    if (dialog && dialog->isVisible()) {
                        answered = false;
                        dialog->reject();
                    }
                });
            } else {
                pressed->click();
            }
        });
        QAction *action = editor_.Main().Menus().Item(item);
        menu->close();
        action->trigger();
    });
    QTest::mousePress(Viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Viewport(), Qt::RightButton, {}, at);
    QVERIFY(answered);
}

void tst_TreeClicks::ChordedClick(const QString &key)
{
    const QPoint at = At(key);
    QTest::mousePress(Viewport(), Qt::RightButton, {}, at);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, at);
    DismissMenuWhenItShows(this);
    QTest::mouseRelease(Viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, at);
}

void tst_TreeClicks::RightClickThenSecondPress(const QString &first, const QString &second)
{
    const QPoint from = At(first);
    const ulong moment = ulong(QTest::lastMouseTimestamp += 1000);
    Deliver(Made(QEvent::MouseButtonPress, from, moment, Qt::RightButton), {});
    DismissMenuWhenItShows(this);
    Deliver(Made(QEvent::MouseButtonRelease, from, moment + 60, Qt::RightButton), {});
    const QPoint at = At(second);
    Deliver(Made(QEvent::MouseButtonDblClick, at, moment + 150), {});
    Deliver(Made(QEvent::MouseButtonRelease, at, moment + 210), {});
    QTest::lastMouseTimestamp += 1000;
}

void tst_TreeClicks::ClickThenLateSecondPress(const QString &first, const QString &second)
{
    const QPoint from = At(first);
    const ulong moment = ulong(QTest::lastMouseTimestamp += 1000);
    Deliver(Made(QEvent::MouseButtonPress, from, moment), {});
    Deliver(Made(QEvent::MouseButtonRelease, from, moment + 60), {});
    const QPoint at = At(second);
    const ulong late = moment + 60 + 10 * ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    Deliver(Made(QEvent::MouseButtonDblClick, at, late), {});
    Deliver(Made(QEvent::MouseButtonRelease, at, late + 60), {});
    QTest::lastMouseTimestamp = late + 1000;
}

void tst_TreeClicks::ClickWhereShown(QWidget *widget)
{
    if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(widget))
        widget = scrolled->viewport();
    const QPoint at = widget->mapTo(&editor_.Main(), widget->rect().center());
    QTest::mouseClick(editor_.Main().windowHandle(), Qt::LeftButton, {}, at);
}

QStringList tst_TreeClicks::ShownPanes() const
{
    QStringList shown;
    for (const QString &form : editor_.Main().LoadedForms())
        if (editor_.Main().LoadedForm(form)->isVisible())
            shown << form;
    return shown;
}

void tst_TreeClicks::theTreeSelectsTheNodeWhosePaneShows_data()
{
    // What is open before the click: "files" the Files grid; "users" the
    // Users grid; "city" the pane of SALES' CUSTOMERS' column CITY;
    // "remarks" the
    // Files grid with CUSTOMER's Fields folder shown beneath it in the tree
    // and ORDERS' Remarks typed into; "closed remarks" the Files grid with
    // its folder closed in the tree and ORDERS' Remarks typed into;
    // "database remarks" the Databases grid with SALES' Tables folder shown
    // and SALES' Remarks typed into; "table remarks" SALES' Tables grid
    // with its folder closed and ORDERS' Remarks typed into; "refused" the
    // Files grid with ORDERS renamed to CUSTOMER, a row its check refuses
    // as it is left, and ORDERS' Remarks editor open; "renamed" the same
    // with CUSTOMER's Fields folder shown and ORDERS renamed to AORDERS,
    // which its commit files first. Every commit reads the grid's folder
    // again and opens it.
    QTest::addColumn<QString>("before");
    // "tap", "held", "lost press, tap" (a press of which the tree never
    // heard the release, then a tap), "double tap, tap" (a double tap on
    // node, then, in the grid it shows, an editor opened and a tap on
    // last), "paced double" (a double click at a person's pace),
    // "held under a message" (a held click whose release is made while
    // the message is up), "arrow" (a click on node's expand arrow),
    // "<menu item>, <button>" (a right click on node, the menu's item
    // chosen and the dialog it opens closed by its button),
    // "slide" (press on node, release on last), "drag" (the same, with a
    // move within node first), "lost drag, held" (a drag of node over
    // last whose release never came, then a held click on last; "on
    // shown": on the node shown at the end), "drag,
    // escape" (a drag of node over last, Esc, a wander over shown and
    // back, and the release there),
    // "chord" (right and left held together on node, the menu dismissed),
    // "down, menu dismissed" (the Down key, then a right click on node
    // whose menu is dismissed), "right click, second press" (a right click
    // on last, its menu dismissed, then a double click's second press on
    // node), "click, late second press" (a click on last, then a double
    // click's second press on node long after it).
    QTest::addColumn<QString>("way");
    // The node pressed ("below": the empty space under the last node), the
    // node released on or clicked last (none: beside the tree), and the
    // node and pane shown at the end, by their names: "files",
    // "databases", "users", "customer", "orders", "sales" (the database),
    // "source" (the data source), "spare" (another data source), the
    // objects below them ("cust_no", "customers", "city", "clerk", ...)
    // and their folders, "last node" (the last the tree shows).
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("questions");

    QTest::newRow("tap, from the last column of a row whose commit reads the tree again")
        << "remarks" << "tap" << "users" << "" << "users" << "frmUsers" << QStringList();
    QTest::newRow("held click, from the last column of a row whose commit reads the tree again")
        << "remarks" << "held" << "users" << "" << "users" << "frmUsers" << QStringList();
    QTest::newRow("held click on a node the commit makes anew")
        << "remarks" << "held" << "customer" << "" << "customer" << "frmFile" << QStringList();
    // The node pressed is gone: nothing is pressed, whatever node the
    // commit moved under the pointer.
    QTest::newRow("held click on a node the commit renames")
        << "renamed" << "held" << "orders" << "" << "files" << "frmFiles" << QStringList();
    QTest::newRow("tap, from the databases grid with a folder open beneath it")
        << "database remarks" << "tap" << "users" << "" << "users" << "frmUsers" << QStringList();
    QTest::newRow("held click, from the databases grid with a folder open beneath it")
        << "database remarks" << "held" << "users" << "" << "users" << "frmUsers" << QStringList();
    QTest::newRow("tap, after a press whose release never came")
        << "remarks" << "lost press, tap" << "users" << "" << "users" << "frmUsers" << QStringList();
    QTest::newRow("double tap, then a tap from the grid it shows")
        << "remarks" << "double tap, tap" << "users" << "databases" << "databases" << "frmDatabases"
        << QStringList();
    QTest::newRow("double click, from a files row whose commit opens the folder")
        << "closed remarks" << "paced double" << "users" << "" << "users" << "frmUsers" << QStringList();
    QTest::newRow("double click, from a files row whose commit reads the folder again")
        << "remarks" << "paced double" << "users" << "" << "users" << "frmUsers" << QStringList();
    QTest::newRow("double click, from a databases row whose commit reads the folder again")
        << "database remarks" << "paced double" << "users" << "" << "users" << "frmUsers" << QStringList();
    QTest::newRow("double click, from a tables row whose commit opens the folder")
        << "table remarks" << "paced double" << "users" << "" << "users" << "frmUsers" << QStringList();
    // The message comes up as the press takes the focus from the refused
    // row, and the release goes to the message: the click stops there.
    QTest::newRow("held click, from a refused row, released under its message")
        << "refused" << "held under a message" << "users" << "" << "files" << "frmFiles" << QStringList{Refused};
    // The tap's release came before the press let the row be checked: the
    // click is whole, and leaves the grid with its pending row.
    QTest::newRow("tap, from a refused row") << "refused" << "tap" << "users" << "" << "users" << "frmUsers"
                                             << QStringList{Refused};
    QTest::newRow("click on an expand arrow")
        << "files" << "arrow" << "users" << "" << "users" << "frmUsers" << QStringList();
    QTest::newRow("a selected node pressed, released on another")
        << "files" << "slide" << "files" << "databases" << "files" << "frmFiles" << QStringList();
    QTest::newRow("a short drag that drops nothing")
        << "files" << "drag" << "users" << "databases" << "users" << "frmUsers" << QStringList();
    QTest::newRow("a short drag let go beside the tree")
        << "files" << "drag" << "users" << "" << "users" << "frmUsers" << QStringList();
    QTest::newRow("a click after a drag whose release never came")
        << "files" << "lost drag, held" << "files" << "users" << "users" << "frmUsers" << QStringList();
    QTest::newRow("a tap on empty space") << "files" << "tap" << "below" << "" << "files" << "frmFiles"
                                          << QStringList();
    QTest::newRow("a press on empty space, released on the last node")
        << "files" << "slide" << "below" << "last node" << "files" << "frmFiles" << QStringList();
    // A copy refreshes its folder and shows no pane of its own.
    QTest::newRow("a database copied from its menu")
        << "files" << "mnu_DBCopy, cmdOk" << "sales" << "" << "files" << "frmFiles" << QStringList();
    QTest::newRow("a database copy cancelled")
        << "files" << "mnu_DBCopy, cmdCancel" << "sales" << "" << "files" << "frmFiles" << QStringList();
    QTest::newRow("a file copied from its menu")
        << "users" << "mnu_FileCopy, cmdOk" << "orders" << "" << "users" << "frmUsers" << QStringList();
    QTest::newRow("a file copy cancelled")
        << "users" << "mnu_FileCopy, cmdCancel" << "orders" << "" << "users" << "frmUsers" << QStringList();
    const QStringList expandAll{"This process could take some time.\r\nAre you sure you wish to Expand All?"};
    QTest::newRow("expand all of a database declined")
        << "files" << "mnu_DBExpandAll, No" << "sales" << "" << "files" << "frmFiles" << expandAll;
    QTest::newRow("expand all of a database")
        << "files" << "mnu_DBExpandAll, Yes" << "sales" << "" << "files" << "frmFiles" << expandAll;
    QTest::newRow("expand all of a data source declined")
        << "files" << "mnu_DSNExpandAll, No" << "source" << "" << "files" << "frmFiles" << expandAll;
    // "clear" stands for the question Clear Catalog asks of the data source.
    QTest::newRow("clear catalog declined")
        << "files" << "mnu_DSNClear, No" << "source" << "" << "files" << "frmFiles" << QStringList{"clear"};
    QTest::newRow("a file to table wizard cancelled")
        << "files" << "mnu_FileFileToTableWizard, cmdCancel" << "orders" << "" << "files" << "frmFiles"
        << QStringList();
    QTest::newRow("expand all of a file folder")
        << "users" << "mnu_FileExpandAll, Yes" << "files" << "" << "users" << "frmUsers" << expandAll;
    // A reorder cancelled reads the Columns folder again, the node whose
    // pane shows among the rest: the tree finds it anew by its key.
    QTest::newRow("a reorder of columns cancelled beside the column whose pane shows")
        << "city" << "mnu_ColumnReorder, cmdCancel" << "city" << "" << "city" << "frmColumn" << QStringList();
    // A delete answered Yes shows the grid of the object's folder: the
    // folder is selected, never a neighbour of the node that went.
    QTest::newRow("a file deleted from its menu")
        << "users" << "mnu_FileDelete, Yes" << "orders" << "" << "files" << "frmFiles"
        << QStringList{"Are you sure you want to delete this File?",
                       "Deleteing the File 'ORDERS' will also remove the 4 Fields attached to it.\r\n\r\n"
                       "Are you sure you wish to delete this File?",
                       "Warning this file is referenced by Table 'ORDERS'\r\nAre you sure you want to remove it?"};
    QTest::newRow("a field deleted from its menu")
        << "users" << "mnu_FieldDelete, Yes" << "cust_no" << "" << "customer fields" << "frmFields"
        << QStringList{"Are you sure you want to delete this field?",
                       "This Field is used by Column 'CUST_NO' in Database 'SALES', Table 'CUSTOMERS'\r\n"
                       "Are you sure you want to delete it?"};
    QTest::newRow("a database deleted from its menu")
        << "users" << "mnu_DBDelete, Yes" << "sales" << "" << "databases" << "frmDatabases"
        << QStringList{"Are you sure you want to delete this database?"};
    QTest::newRow("a table deleted from its menu")
        << "users" << "mnu_TableDelete, Yes" << "customers" << "" << "tables" << "frmTables"
        << QStringList{"Are you sure you want to delete this Table?"};
    QTest::newRow("a column deleted from its menu")
        << "users" << "mnu_ColumnDelete, Yes" << "city" << "" << "columns" << "frmColumns"
        << QStringList{"Are you sure you want to delete this column?"};
    QTest::newRow("a database privilege deleted from its menu")
        << "users" << "mnu_DBPRVDelete, Yes" << "clerk on sales" << "" << "sales privileges" << "frmDBPRVs"
        << QStringList{"Are you sure you wish to delete this users database privileges?"};
    QTest::newRow("a table privilege deleted from its menu")
        << "users" << "mnu_TBLPRVDelete, Yes" << "clerk on orders" << "" << "orders privileges" << "frmTBLPRVs"
        << QStringList{"Are you sure you want to delete this users table privileges?"};
    QTest::newRow("a user deleted from its menu")
        << "files" << "mnu_UserDelete, Yes" << "clerk" << "" << "users" << "frmUsers"
        << QStringList{"Are you sure you want to delete this user?"};
    // "recalculated" stands for the message the recalculation ends with.
    QTest::newRow("offsets recalculated from a field's menu")
        << "users" << "mnu_FieldRecalculate, Ok" << "cust_no" << "" << "customer fields" << "frmFields"
        << QStringList{"recalculated"};
    QTest::newRow("fields reordered from a field's menu")
        << "users" << "mnu_FieldReorder, cmdOk" << "cust_no" << "" << "customer fields" << "frmFields"
        << QStringList{"Field re-ordering complete"};
    QTest::newRow("a reorder of fields cancelled")
        << "users" << "mnu_FieldReorder, cmdCancel" << "cust_no" << "" << "customer fields" << "frmFields"
        << QStringList();
    QTest::newRow("columns reordered from a column's menu")
        << "users" << "mnu_ColumnReorder, cmdOk" << "city" << "" << "columns" << "frmColumns"
        << QStringList{"Column re-ordering complete"};
    QTest::newRow("a reorder of columns cancelled")
        << "users" << "mnu_ColumnReorder, cmdCancel" << "city" << "" << "users" << "frmUsers" << QStringList();
    QTest::newRow("a data source connected from its menu")
        << "files" << "mnu_DSNConnect, none" << "spare" << "" << "spare" << "frmDSN" << QStringList();
    QTest::newRow("a chorded click whose menu is dismissed")
        << "files" << "chord" << "users" << "" << "files" << "frmFiles" << QStringList();
    // Keys move the selection without showing a pane, and it stays: a
    // menu dismissed afterwards gives the selection back to the node the
    // keys selected.
    QTest::newRow("keys, then a menu dismissed")
        << "files" << "down, menu dismissed" << "users" << "" << "databases" << "frmFiles" << QStringList();
    // A drag of a user over a data source, which would take it, asks
    // whether to move or copy it when dropped.
    QTest::newRow("a drag called off by Escape")
        << "users" << "drag, escape" << "clerk" << "spare" << "users" << "frmUsers" << QStringList();
    // The press that ends the drag makes its own node the one dragged: the
    // folder of users, which the data source the drag was over would take.
    QTest::newRow("a click after a drag whose release never came, over a target that takes it")
        << "files" << "lost drag, held on shown" << "clerk" << "spare" << "users" << "frmUsers" << QStringList();
    // A double click's second press that follows a press the tree never
    // heard of: after a right click, whose menu took the person's press,
    // or long after the tree's last press. It lands where it is made.
    QTest::newRow("a second press of another button than the last press")
        << "files" << "right click, second press" << "users" << "databases" << "users" << "frmUsers"
        << QStringList();
    QTest::newRow("a second press long after the last press")
        << "files" << "click, late second press" << "users" << "databases" << "users" << "frmUsers"
        << QStringList();
}

void tst_TreeClicks::theTreeSelectsTheNodeWhosePaneShows()
{
    QFETCH(QString, before);
    QFETCH(QString, way);
    QFETCH(QString, node);
    QFETCH(QString, last);
    QFETCH(QString, shown);
    QFETCH(QString, form);
    QFETCH(QStringList, questions);
    const QString dsn = editor_.dsn;
    if (questions == QStringList{"clear"})
        questions = {MaintenanceSql::ClearConfirmationMessage(dsn)};
    if (questions == QStringList{"recalculated"})
        questions = {MaintenanceSql::OffsetsRecalculatedMessage("CUSTOMER")};
    QHash<QString, QString> keys{{"files", CatalogKeys::FilesFolder(dsn)},
                                 {"databases", CatalogKeys::DatabasesFolder(dsn)},
                                 {"users", SecurityKeys::UsersFolder(dsn)},
                                 {"customer", CatalogKeys::File(dsn, "CUSTOMER")},
                                 {"customer fields", CatalogKeys::FieldsFolder(dsn, "CUSTOMER")},
                                 {"cust_no", CatalogKeys::Field(dsn, "CUSTOMER", "CUST_NO")},
                                 {"orders", CatalogKeys::File(dsn, "ORDERS")},
                                 {"sales", CatalogKeys::Database(dsn, "SALES")},
                                 {"tables", CatalogKeys::TablesFolder(dsn, "SALES")},
                                 {"customers", CatalogKeys::Table(dsn, "SALES", "CUSTOMERS")},
                                 {"columns", CatalogKeys::ColumnsFolder(dsn, "SALES", "CUSTOMERS")},
                                 {"city", CatalogKeys::Column(dsn, "SALES", "CUSTOMERS", "CITY")},
                                 {"sales privileges", SecurityKeys::DatabasePrivilegesFolder(dsn, "SALES")},
                                 {"clerk on sales", SecurityKeys::DatabasePrivilege(dsn, "SALES", "CLERK")},
                                 {"orders privileges", SecurityKeys::TablePrivilegesFolder(dsn, "SALES", "ORDERS")},
                                 {"clerk on orders", SecurityKeys::TablePrivilege(dsn, "SALES", "ORDERS", "CLERK")},
                                 {"clerk", SecurityKeys::User(dsn, "CLERK")},
                                 {"source", "DSN=" + dsn + ":"},
                                 {"spare", "DSN=" + Spare + ":"}};
    QVERIFY(editor_.Open(keys["databases"]));
    // The node a menu is popped on, or a drag begins from, is in view.
    if ((way.startsWith("mnu_") || way.contains("drag")) && !keys[node].startsWith("DSN=" + Spare) &&
        node != "source")
        QVERIFY(editor_.Open(keys[node]));

    if (before == "database remarks") {
        QVERIFY(editor_.Open(CatalogKeys::Database(dsn, "SALES")));
        Click(keys["databases"]);
        editor_.ExpectShown(keys["databases"], "frmDatabases");
        TypeAtEnd("frmDatabases", "SALES", 6, "x");
    } else if (before == "table remarks") {
        QVERIFY(editor_.Open(CatalogKeys::Database(dsn, "SALES")));
        Click(CatalogKeys::TablesFolder(dsn, "SALES"));
        editor_.ExpectShown(CatalogKeys::TablesFolder(dsn, "SALES"), "frmTables");
        TypeAtEnd("frmTables", "ORDERS", 7, "x");
    } else {
        if (before == "remarks" || before == "renamed" || way.startsWith("mnu_"))
            QVERIFY(editor_.Open(CatalogKeys::File(dsn, "CUSTOMER")));
        const QHash<QString, QString> forms{{"users", "frmUsers"}, {"city", "frmColumn"}, {"files", "frmFiles"}};
        const QString first = forms.contains(before) ? before : "files";
        Click(keys[first]);
        editor_.ExpectShown(keys[first], forms[first]);
    }
    if (before == "remarks" || before == "closed remarks")
        TypeAtEnd("frmFiles", "ORDERS", 5, "x");
    if (before == "refused" || before == "renamed") {
        auto *files = editor_.Loaded<GridPane>("frmFiles");
        QVERIFY(files);
        const int orders = RowOf(files->grd(), "ORDERS");
        QVERIFY(TypeOverCell(files, orders, 0, before == "refused" ? "CUSTOMER" : "AORDERS"));
        QVERIFY(DoubleClickCell(files, orders, 5));
    }
    keys["last node"] = ExplorerTree::Key(LastNode());
    const QPoint pressed = node == "below" ? BelowTheLastNode() : At(keys[node]);
    QVERIFY(!pressed.isNull());

    if (way == "tap") {
        if (before == "refused")
            editor_.Prompt().Answer(Prompt::Ok);
        if (node == "below") {
            QVERIFY(!Tree()->HitTest(pressed));
            QTest::mouseClick(Viewport(), Qt::LeftButton, {}, pressed);
        } else {
            Tap(keys[node]);
        }
    } else if (way == "held") {
        HeldClick(keys[node]);
    } else if (way == "lost press, tap") {
        LostPress(keys["databases"]);
        Tap(keys[node]);
    } else if (way == "double tap, tap") {
        DoubleTap(keys[node]);
        editor_.ExpectShown(keys[node], "frmUsers");
        auto *users = editor_.Loaded<GridPane>("frmUsers");
        QVERIFY(users);
        QVERIFY(DoubleClickCell(users, 1, 1));
        Tap(keys[last]);
    } else if (way == "paced double") {
        PacedDoubleClick(keys[node]);
        // The second press opens the folder the first showed.
        QVERIFY(Tree()->Find(keys[node])->isExpanded());
    } else if (way == "held under a message") {
        AnswerWithABlockingMessage(keys[node]);
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, pressed);
        QCoreApplication::processEvents();
    } else if (way == "arrow") {
        const QPoint arrow = ArrowOf(keys[node]);
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, arrow);
    } else if (way == "slide" || way == "drag") {
        Slide(pressed, keys.value(last), way == "drag");
    } else if (way == "lost drag, held" || way == "lost drag, held on shown") {
        Slide(pressed, keys[last], true, false);
        QVERIFY(Tree()->InDragMode());
        const QString clicked = way == "lost drag, held" ? keys[last] : keys[shown];
        // The pointer stands where the person clicks.
        QCursor::setPos(Viewport()->mapToGlobal(At(clicked)));
        HeldClick(clicked);
    } else if (way.startsWith("mnu_")) {
        const QStringList menuAndButton = way.split(", ");
        const QString button = menuAndButton.last();
        const QHash<QString, int> answers{{"Yes", Prompt::Yes}, {"No", Prompt::No}, {"Ok", Prompt::Ok}};
        const int answer = answers.value(button, Prompt::Ok);
        for (qsizetype i = 0; i < questions.size() || (i == 0 && answers.contains(button)); ++i)
            editor_.Prompt().Answer(answer);
        ChooseFromMenu(keys[node], menuAndButton.first(), button);
    } else if (way == "chord") {
        ChordedClick(keys[node]);
    } else if (way == "down, menu dismissed") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(Tree()->SelectedItem(), Tree()->Find(keys[shown]));
        DismissMenuWhenItShows(this);
        QTest::mouseClick(Viewport(), Qt::RightButton, {}, At(keys[node]));
    } else if (way == "drag, escape") {
        Slide(pressed, keys[last], true, false);
        QVERIFY(Tree()->InDragMode());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!Tree()->InDragMode());
        // The button still held, the pointer wanders over the node selected
        // now and back before it is let go: no drag begins again.
        QTest::mouseMove(Viewport(), At(keys[shown]));
        QTest::mouseMove(Viewport(), At(keys[shown]) + QPoint(3, 0));
        QTest::mouseMove(Viewport(), At(keys[last]));
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At(keys[last]));
    } else if (way == "right click, second press") {
        RightClickThenSecondPress(keys[last], keys[node]);
    } else if (way == "click, late second press") {
        ClickThenLateSecondPress(keys[last], keys[node]);
    } else {
        QFAIL(qPrintable(way));
    }

    // A press on no node shows nothing, and leaves its word in the status
    // line; so does a menu's dialog that shows no pane.
    if (node == "below" || before == "renamed" || way.startsWith("mnu_") || way == "chord" ||
        way.contains("menu dismissed") || way.contains("escape")) {
        QVERIFY(editor_.Main().ActivePane());
        QCOMPARE(editor_.Main().ActivePane()->FormName(), form);
    } else {
        editor_.ExpectShown(keys[shown], form);
    }
    QCOMPARE(Tree()->selectedItems(), QList<QTreeWidgetItem *>{Tree()->Find(keys[shown])});
    QCOMPARE(editor_.Questions(), questions);
}

void tst_TreeClicks::aClickShowsItsNodesPaneAloneAfterUpdates_data()
{
    // The records whose remarks a person changes and updates, one after
    // the other, each opened by a click on its node; then the record whose
    // node is clicked last, and whose remarks are typed and updated next.
    QTest::addColumn<QStringList>("updated");
    QTest::addColumn<QString>("clicked");
    QTest::newRow("two columns, then their table") << QStringList{"credit", "cust_no"} << "customers";
    QTest::newRow("one column, then its table") << QStringList{"credit"} << "customers";
    QTest::newRow("two columns, then a file") << QStringList{"credit", "cust_no"} << "orders";
    QTest::newRow("two fields, then a user") << QStringList{"city field", "opened field"} << "clerk";
    QTest::newRow("a column, a table, a file, a field and a user, then a column")
        << QStringList{"credit", "customers", "orders", "city field", "clerk"} << "cust_no";
    QTest::newRow("two users, then a database") << QStringList{"clerk", "jorg"} << "sales";
    QTest::newRow("two tables, then a column") << QStringList{"customers", "orders table"} << "credit";
}

void tst_TreeClicks::aClickShowsItsNodesPaneAloneAfterUpdates()
{
    QFETCH(QStringList, updated);
    QFETCH(QString, clicked);
    const QString dsn = editor_.dsn;
    struct Record {
        QString key;
        QString form;
        QString row;
    };
    const auto column = [&](const QString &name) {
        return Record{CatalogKeys::Column(dsn, "SALES", "CUSTOMERS", name), "frmColumn",
                      "KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CUSTOMERS' AND COLUMN_NAME = '" +
                          name + "'"};
    };
    const auto field = [&](const QString &name) {
        return Record{CatalogKeys::Field(dsn, "CUSTOMER", name), "frmField",
                      "KX_FIELD WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = '" + name + "'"};
    };
    const auto table = [&](const QString &name) {
        return Record{CatalogKeys::Table(dsn, "SALES", name), "frmTable",
                      "KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = '" + name + "'"};
    };
    const auto user = [&](const QString &name) {
        return Record{SecurityKeys::User(dsn, name), "frmUser", "KX_USER WHERE USER_NAME = '" + name + "'"};
    };
    const QHash<QString, Record> records{
        {"credit", column("CREDIT")},
        {"cust_no", column("CUST_NO")},
        {"customers", table("CUSTOMERS")},
        {"orders table", table("ORDERS")},
        {"orders", {CatalogKeys::File(dsn, "ORDERS"), "frmFile", "KX_FILE WHERE FILE_NAME = 'ORDERS'"}},
        {"city field", field("CITY")},
        {"opened field", field("OPENED")},
        {"clerk", user("CLERK")},
        {"jorg", user("JÖRG")},
        {"sales", {CatalogKeys::Database(dsn, "SALES"), "frmDatabase", "KX_DB WHERE DATABASE_NAME = 'SALES'"}}};
    const auto remarks = [&](const QString &name) {
        return editor_.db->Value("SELECT REMARKS FROM " + records[name].row);
    };
    // Where the person sees the remarks of the record just clicked: clicked
    // into and typed at their end, then Update clicked.
    const auto typeRemarksAndUpdate = [&](const QString &name, const QString &typed) {
        auto *pane = editor_.Loaded<RecordPane>(records[name].form);
        QVERIFY(pane);
        QWidget *box = nullptr;
        for (QWidget *control : pane->findChildren<QWidget *>())
            if (ControlArray::Tag(control) == "REMARKS")
                box = control;
        QVERIFY(box);
        ClickWhereShown(box);
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        ClickWhereShown(pane->cmdAction());
    };
    ShellTestSupport::Store("Options", "Items", "1");
    QHash<QString, QString> expected;
    for (const QString &name : updated + QStringList{clicked}) {
        QVERIFY(editor_.Open(records[name].key));
        expected.insert(name, remarks(name));
    }

    for (const QString &name : updated) {
        Click(records[name].key);
        editor_.ExpectShown(records[name].key, records[name].form);
        typeRemarksAndUpdate(name, " " + name);
        expected[name] += " " + name;
        QCOMPARE(remarks(name), expected[name]);
        // The record's pane goes on showing, alone, and the tree stays on
        // its node, whatever pane the Update's reading of the tree showed
        // on its way.
        QCOMPARE(Tree()->selectedItems(), QList<QTreeWidgetItem *>{Tree()->Find(records[name].key)});
        QCOMPARE(editor_.Main().ActivePane()->FormName(), records[name].form);
        QCOMPARE(ShownPanes(), QStringList{records[name].form});
    }
    QVERIFY(editor_.Open(records[clicked].key));
    Click(records[clicked].key);

    const QString form = records[clicked].form;
    editor_.ExpectShown(records[clicked].key, form);
    QCOMPARE(ShownPanes(), QStringList{form});
    Pane *shown = editor_.Main().ActivePane();
    const QPoint middle = editor_.Main().Host().rect().center();
    QWidget *onTop = editor_.Main().Host().childAt(middle);
    QVERIFY(onTop && (onTop == shown || shown->isAncestorOf(onTop)));
    // The keys stay with the tree clicked, or go to the pane opened for
    // editing.
    QWidget *keys = QApplication::focusWidget();
    QVERIFY(keys == Tree() || shown->isAncestorOf(keys));
    // A pane hidden takes no keys, nor the press of an assistive tool on its
    // button.
    for (const QString &loaded : editor_.Main().LoadedForms()) {
        Pane *hidden = editor_.Main().LoadedForm(loaded);
        if (hidden == shown)
            continue;
        QVERIFY2(!hidden->isEnabled(), qPrintable(loaded));
        auto *record = qobject_cast<RecordPane *>(hidden);
        if (!record)
            continue;
        QAccessibleInterface *update = QAccessible::queryAccessibleInterface(record->cmdAction());
        QVERIFY(update && update->actionInterface());
        QVERIFY(update->state().disabled);
        update->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY2(!record->cmdAction()->isDown(), qPrintable(loaded));
    }
    typeRemarksAndUpdate(clicked, " typed last");
    expected[clicked] += " typed last";
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(remarks(it.key()), it.value());
    QCOMPARE(editor_.Questions(), QStringList());
}

KX_TEST_MAIN(tst_TreeClicks)
#include "tst_TreeClicks.moc"
