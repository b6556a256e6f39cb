#include "gui/CMouseSleeper.h"

#include <QCursor>
#include <QGuiApplication>

// The override cursor stands for the main window's pointer: its stack holds
// what each guard found, so the top is what the outer guard put there.
CMouseSleeper::CMouseSleeper() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

CMouseSleeper::~CMouseSleeper()
{
    const QCursor *current = QGuiApplication::overrideCursor();
    if (current && current->shape() == Qt::WaitCursor)
        QGuiApplication::restoreOverrideCursor();
}
