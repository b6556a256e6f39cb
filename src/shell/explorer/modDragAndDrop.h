#pragma once

#include "shell/explorer/DragItem.h"

#include <cstdint>

class PaneRouter;
class QWidget;

// The entry points through which the explorer tree hands a dragged catalog
// object to the catalog transfer (see DropHandler). The results are for the
// caller's curiosity; the tree ignores them.
namespace modDragAndDrop {

// Judges whether dragged may be dropped on target, keeps the verdict for the
// drop and shows it in the dragged control's pointer: the "No Drop" picture
// when the drop is refused.
std::int16_t DoDragOver(QWidget *source, DragItem &dragged, DragItem &target);

// Ends the drag; moves or copies dragged onto target when the last
// drag-over allowed it, and does nothing otherwise.
std::int16_t DoDragDrop(QWidget *source, DragItem &dragged, DragItem &target, PaneRouter &router);

// The verdict of the last drag-over.
bool DropAllowed();

}
