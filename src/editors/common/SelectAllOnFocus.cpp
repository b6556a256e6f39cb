#include "editors/common/SelectAllOnFocus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

SelectAllOnFocus::SelectAllOnFocus(QLineEdit *box) : QObject(box), box_(box) { box_->installEventFilter(this); }

void SelectAllOnFocus::Install(QLineEdit *box) { new SelectAllOnFocus(box); }

void SelectAllOnFocus::Focus(QWidget *control)
{
    control->setFocus();
    if (!control->findChild<SelectAllOnFocus *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    if (auto *box = qobject_cast<QLineEdit *>(control))
        box->selectAll();
}

bool SelectAllOnFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != box_)
        return false;
    // Only the events taken here ask the box anything: a box being destroyed
    // still sends its focus events, when it is no longer a line edit.
    switch (event->type()) {
    case QEvent::FocusIn: {
        // The focus coming back from a menu or from another window is no
        // arrival: the caret and selection stay as the user left them.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        clicked_ = reason == Qt::MouseFocusReason;
        box_->selectAll();
        break;
    }
    case QEvent::FocusOut:
        clicked_ = false;
        break;
    case QEvent::MouseButtonRelease:
        if (clicked_) {
            clicked_ = false;
            box_->selectAll();
        }
        break;
    default:
        break;
    }
    return false;
}
