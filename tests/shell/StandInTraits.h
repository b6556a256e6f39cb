#pragma once

#include "shell/PaneRegistry.h"

#include <QHash>

// The routing traits of the panes that tests stand in for, as those panes
// register them: values of Display, values of Edit (record panes) and band.
inline PaneTraits StandInTraits(const QString &pane)
{
    static const QHash<QString, PaneTraits> traits{
        {"frmDSN", {1, -1, {}}},
        {"frmFiles", {1, -1, "tbrFiles"}},
        {"frmDatabases", {1, -1, "tbrDatabases"}},
        {"frmUsers", {1, -1, "tbrUsers"}},
        {"frmCSVExport", {1, -1, {}}},
        {"frmCSVImport", {1, -1, {}}},
        {"frmFile", {2, 2, "tbrFile"}},
        {"frmFields", {2, -1, "tbrFields"}},
        {"frmDatabase", {2, 2, "tbrDatabase"}},
        {"frmTables", {2, -1, "tbrTables"}},
        {"frmUser", {2, 2, "tbrUser"}},
        {"frmDBPRVs", {2, -1, "tbrDBPRVs"}},
        {"frmField", {3, 3, "tbrField"}},
        {"frmTable", {3, 3, "tbrTable"}},
        {"frmColumns", {3, -1, "tbrColumns"}},
        {"frmSpecialCols", {3, -1, "tbrSpecialCols"}},
        {"frmDBPRV", {3, 3, "tbrDBPRV"}},
        {"frmTableData", {3, -1, "tbrViewData"}},
        {"frmTBLPRVs", {3, -1, "tbrTBLPRVs"}},
        {"frmColumn", {4, 4, "tbrColumn"}},
        {"frmTBLPRV", {4, 4, "tbrTBLPRV"}},
    };
    return traits.value(pane);
}
