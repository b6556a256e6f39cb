#pragma once

#include "ProgramTraits.h"
#include "shell/kit/PaneRegistry.h"

// The routing traits of a pane that a test stands in for: those the program
// registers for it.
inline PaneTraits StandInTraits(const QString &pane) { return ProgramTraits::Of(pane); }
