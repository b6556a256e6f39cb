#pragma once

#include "shell/explorer/DragItem.h"

class PaneRouter;

// What a drag in the explorer tree asks of whoever carries catalog objects
// from one place to another. The shell knows nothing of the transfers: they
// install one handler when they register, and until then every drop is
// refused.
class DropHandler {
public:
    // The verdict while dragging: allowed shows the dragged object's picture,
    // refused the "No Drop" picture, and a node over itself is refused with
    // the picture left as it was.
    enum class Verdict { Allowed, Refused, OntoItself };

    virtual ~DropHandler() = default;

    // Judged from the two records alone: no catalog is read while dragging.
    virtual Verdict DragOver(const DragItem &dragged, const DragItem &target) = 0;
    // Carries out a drop that the last drag-over allowed. dragged is the
    // current item itself; the transfer may rewrite it.
    virtual void Drop(DragItem &dragged, DragItem &target, PaneRouter &router) = 0;

    // The handler in use, or nullptr when none is installed.
    static DropHandler *Current();
    static void Install(DropHandler *handler);
};
