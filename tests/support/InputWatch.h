#pragma once

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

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

}
