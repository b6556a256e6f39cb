#pragma once

#include "shell/explorer/DropHandler.h"
#include "shell/explorer/DragItem.h"

// Which catalog object may be dropped where, decided from the dragged and
// the target records alone: the verdict shown while dragging, and the second
// test made when the button is released. A drop is carried out only where
// both pass.
namespace DropRules {

DropHandler::Verdict DragOver(const DragItem &dragged, const DragItem &target);

bool CarriedOut(const DragItem &dragged, const DragItem &target);

// Whether two records name the same place down to depth names: the data
// sources compared without regard to letter case, as the driver manager
// finds them, every other name exactly.
bool SamePlace(const DragItem &a, const DragItem &b, int depth);

}
