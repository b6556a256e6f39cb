#pragma once

// Installs catalog transfer in the shell: from then on nodes of the
// explorer tree can be moved and copied by dragging them, and a database,
// a table or a file copied by its dialog. Called once by the program's main
// and by the test main.
void RegisterTransfer();
