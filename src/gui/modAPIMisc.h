#pragma once

class QComboBox;

// Small services over the platform's controls.
namespace modAPIMisc {

// Type-ahead for a drop-down list, called from its key-press handler with
// the typed character's code: a printable key (32 to 128) completes the
// typed text to the first entry that begins with it, letter case ignored,
// and highlights the completion. The key is always consumed: keyAscii
// comes back 0, so the control never inserts the character itself.
void ComboKeyPress(QComboBox &combo, int &keyAscii);

}
