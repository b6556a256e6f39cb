#pragma once

// Makes the column editors known to the routing: the column record pane,
// the columns grid, the special columns pane and the column reorder
// dialog. Called once, by RegisterAllPanes.
void RegisterColumnEditors();
