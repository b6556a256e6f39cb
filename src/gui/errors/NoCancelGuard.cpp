/*
 * Filters a box's close requests and cancel keys before its own handling sees them.
 */
#include "gui/errors/NoCancelGuard.h"

#include <QKeyEvent>
#include <QWidget>

NoCancelGuard::NoCancelGuard(QWidget *box) : QObject(box)
{
    box->setWindowFlags((box->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                        ~Qt::WindowCloseButtonHint);
    box->installEventFilter(this);
}

bool NoCancelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        // Filtering alone is not enough: QWidget::close() reads the event's accepted flag to
        // decide whether the window goes.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel))
        return true;
    return QObject::eventFilter(watched, event);
}
