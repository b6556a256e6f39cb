#pragma once

// Makes the file editors known to the routing: the file record pane and the
// grid of a data source's files. Called once, by RegisterAllPanes.
void RegisterFileEditors();
