#pragma once

#include "shell/explorer/DragItem.h"

class ExplorerContext;
class QMenu;

// The context menu of the explorer tree: the object menu of a node's type,
// with the items that apply to that very node.
namespace modGUI {

// Clears the flag MenuCommandRan and pops the menu of the item's node at the
// mouse position; the chosen command runs before it returns. A node whose
// menu offers nothing pops no menu. A current item whose tree node is gone
// raises.
void ShowContextMenu(ExplorerContext &explorer, DragItem &item);

// Shows and hides the items of the item's menu as they apply to its node,
// and returns the menu to pop, or nullptr where no menu is shown.
QMenu *PrepareContextMenu(ExplorerContext &explorer, const DragItem &item);

}
