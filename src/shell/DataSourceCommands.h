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

}
