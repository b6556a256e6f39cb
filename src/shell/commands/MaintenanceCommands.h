#pragma once

class ExplorerContext;

// The two catalog maintenance commands of the object menus. Both run long:
// they show the hourglass and their progress on the status line, which reads
// "Ready" again once they end.
namespace MaintenanceCommands {

// Lays the fields of the current item's file end to end in their present
// order, warns when they overrun the file's record size and shows the
// fields grid. Offsets that would leave the range a record holds are
// reported and nothing is written.
void RecalculateOffsets(ExplorerContext &explorer);

// Empties the catalog of the current item's data source of everything but
// its description of itself, after the user agreed, as one change: a
// failure leaves the catalog as it was where the data source has
// transactions. The data source's node is collapsed afterwards, so that it
// is read afresh.
void ClearCatalog(ExplorerContext &explorer);

// The status text shown while offsets are recalculated.
inline constexpr const char *RecalculatingStatus = "Recalculating Field offsets...";

}
