/*
 * Turns the explorer tree's mouse, drag, collapse and key events into selections, panes, menus and
 * drops. A press records the item under the pointer in main_.CurrentItem() and the selected node
 * in previousNode_; the move, release and drop handlers work from that record, so the press must
 * come first. A move with button 1 may start a drag and set the mdiMain dragging flag, which
 * DragOver checks; release, collapse and drop clear it. Inside StandardHandler::RunStep a return
 * leaves only the step's lambda, not the handler.
 */
#include "shell/TreeEvents.h"

#include "core/dao/RuntimeError.h"
#include "core/errors/StandardHandler.h"
#include "core/ui/RedrawGuard.h"
#include "shell/CNodes.h"
#include "shell/ContextMenu.h"
#include "shell/ExplorerTree.h"
#include "shell/modDragAndDrop.h"
#include "shell/mdiMain.h"

#include <QCoreApplication>
#include <QTreeWidgetItem>

ExplorerTree *TreeEvents::tree() const { return main_.tvwExplorer(); }

QTreeWidgetItem *TreeEvents::PreviousNode() const { return tree()->Referenced(previousNode_); }

void TreeEvents::tvwExplorer_MouseDown(int, int, int x, int y)
{
    main_.Status(QStringLiteral("MouseDown"));
    main_.CurrentItem() = main_.NodeToDragItem(tree()->HitTest(QPoint(x, y)));
    // The selection is kept as a reference that PreviousNode resolves when needed, so its callers
    // must expect null.
    previousNode_ = tree()->Reference(tree()->SelectedItem());
    tree()->Drag(ExplorerTree::EndDrag);
}

void TreeEvents::tvwExplorer_MouseMove(int button, int, int x, int y)
{
    // A move starts from no drag; the flag is set again only when the tests below pass.
    mdiMain::SetDragging(false);
    main_.Status(QStringLiteral("MouseMove"));
    StandardHandler::RunStep(QStringLiteral("mdiMain.MouseMove"), [&] {
        // A data source is never dragged.
        const bool dataSource = main_.CurrentItem().NodeType.contains(QLatin1String("DSN"));
        if (button != 1 || dataSource)
            return;
        QTreeWidgetItem *node = tree()->HitTest(QPoint(x, y));
        // Only the selected node can be dragged, so a move over empty space or another node starts
        // nothing.
        if (!node || node != tree()->SelectedItem())
            return;
        mdiMain::SetDragging(true);
        tree()->Drag(ExplorerTree::BeginDrag);
        main_.Status(QStringLiteral("BeginDrag"));
    });
}

void TreeEvents::tvwExplorer_MouseUp(int button, int, int, int)
{
    StandardHandler::RunStep(QStringLiteral("mdiMain.tvwExplorer_MouseUp"), [&] {
        if (button == 2) {
            modGUI::ShowContextMenu(main_.CurrentItem());
            // A menu dismissed, or a command that left the selection alone,
            // gives the selection back to the node that had it.
            if (!mdiMain::MenuCommandRan())
                if (QTreeWidgetItem *previous = PreviousNode())
                    tree()->SetSelectedItem(previous);
        } else {
            main_.DisplayNode();
        }
    });
    // Stands outside the step, so the flag is cleared after a failed step too.
    mdiMain::SetDragging(false);
}

void TreeEvents::tvwExplorer_Collapse(QTreeWidgetItem *node)
{
    const QString routine = QStringLiteral("mdiMain.tvwExplorer_Collapse");
    main_.Status(QStringLiteral("Collapse"));
    RedrawGuard redraw(tree());
    if (!StandardHandler::RunStep(routine, [&] {
            if (!node)
                throw RuntimeError(RuntimeErrorNumber::ObjectRequired, QStringLiteral("Object required"));
            Nodes().RemoveChildren(node);
        }))
        return;
    // The empty child put back keeps the node expandable; TreeExpansion::Expand removes it and
    // fills the node afresh.
    if (!StandardHandler::RunStep(routine, [&] {
            Nodes().Add(node, ExplorerTree::tvwChild, QString(), QString(), QString());
        }))
        return;
    if (!StandardHandler::RunStep(routine, [&] { main_.CurrentItem() = main_.NodeToDragItem(tree()->SelectedItem()); }))
        return;

    // From here on nothing is reported: the tree is tidied up whatever happens.
    try {
        // With no previous node to return to, the pane follows the item made current above.
        if (!PreviousNode())
            main_.DisplayNode();
    } catch (const std::exception &) {
    }
    main_.CurrentItem().NodeType.clear();
    QCoreApplication::processEvents();
    mdiMain::SetDragging(false);
    tree()->Drag(ExplorerTree::EndDrag);
    tree()->setFocus();
}

void TreeEvents::tvwExplorer_DragOver(QWidget *source, int x, int y, int)
{
    main_.Status(QStringLiteral("DragOver"));
    StandardHandler::RunStep(QStringLiteral("mdiMain.tvwExplorer_DragOver"), [&] {
        if (!mdiMain::Dragging())
            return;
        tree()->SetDropHighlight(tree()->HitTest(QPoint(x, y)));
        QTreeWidgetItem *target = tree()->DropHighlight();
        if (!target)
            return;
        tree()->scrollToItem(target);
        DragItem targetItem = main_.NodeToDragItem(target);
        modDragAndDrop::DoDragOver(source, main_.CurrentItem(), targetItem);
    });
}

void TreeEvents::tvwExplorer_DragDrop(QWidget *source, int, int)
{
    main_.Status(QStringLiteral("DragDrop"));
    StandardHandler::RunStep(QStringLiteral("mdiMain.tvwExplorer_DragDrop"), [&] {
        // The pointer position is not used: the target is the highlighted node, which DragOver
        // sets.
        QTreeWidgetItem *target = tree()->DropHighlight();
        // After a collapse the current item has no type until the next press:
        // nothing is dropped.
        if (main_.CurrentItem().NodeType.isEmpty() || !target) {
            tree()->SetDropHighlight(nullptr);
            mdiMain::SetDragging(false);
            return;
        }
        DragItem targetItem = main_.NodeToDragItem(target);
        modDragAndDrop::DoDragDrop(source, main_.CurrentItem(), targetItem);
        tree()->SetDropHighlight(nullptr);
        mdiMain::SetDragging(false);
    });
}

void TreeEvents::tvwExplorer_KeyPress(int &keyAscii)
{
    // 13 is the ASCII carriage return; the caller gets 0 in its place through the reference.
    if (keyAscii == 13)
        keyAscii = 0;
}
