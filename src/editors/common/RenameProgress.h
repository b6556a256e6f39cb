#pragma once

#include "gui/CMouseSleeper.h"

#include <QString>

class PaneRouter;

// What the window shows while a rename carries a new name into the rows
// below its object, which may be many, and commits them: the hourglass,
// and the line naming the rename ("Renaming Database 'A' to 'B'") for as
// long as this lives, "Ready" when it goes. The record panes and the grids
// that rename share it.
class RenameProgress {
public:
    RenameProgress(PaneRouter *router, const QString &kind, const QString &oldName, const QString &newName);
    ~RenameProgress();
    RenameProgress(const RenameProgress &) = delete;
    RenameProgress &operator=(const RenameProgress &) = delete;

private:
    CMouseSleeper hourglass_;
    PaneRouter *router_;
};
