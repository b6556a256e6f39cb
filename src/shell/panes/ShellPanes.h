#pragma once

// Makes the shell's own panes (welcome, about, options, data source) known
// to the routing. Called once, by RegisterAllPanes.
void RegisterShellPanes();
