#pragma once

#include <QCursor>
#include <QGuiApplication>

// The ordinary pointer while the program waits for the user's answer, even
// when a long operation's hourglass is up: the question is not busy work.
// The hourglass comes back when the answer is given.
class ArrowWhileAsking {
public:
    ArrowWhileAsking() { QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor)); }
    ~ArrowWhileAsking() { QGuiApplication::restoreOverrideCursor(); }
    ArrowWhileAsking(const ArrowWhileAsking &) = delete;
    ArrowWhileAsking &operator=(const ArrowWhileAsking &) = delete;
};
