#pragma once

// Makes the catalog export and import panes known to the routing. Called
// once by the program's main and by the test main.
void RegisterInterchangePanes();
