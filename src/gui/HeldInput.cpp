#include "gui/HeldInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// The top-level window an event goes to, whether it reaches the window
// first, as the window system's input does, or a widget inside it. A
// shortcut's event goes to its action, whose key was typed into the window
// that has the focus.
QWindow *WindowOf(QObject *receiver)
{
    QWindow *window = nullptr;
    if (receiver->isWidgetType())
        window = static_cast<QWidget *>(receiver)->window()->windowHandle();
    else if (receiver->isWindowType())
        window = static_cast<QWindow *>(receiver);
    else
        window = QGuiApplication::focusWindow();
    while (window && window->parent())
        window = window->parent();
    return window;
}

}

HeldInput::HeldInput(QObject *application) : QObject(application) {}

HeldInput *HeldInput::Instance()
{
    static QPointer<HeldInput> instance;
    if (!instance && QCoreApplication::instance())
        instance = new HeldInput(QCoreApplication::instance());
    return instance;
}

void HeldInput::Begin()
{
    HeldInput *hold = Instance();
    if (!hold)
        return;
    if (hold->waits_++ > 0)
        return;
    hold->upBefore_.clear();
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->isVisible())
            hold->upBefore_ << window;
    // Installed anew, it sees the input first, before any filter of the
    // program's own.
    QCoreApplication::instance()->installEventFilter(hold);
}

void HeldInput::End()
{
    HeldInput *hold = Instance();
    if (!hold || hold->waits_ == 0)
        return;
    if (--hold->waits_ == 0 && !hold->droppedButtons_ && hold->droppedKeys_.isEmpty())
        QCoreApplication::instance()->removeEventFilter(hold);
}

bool HeldInput::Held(QWindow *window) const { return upBefore_.contains(window); }

// A window that asks something comes up modal, a list or a menu comes up
// as a popup; a window opened from either asks along with it. A window
// the work hides and shows again (the main window steps aside while the
// error dialog is up) is none of these and stays held, even when it was
// hidden as the wait began.
bool HeldInput::TakesInput(QWindow *window) const
{
    for (QWindow *asking = window; asking; asking = asking->transientParent()) {
        if (Held(asking))
            return false;
        if (asking->modality() != Qt::NonModal || asking->type() == Qt::Popup)
            return true;
    }
    return false;
}

bool HeldInput::ToWindowOpenedMeanwhile(QObject *receiver) const
{
    QWindow *window = WindowOf(receiver);
    return window && TakesInput(window);
}

// While a list or a menu is open, Qt hands it every click and key that
// reaches a window, wherever it lands, and the list closes on a click
// outside it. What Qt then passes on to the widget under the pointer comes
// here on its own and is held.
bool HeldInput::HandedToPopupMeanwhile(QObject *receiver, const QEvent *event) const
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        break;
    default:
        return false;
    }
    QWidget *popup = QApplication::activePopupWidget();
    return receiver->isWindowType() && popup && popup->windowHandle() && TakesInput(popup->windowHandle());
}

// Left installed after the last wait only until the releases it owes
// have come.
bool HeldInput::eventFilter(QObject *watched, QEvent *event)
{
    const bool dropped = Drops(watched, event);
    if (waits_ == 0 && !droppedButtons_ && droppedKeys_.isEmpty())
        QCoreApplication::instance()->removeEventFilter(this);
    return dropped;
}

bool HeldInput::Drops(QObject *receiver, QEvent *event)
{
    // Asked only of input: the filter sees every event of the program.
    const auto held = [&] {
        return waits_ > 0 && !ToWindowOpenedMeanwhile(receiver) && !HandedToPopupMeanwhile(receiver, event);
    };
    switch (event->type()) {
    // A press let through ends the wait for the release of one dropped
    // before: that release was lost on its way.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (!held()) {
            droppedButtons_ &= ~button;
            return false;
        }
        droppedButtons_ |= button;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (!(droppedButtons_ & button))
            return false;
        droppedButtons_ &= ~button;
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (!held()) {
            droppedKeys_.remove(key);
            return false;
        }
        droppedKeys_.insert(key);
        return true;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!droppedKeys_.contains(key->key()))
            return false;
        if (!key->isAutoRepeat())
            droppedKeys_.remove(key->key());
        return true;
    }
    // Taken as the focus widget's own key, the key is no shortcut; the
    // key press that follows is dropped.
    case QEvent::ShortcutOverride:
        if (!held())
            return false;
        event->accept();
        return true;
    // Refused, as by a window that will not close now; a close the
    // program asks for itself goes through.
    case QEvent::Close:
        if (!event->spontaneous() || !held())
            return false;
        event->ignore();
        return true;
    // A button held since a press that was dropped drags nothing.
    case QEvent::MouseMove:
        return held() || (static_cast<QMouseEvent *>(event)->buttons() & droppedButtons_);
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return held();
    default:
        return false;
    }
}
