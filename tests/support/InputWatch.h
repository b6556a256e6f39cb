#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTest>
#include <QWidget>
#include <QWindow>

// What a person sees of a wait and what their input reaches meanwhile.
namespace InputWatch {

// The program's pointer: the hourglass while a guard holds it, the arrow
// without one.
inline Qt::CursorShape Pointer()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// Counts the presses a widget is given from now on.
class PressCounter : public QObject {
public:
    explicit PressCounter(QWidget *widget) { widget->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

// A click where the window shows the widget (its middle, or at), as the
// window system delivers it: to the window under the pointer, which hands
// it on to an open list or menu, and a right button's press brings the
// widget's context menu.
inline void ClickWhereShown(QWidget *widget, Qt::MouseButton button = Qt::LeftButton, QPoint at = {})
{
    if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(widget))
        widget = scrolled->viewport();
    if (at.isNull())
        at = widget->rect().center();
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), button, {}, widget->mapTo(window, at));
}

// The window that holds the focus, where the window system delivers the
// keys typed; it hands them on to an open list or menu.
inline QWindow *KeyboardWindow()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->window()->windowHandle() : QGuiApplication::focusWindow();
}

inline void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    if (QWindow *window = KeyboardWindow())
        QTest::keyClick(window, key, modifiers);
}

inline void Type(const QString &text)
{
    for (const QChar c : text)
        if (QWindow *window = KeyboardWindow())
            QTest::keyClick(window, c.toLatin1());
}

// The window's close box clicked, as the window system asks the window to
// close; whether the window agreed.
inline bool CloseBox(QWidget *window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::sendEvent(window->windowHandle(), &close);
    return close.isAccepted();
}

}

