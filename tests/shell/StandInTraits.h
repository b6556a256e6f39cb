#pragma once

#include "ProgramTraits.h"
#include "shell/PaneRegistry.h"

#include <QHash>

// The routing traits of the panes that tests stand in for: a pane the
// program builds stands in with the traits it registers; the panes not
// built yet with these, as they will register them (values of Display,
// values of Edit for record panes, band).
inline PaneTraits StandInTraits(const QString &pane)
{
    if (ProgramTraits::Known(pane))
        return ProgramTraits::Of(pane);
    static const QHash<QString, PaneTraits> notBuilt{
        {"frmUsers", {1, -1, "tbrUsers"}},  {"frmUser", {2, 2, "tbrUser"}},
        {"frmDBPRVs", {2, -1, "tbrDBPRVs"}}, {"frmDBPRV", {3, 3, "tbrDBPRV"}},
        {"frmTBLPRVs", {3, -1, "tbrTBLPRVs"}}, {"frmTBLPRV", {4, 4, "tbrTBLPRV"}},
    };
    return notBuilt.value(pane);
}
