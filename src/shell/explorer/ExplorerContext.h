#pragma once

#include "shell/explorer/DragItem.h"

#include <QStringList>

class ExplorerTree;
class ObjectMenus;
class PaneRouter;
class QTreeWidgetItem;

// What the explorer's handlers and commands share: the tree, the way to the
// panes, the object menus, the current item and the flags of a drag and of a
// menu command.
class ExplorerContext {
public:
    ExplorerContext(ExplorerTree &tree, PaneRouter &router, ObjectMenus &menus)
        : tree_(tree), router_(router), menus_(menus)
    {
    }

    ExplorerTree &Tree() const { return tree_; }
    PaneRouter &Router() const { return router_; }
    ObjectMenus &Menus() const { return menus_; }

    // The node last pressed in the tree.
    DragItem &CurrentItem() { return currentItem_; }

    // True while a node of the tree is dragged.
    bool Dragging() const { return dragging_; }
    void SetDragging(bool on) { dragging_ = on; }
    // Cleared by the context menu before it pops; a menu command that ran
    // sets it.
    bool MenuCommandRan() const { return menuCommandRan_; }
    void SetMenuCommandRan(bool on) { menuCommandRan_ = on; }
    // True while the tree expansion holds the tree to refill it (see
    // TreeExpansion): the handlers leave its drawing and the pending
    // messages to the hold, which lets them through once, as it ends.
    bool TreeHeld() const { return treeHolds_ > 0; }
    void HoldTree(bool held) { treeHolds_ += held ? 1 : -1; }

    // The record of a tree node: its entry, type, names from the data source
    // down and drag picture; an empty record for no node. A node without a
    // registry entry is reported.
    DragItem NodeToDragItem(QTreeWidgetItem *node) const;

    // Shows the pane of the current item's node.
    void DisplayNode();
    // Chooses the node of a pane being shown with these values, so that the
    // tree ends on it (see ExplorerTree::Choose): the node of the pane's
    // type named by the values, or, for a pane that shows no node (a
    // record being added, the data of a table, a catalog's import), the
    // node of the current item, which the pane was asked for.
    void ChooseShownNode(const QString &form, const QStringList &values);
    // Selects the current item's node and shows its pane, so that the tree
    // and the pane agree after a click whatever the tree's own selection
    // did meanwhile. A current item without a type (after a collapse)
    // shows nothing and selects nothing.
    void ShowCurrentNode();

private:
    ExplorerTree &tree_;
    PaneRouter &router_;
    ObjectMenus &menus_;
    DragItem currentItem_;
    bool dragging_ = false;
    bool menuCommandRan_ = false;
    int treeHolds_ = 0;
};
