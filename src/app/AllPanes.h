#pragma once

// Makes every subsystem's panes and dialogs known to the routing, one line a
// subsystem. The program's main, the test main and the benchmarks call it
// once, so that all three run with the same panes.
void RegisterAllPanes();
