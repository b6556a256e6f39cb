#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts the paintings of a widget from now on: work that shows its
// progress at a person's pace paints far fewer times than it has steps.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
