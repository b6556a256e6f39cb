#pragma once

#include "core/CConnection.h"
#include "core/CConnections.h"

// The one collection of open data sources, created on first use and kept
// until the program ends.
CConnections &Connections();
