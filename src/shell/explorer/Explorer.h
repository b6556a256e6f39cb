#pragma once

#include "shell/explorer/DragItem.h"

#include <memory>

class ExplorerContext;
class ExplorerTree;
class ObjectMenus;
class PaneRouter;
class QTreeWidgetItem;
class QWidget;
class TreeEvents;
class TreeExpansion;

// The explorer: the tree of data sources and catalog objects with its
// handlers, its context menus and their commands, the current item and the
// flags of a drag and of a menu command. It reaches the panes only through
// the router.
class Explorer {
public:
    // The tree is made inside treeParent; the object menus belong to
    // menuOwner.
    Explorer(QWidget *treeParent, QWidget *menuOwner, PaneRouter &router);
    ~Explorer();
    Explorer(const Explorer &) = delete;
    Explorer &operator=(const Explorer &) = delete;

    ExplorerTree *Tree() const { return tree_; }
    ObjectMenus &Menus() const { return *menus_; }
    TreeEvents &Events() const { return *events_; }
    ExplorerContext &Context() const { return *context_; }

    DragItem &CurrentItem();
    DragItem NodeToDragItem(QTreeWidgetItem *node) const;
    // Shows the pane of the current item's node.
    void DisplayNode();

    // Throws the node's children away and builds them afresh from the
    // catalog; the handler of the tree's expansion. Reports its own failures.
    void Expand(QTreeWidgetItem *node);
    // Leaves the node with one placeholder child; the handler of the tree's
    // collapse.
    void Collapse(QTreeWidgetItem *node);

    // Makes the tree the one the node registry fills.
    void Attach();
    // Closes every connection and lists the data sources of the driver
    // afresh, each unconnected. False when the user ignored a failure.
    bool ListDataSources();

private:
    void ConnectHandlers();

    ExplorerTree *tree_ = nullptr;
    ObjectMenus *menus_ = nullptr;
    std::unique_ptr<ExplorerContext> context_;
    std::unique_ptr<TreeExpansion> expansion_;
    std::unique_ptr<TreeEvents> events_;
};
