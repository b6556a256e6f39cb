#pragma once

class ExplorerContext;
class PaneRouter;

// The commands of a data source that both the main menu and the data
// source's own menu offer.
namespace DataSourceCommands {

// Open the catalog import or export pane of the current item, which must be
// a data source; otherwise the user is told to select one.
void ImportCatalog(PaneRouter &router);
void ExportCatalog(PaneRouter &router);

// Re-reads and opens the selected data source and everything below it,
// after the user agreed. A data source that could not be connected is left
// closed.
void ExpandAll(ExplorerContext &explorer);

// Fills the current item's data source as its expansion does, connecting
// it; the node stays collapsed. A data source whose node is gone is left
// alone.
void Connect(ExplorerContext &explorer);
// Closes the current item's data source: its node shows unconnected with one
// placeholder, every pane and window but the error dialog goes, and the
// welcome pane shows. A data source that is not connected is left alone.
void Disconnect(ExplorerContext &explorer);

}
