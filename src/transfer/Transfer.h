#pragma once

// Installs catalog transfer in the shell: from then on nodes of the
// explorer tree can be moved and copied by dragging them. Called once by
// the program's main and by the test main.
void RegisterTransfer();
