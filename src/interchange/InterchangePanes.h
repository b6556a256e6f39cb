#pragma once

// Makes the catalog export and import panes and the file-to-table wizard
// known to the routing. Called once, by RegisterAllPanes.
void RegisterInterchangePanes();
