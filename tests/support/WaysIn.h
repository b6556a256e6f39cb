#pragma once

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <memory>
#include <utility>

// The ways a user puts text into a box by hand on the offscreen platform:
// the paste shortcuts, the context menu's Paste, a middle click and a
// drop. The tests name them in their data tables.
namespace WaysIn {

inline const QStringList All{QStringLiteral("Ctrl+V"), QStringLiteral("Shift+Insert"),
                             QStringLiteral("context menu"), QStringLiteral("middle click"), QStringLiteral("drop")};
// The ways of the keyboard: keys typed one by one, and the text an input
// method commits at once.
inline const QStringList Keyed{QStringLiteral("typed"), QStringLiteral("input method")};
// The ways of All that bring text in here: the offscreen platform has no
// selection for a middle click to paste.
inline QStringList Pasting()
{
    QStringList ways = All;
    ways.removeAll(QStringLiteral("middle click"));
    return ways;
}

// What a click in the middle of the box lands on: the text area of a
// multi-line box, the line edit of a drop-down, the box itself otherwise.
inline QWidget *Surface(QWidget *box)
{
    QWidget *under = box->childAt(box->rect().center());
    return under ? under : box;
}

// Where the caret stands, on the box's surface.
inline QPoint CaretPoint(QWidget *box)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(box))
        return memo->cursorRect().center();
    if (auto *line = qobject_cast<QLineEdit *>(Surface(box)))
        return line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    return Surface(box)->rect().center();
}

// A click into the box and the caret sent to the end of its text; a box
// that takes no focus (a disabled one) leaves the keyboard where it was.
inline void ClickToEnd(QWidget *box)
{
    QTest::mouseClick(Surface(box), Qt::LeftButton);
    QWidget *focus = QApplication::focusWidget();
    if (focus != box && !box->isAncestorOf(focus))
        return;
    if (qobject_cast<QPlainTextEdit *>(box))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
}

inline QMenu *OpenMenu()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *menu = qobject_cast<QMenu *>(window); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

// The context menu opened at the caret, its item of that caption (access
// key and shortcut aside) clicked when it has one, and the menu closed with
// Esc if it is still open; false when there was no such item. A disabled
// box opens no menu.
inline bool ClickMenuItem(QWidget *box, const QString &caption)
{
    const QPoint at = CaretPoint(box);
    QWidget *surface = Surface(box);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, surface->mapToGlobal(at));
    QApplication::sendEvent(surface, &event);
    QMenu *menu = OpenMenu();
    if (!menu)
        return false;
    bool found = false;
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items) {
        if (item->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == caption) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            found = true;
            break;
        }
    }
    if (menu->isVisible())
        QTest::keyClick(menu, Qt::Key_Escape);
    return found;
}

inline void PasteFromMenu(QWidget *box) { ClickMenuItem(box, QStringLiteral("Paste")); }

// What a box answered a drag at each stage: the action it took, or
// IgnoreAction where it refused the drag or was never asked.
struct DropAnswers {
    Qt::DropAction enter = Qt::IgnoreAction;
    Qt::DropAction move = Qt::IgnoreAction;
    Qt::DropAction drop = Qt::IgnoreAction;
};

// A stage of a drag that proposes a move where the source lets its text be
// moved, as a drag of selected text from a text box does: a box that takes
// the proposed action moves the text, and its source deletes it.
template <typename Stage>
struct ProposingMove : Stage {
    template <typename... Arguments>
    explicit ProposingMove(Arguments &&...arguments) : Stage(std::forward<Arguments>(arguments)...)
    {
        if (this->m_actions & Qt::MoveAction)
            this->m_defaultAction = this->m_dropAction = Qt::MoveAction;
    }
};

// Data dragged from another program and let go over the caret, as the
// application delivers it: to the nearest widget that takes drops, the
// drop itself only when that widget took the drag as it entered and moved.
// The drag offers to copy or to move, and proposes a move.
inline DropAnswers Drop(QWidget *box, const QMimeData *data,
                        Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction)
{
    DropAnswers answers;
    const auto answer = [](const QDropEvent &event) {
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    };
    QWidget *target = Surface(box);
    while (!target->acceptDrops() && target != box)
        target = target->parentWidget();
    const QPoint at = Surface(box)->mapTo(target, CaretPoint(box));
    ProposingMove<QDragEnterEvent> enter(at, offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    answers.enter = answer(enter);
    ProposingMove<QDragMoveEvent> move(at, offered, data, Qt::LeftButton, Qt::NoModifier);
    if (enter.isAccepted()) {
        QApplication::sendEvent(target, &move);
        answers.move = answer(move);
    }
    if (!enter.isAccepted() || !move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return answers;
    }
    ProposingMove<QDropEvent> drop(at, offered, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    answers.drop = answer(drop);
    return answers;
}

// What an input method commits, as it reaches the widget with the focus;
// one that corrects what was typed before commits over the span it names,
// from replacementStart characters off the caret.
inline void Compose(QWidget *widget, const QString &text, int replacementStart = 0, int replacementLength = 0)
{
    QInputMethodEvent committed;
    committed.setCommitString(text, replacementStart, replacementLength);
    QApplication::sendEvent(widget, &committed);
}

// Puts data into the box the way named, keys going to whatever has the
// focus: on the clipboard for the shortcuts, the menu and the middle click
// (the offscreen platform has no selection, so a middle click finds nothing
// of it), dragged for the drop, its text typed or committed for the ways of
// the keyboard. Takes the data.
inline void Put(QWidget *box, const QString &way, QMimeData *data)
{
    if (way == QLatin1String("drop")) {
        const std::unique_ptr<QMimeData> dragged(data);
        Drop(box, dragged.get());
        return;
    }
    if (Keyed.contains(way)) {
        const std::unique_ptr<QMimeData> keyed(data);
        if (way == QLatin1String("typed"))
            QTest::keyClicks(QApplication::focusWidget(), keyed->text());
        else
            Compose(QApplication::focusWidget(), keyed->text());
        return;
    }
    QApplication::clipboard()->setMimeData(data);
    if (way == QLatin1String("Ctrl+V"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    else if (way == QLatin1String("Shift+Insert"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
    else if (way == QLatin1String("context menu"))
        PasteFromMenu(box);
    else if (way == QLatin1String("middle click"))
        QTest::mouseClick(Surface(box), Qt::MiddleButton, {}, CaretPoint(box));
    else
        QFAIL(qPrintable(QStringLiteral("No way in called ") + way));
}

// Text put in the selection that a middle click pastes, where the platform
// has one (the offscreen platform has none).
inline void Select(const QString &text)
{
    if (QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(text, QClipboard::Selection);
}

// Data of no format at all: what the window system offers when nobody owns
// the clipboard or the selection.
inline QMimeData *Nothing() { return new QMimeData; }

inline QMimeData *Text(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

}
