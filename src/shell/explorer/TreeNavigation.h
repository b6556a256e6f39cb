#pragma once

#include <QString>
#include <QStringList>

// Walking the explorer tree to a node by its key, so that a change to the
// catalog shows in the tree. Navigation moves the selection only; it shows
// no pane, and the chosen node stays what it was (see ExplorerTree): the
// command that walks ends on the node whose pane shows.
namespace modGUI {

// Selects and expands every level of the key's path in turn, from the data
// source down; a level that is missing is looked for once by reading its
// parent again from the catalog. The node of the key is read afresh at the
// end. Only the key's ":"-ended prefixes are walked, under the hourglass.
// Never fails.
void SelectNodeByKey(const QString &key);

// Walks to the node a pane stands for: the file of "frmFile", the Tables
// folder of the database of "frmColumns" and "frmColumn"; other panes go
// nowhere. values are the pane's, data source first. Never fails.
void SelectPaneNode(const QString &form, const QStringList &values);

}
