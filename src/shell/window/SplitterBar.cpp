/*
 * Turns mouse moves over the bar into the MouseMove signal, packing buttons and modifier keys into
 * bit masks and scaling the pixel position to twips.
 */
#include "shell/window/SplitterBar.h"

#include "shell/kit/Twips.h"

#include <QMouseEvent>

SplitterBar::SplitterBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picSplitter"));
    setCursor(Qt::SplitHCursor);
}

void SplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    int button = 0;
    if (event->buttons() & Qt::LeftButton)
        button |= 1;
    if (event->buttons() & Qt::RightButton)
        button |= 2;
    if (event->buttons() & Qt::MiddleButton)
        button |= 4;
    // Shift is 1, Control 2 and Alt 4, so Shift and Alt together give 5.
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    const QPointF at = event->position();
    emit MouseMove(button, shift, at.x() * Twips::PerPixel, at.y() * Twips::PerPixel);
}
