#include "gui/CMouseSleeper.h"

#include "gui/HeldInput.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
bool ShowsHourglass()
{
    const QCursor *current = QGuiApplication::overrideCursor();
    return current && current->shape() == Qt::WaitCursor;
}
}

// The override cursor stands for the main window's pointer: its stack holds
// what each guard found, so the top is what the outer guard put there. A
// guard inside another that shows the hourglass already puts nothing on
// it: a walk that opens thousands of nodes, each a guarded step, changes
// the pointer of every window once, not once per node.
CMouseSleeper::CMouseSleeper() : shown_(!ShowsHourglass())
{
    if (shown_)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    HeldInput::Begin();
}

CMouseSleeper::~CMouseSleeper()
{
    HeldInput::End();
    if (shown_ && ShowsHourglass())
        QGuiApplication::restoreOverrideCursor();
}
