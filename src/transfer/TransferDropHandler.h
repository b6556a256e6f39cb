#pragma once

#include "shell/explorer/DropHandler.h"

// The drop handler that catalog transfer installs in the shell: the drop
// rules while dragging; at the drop, the transfer of the dragged kind, and
// after one that reports success the tree refreshed on both sides and the
// target's collection shown.
class TransferDropHandler final : public DropHandler {
public:
    Verdict DragOver(const DragItem &dragged, const DragItem &target) override;
    void Drop(DragItem &dragged, DragItem &target, PaneRouter &router) override;
};
