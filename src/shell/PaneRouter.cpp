#include "shell/PaneRouter.h"

#include "shell/NodeKinds.h"

// Failures here are silent: the previous pane simply stays.
void PaneRouter::DisplayNode(const DragItem &item)
{
    try {
        const NodeKinds::Kind *kind = NodeKinds::Find(item.NodeType);
        if (!kind || kind->pane.isEmpty() || !item.Node || item.Data.size() < kind->paneValues)
            return;
        PaneDisplay(kind->pane, item.Data.mid(0, kind->paneValues));
    } catch (const std::exception &) {
    }
}
