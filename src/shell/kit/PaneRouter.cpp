#include "shell/kit/PaneRouter.h"

#include "shell/explorer/NodeKinds.h"
#include "shell/kit/PaneRegistry.h"

// Failures here are silent: the previous pane simply stays.
void PaneRouter::DisplayNode(const DragItem &item)
{
    try {
        const NodeKinds::Kind *kind = NodeKinds::Find(item.NodeType);
        if (!kind || kind->pane.isEmpty() || !item.Node)
            return;
        // A pane not built is routed to all the same: the routing shows
        // nothing for it, as for any form it cannot show.
        const int values = PaneRegistry::Traits(kind->pane).displayValues;
        if (item.Data.size() < values)
            return;
        PaneDisplay(kind->pane, values < 0 ? item.Data : item.Data.mid(0, values));
    } catch (const std::exception &) {
    }
}
