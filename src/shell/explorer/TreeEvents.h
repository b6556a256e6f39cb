#pragma once

#include <QPersistentModelIndex>

class ExplorerTree;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class ExplorerContext;

// The explorer's answers to the explorer tree's mouse, key, collapse and
// drag events. A mouse press makes the pressed node the current item; the
// release shows its pane, or its context menu for the right button. A
// collapse throws the node's children away and leaves one placeholder, so
// that the next expansion reads the catalog again. A drag begins when the
// selected node, never a data source, is moved with the left button, and
// hands drag-over and drop to the catalog transfer.
//
// Buttons and shift keys are masks (1 left, 2 right, 4 middle); x and y are
// in the coordinates of the tree's viewport.
class TreeEvents {
public:
    explicit TreeEvents(ExplorerContext &context) : context_(context) {}

    void tvwExplorer_MouseDown(int button, int shift, int x, int y);
    void tvwExplorer_MouseMove(int button, int shift, int x, int y);
    void tvwExplorer_MouseUp(int button, int shift, int x, int y);
    void tvwExplorer_Collapse(QTreeWidgetItem *node);
    void tvwExplorer_DragOver(QWidget *source, int x, int y, int state);
    void tvwExplorer_DragDrop(QWidget *source, int x, int y);
    void tvwExplorer_KeyPress(int &keyAscii);

    // The node that was selected when the mouse was last pressed, or nullptr
    // when there was none or it has been removed since.
    QTreeWidgetItem *PreviousNode() const;

private:
    ExplorerTree *tree() const;
    void ShowDraggedNodeWhereNothingMoved();

    ExplorerContext &context_;
    QPersistentModelIndex previousNode_;
};
