/*
 * Holds back a widget's painting from construction to destruction, doing nothing once the widget
 * is deleted.
 */
#include "gui/RedrawGuard.h"

RedrawGuard::RedrawGuard(QWidget *widget) : widget_(widget) { Suspend(); }

RedrawGuard::~RedrawGuard() { Resume(); }

void RedrawGuard::Suspend()
{
    if (widget_)
        widget_->setUpdatesEnabled(false);
}

void RedrawGuard::Resume()
{
    if (widget_)
        widget_->setUpdatesEnabled(true);
}
