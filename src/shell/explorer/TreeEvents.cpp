#include "shell/explorer/TreeEvents.h"

#include "core/dao/ProgramErrors.h"
#include "core/errors/StandardHandler.h"
#include "gui/RedrawGuard.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ContextMenu.h"
#include "shell/explorer/ExplorerContext.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/kit/PaneRouter.h"
#include "shell/explorer/modDragAndDrop.h"

#include <QCoreApplication>
#include <QTreeWidgetItem>

#include <optional>

namespace {

bool HoldsOnlyPlaceholder(QTreeWidgetItem *node)
{
    if (node->childCount() != 1)
        return false;
    const ExplorerTree::Registration *child = ExplorerTree::RegistrationOf(node->child(0));
    return child && child->nodeType.isEmpty() && node->child(0)->childCount() == 0;
}

}

ExplorerTree *TreeEvents::tree() const { return &context_.Tree(); }

QTreeWidgetItem *TreeEvents::PreviousNode() const { return tree()->Referenced(previousNode_); }

void TreeEvents::tvwExplorer_MouseDown(int, int, int x, int y)
{
    context_.Router().Status(QStringLiteral("MouseDown"));
    context_.CurrentItem() = context_.NodeToDragItem(tree()->HitTest(QPoint(x, y)));
    previousNode_ = tree()->Reference(tree()->SelectedItem());
    tree()->Drag(ExplorerTree::EndDrag);
}

void TreeEvents::tvwExplorer_MouseMove(int button, int, int x, int y)
{
    context_.SetDragging(false);
    context_.Router().Status(QStringLiteral("MouseMove"));
    StandardHandler::RunStep(QStringLiteral("mdiMain.MouseMove"), [&] {
        // A data source is never dragged.
        const bool dataSource = context_.CurrentItem().NodeType.contains(QLatin1String("DSN"));
        if (button != 1 || dataSource)
            return;
        QTreeWidgetItem *node = tree()->HitTest(QPoint(x, y));
        if (!node || node != tree()->SelectedItem())
            return;
        context_.SetDragging(true);
        tree()->Drag(ExplorerTree::BeginDrag);
        context_.Router().Status(QStringLiteral("BeginDrag"));
    });
}

void TreeEvents::tvwExplorer_MouseUp(int button, int, int, int)
{
    StandardHandler::RunStep(QStringLiteral("mdiMain.tvwExplorer_MouseUp"), [&] {
        if (button == 2) {
            // Whatever the command does to the tree on its way, and whatever
            // its dialogs and questions, the release ends on the node whose
            // pane shows (see ExplorerTree::SelectChosen): the one a pane
            // the command showed stands for, or the one that had it before.
            modGUI::ShowContextMenu(context_, context_.CurrentItem());
        } else {
            // The item view may have moved the selection as the button came
            // up (a pressed node that was already selected follows the
            // pointer): the pane shown and the node selected are the
            // pressed node's.
            context_.ShowCurrentNode();
        }
    });
    context_.SetDragging(false);
}

void TreeEvents::tvwExplorer_Collapse(QTreeWidgetItem *node)
{
    const QString routine = QStringLiteral("mdiMain.tvwExplorer_Collapse");
    // While the tree expansion holds the tree, the tree is drawn and the
    // pending messages let through once, as the hold ends.
    const bool treeHeld = context_.TreeHeld();
    std::optional<RedrawGuard> redraw;
    if (!treeHeld)
        redraw.emplace(tree());
    {
        // "Collapse" and the "Ready" of the pane shown after it are painted
        // together, by the pending messages let through below.
        const PaneRouter::HeldStatus held(context_.Router());
        context_.Router().Status(QStringLiteral("Collapse"));
        // While the tree is held, a node that holds nothing, or nothing but
        // its placeholder, is left as it is, as Expand All finds every node
        // it has not opened yet: the expansion that follows at once removes
        // what it holds, and each row removed costs the model a look at
        // every node the tree has shown open.
        bool left = false;
        if (!StandardHandler::RunStep(routine, [&] {
                if (!node)
                    ProgramError::Raise(ProgramError::ObjectRequired);
                left = treeHeld && (node->childCount() == 0 || HoldsOnlyPlaceholder(node));
                if (!left)
                    Nodes().RemoveChildren(node);
            }))
            return;
        if (!left && !StandardHandler::RunStep(routine, [&] { Nodes().AddPlaceholder(node); }))
            return;
        if (!StandardHandler::RunStep(routine,
                                      [&] { context_.CurrentItem() = context_.NodeToDragItem(tree()->SelectedItem()); }))
            return;

        // From here on nothing is reported: the tree is tidied up whatever happens.
        try {
            if (!PreviousNode())
                context_.DisplayNode();
        } catch (const std::exception &) {
        }
    }
    context_.CurrentItem().NodeType.clear();
    if (!treeHeld)
        QCoreApplication::processEvents();
    context_.SetDragging(false);
    tree()->Drag(ExplorerTree::EndDrag);
    tree()->setFocus();
}

void TreeEvents::tvwExplorer_DragOver(QWidget *source, int x, int y, int)
{
    context_.Router().Status(QStringLiteral("DragOver"));
    StandardHandler::RunStep(QStringLiteral("mdiMain.tvwExplorer_DragOver"), [&] {
        if (!context_.Dragging())
            return;
        tree()->SetDropHighlight(tree()->HitTest(QPoint(x, y)));
        QTreeWidgetItem *target = tree()->DropHighlight();
        if (!target)
            return;
        tree()->scrollToItem(target);
        DragItem targetItem = context_.NodeToDragItem(target);
        modDragAndDrop::DoDragOver(source, context_.CurrentItem(), targetItem);
    });
}

void TreeEvents::tvwExplorer_DragDrop(QWidget *source, int, int)
{
    context_.Router().Status(QStringLiteral("DragDrop"));
    StandardHandler::RunStep(QStringLiteral("mdiMain.tvwExplorer_DragDrop"), [&] {
        QTreeWidgetItem *target = tree()->DropHighlight();
        // After a collapse the current item has no type until the next press:
        // nothing is dropped.
        if (context_.CurrentItem().NodeType.isEmpty() || !target) {
            tree()->SetDropHighlight(nullptr);
            context_.SetDragging(false);
            return;
        }
        DragItem targetItem = context_.NodeToDragItem(target);
        modDragAndDrop::DoDragDrop(source, context_.CurrentItem(), targetItem, context_.Router());
        tree()->SetDropHighlight(nullptr);
        context_.SetDragging(false);
    });
    ShowDraggedNodeWhereNothingMoved();
}

// A drop that carried nothing out leaves the tree on the dragged node. When
// the press selected it, moving the selection off the node whose pane
// shows, the drag ends as a click on it, with its pane shown. A drop
// carried out selects and shows its target itself.
void TreeEvents::ShowDraggedNodeWhereNothingMoved()
{
    StandardHandler::RunStep(QStringLiteral("mdiMain.tvwExplorer_DragDrop"), [&] {
        const DragItem &dragged = context_.CurrentItem();
        QTreeWidgetItem *selected = tree()->SelectedItem();
        if (dragged.Node && selected && selected != PreviousNode() &&
            ExplorerTree::Key(selected) == dragged.Node->Key)
            context_.ShowCurrentNode();
    });
}

void TreeEvents::tvwExplorer_KeyPress(int &keyAscii)
{
    if (keyAscii == 13)
        keyAscii = 0;
}
