#pragma once

#include <QString>
#include <functional>

class PaneRouter;

// What the window shows while a rename carries a new name into the rows
// below its object, which may be many: the hourglass, and the line naming
// the rename ("Renaming Database 'A' to 'B'") until the cascade is done,
// "Ready" then. The record panes and the grids that rename share it.
namespace RenameProgress {

// Names the rename on the line of router (none: nothing is shown).
void Show(PaneRouter *router, const QString &kind, const QString &oldName, const QString &newName);

// Runs rename under the hourglass with the line naming it; what rename
// gives.
bool Run(PaneRouter *router, const QString &kind, const QString &oldName, const QString &newName,
         const std::function<bool()> &rename);

}
