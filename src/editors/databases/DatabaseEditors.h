#pragma once

// Makes the database and table editors known to the routing: the database
// and table record panes, their grids and the table data pane. Called once,
// by RegisterAllPanes.
void RegisterDatabaseEditors();
