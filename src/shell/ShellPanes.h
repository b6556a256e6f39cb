#pragma once

// Makes the shell's own panes (welcome, about, options, data source) known
// to the routing. Called once by the program's main and by the test main.
void RegisterShellPanes();
