#pragma once

#include <QPointer>
#include <QWidget>

// Suspends the drawing of a widget while it is refilled. Drawing is on again
// when the guard ends, whatever it was before, so that a refill never leaves
// a widget frozen. Suspend and Resume serve a refill that must show the
// widget once on the way (a node selected while its data source connects).
class RedrawGuard {
public:
    explicit RedrawGuard(QWidget *widget);
    ~RedrawGuard();
    RedrawGuard(const RedrawGuard &) = delete;
    RedrawGuard &operator=(const RedrawGuard &) = delete;

    void Suspend();
    void Resume();

private:
    QPointer<QWidget> widget_;
};
