#include "shell/explorer/ExplorerContext.h"

#include "core/dao/ProgramErrors.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/explorer/NodeKinds.h"
#include "shell/kit/PaneRouter.h"
#include "shell/kit/ShellImages.h"

#include <QTreeWidgetItem>

DragItem ExplorerContext::NodeToDragItem(QTreeWidgetItem *node) const
{
    const QString routine = QStringLiteral("mdiMain.NodeToDragItem");
    ProcedureScope scope(QStringLiteral("mdimain.NodeToDragItem"));
    DragItem item;
    if (!node)
        return item;

    if (!StandardHandler::RunStep(routine, [&] {
            item.Node = Nodes().Item(node);
            if (!item.Node)
                ProgramError::Raise(ProgramError::ObjectNotSet);
            item.NodeType = item.Node->NodeType();
        }))
        return item;
    const NodeKinds::Kind *kind = NodeKinds::Find(item.NodeType);
    if (!kind)
        return item;
    // The names are those of the nodes above as they are now, so that an
    // object renamed in a pane gives its new name before its children are
    // read again.
    if (!StandardHandler::RunStep(routine, [&] {
            QStringList names;
            for (int up : kind->dataLevels) {
                QTreeWidgetItem *ancestor = node;
                for (int level = 0; level < up && ancestor; ++level)
                    ancestor = ancestor->parent();
                const CNodes::Entry entry = Nodes().Item(ancestor);
                if (!entry)
                    ProgramError::Raise(ProgramError::ObjectNotSet);
                names.append(entry->NodeData());
            }
            item.Data = names;
        }))
        return item;
    if (!kind->dragIcon.isEmpty())
        StandardHandler::RunStep(routine, [&] { item.DragIcon = ShellImages::Icons().Picture(kind->dragIcon); });
    return item;
}

void ExplorerContext::DisplayNode() { router_.DisplayNode(currentItem_); }

void ExplorerContext::ChooseShownNode(const QString &form, const QStringList &values)
{
    QString key;
    for (const NodeKinds::Kind &kind : NodeKinds::All()) {
        if (kind.pane != form)
            continue;
        if (values.size() >= kind.dataLevels.size())
            key = NodeKey::Path(kind.type, values.mid(0, kind.dataLevels.size()));
        break;
    }
    // A current item left from before the data sources were listed afresh
    // names no node, though a node listed anew may have its key.
    if (key.isEmpty() && currentItem_.Node && Nodes().Item(currentItem_.Node->Key) == currentItem_.Node)
        key = currentItem_.Node->Key;
    tree_.Choose(key);
}

void ExplorerContext::ShowCurrentNode()
{
    if (currentItem_.Node && !currentItem_.NodeType.isEmpty())
        if (QTreeWidgetItem *node = tree_.Find(currentItem_.Node->Key))
            tree_.SetSelectedItem(node);
    DisplayNode();
}
