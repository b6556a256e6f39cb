#include "editors/common/FormButtonKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

void Press(QPushButton *button)
{
    if (button && button->isVisible() && button->isEnabled())
        button->click();
}

}

// The keys are taken before the widget with the focus sees them, since a
// multi-line box would take Enter for a new line and a drop-down would keep
// it for itself.
FormButtonKeys::FormButtonKeys(QWidget *form, QPushButton *defaultButton, QPushButton *cancelButton)
    : QObject(form), form_(form), default_(defaultButton), cancel_(cancelButton)
{
    QApplication::instance()->installEventFilter(this);
}

bool FormButtonKeys::Inside(QObject *watched) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && form_->isAncestorOf(widget);
}

bool FormButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !Inside(watched) || QApplication::activePopupWidget())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!default_)
            return false;
        if (auto *focused = qobject_cast<QPushButton *>(watched); focused && focused != default_)
            Press(focused);
        else
            Press(default_);
        return true;
    case Qt::Key_Escape:
        if (!cancel_)
            return false;
        Press(cancel_);
        return true;
    default:
        return false;
    }
}
