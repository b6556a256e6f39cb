#pragma once

class QKeyEvent;

// What a key typed on a single-line box puts into it, judged alike by the
// boxes, which hand their keys to a pane's filter, and by the grids, which
// open an editor with the key's character.
namespace TypedKey {

// Codes below this one are control keys: a single-line box inserts nothing for them.
constexpr int FirstPrintable = 32;
constexpr int DeleteCharacter = 127;

// A code that a box shows as a character, not one that acts on the box.
bool Insertable(int code);

// Ctrl and Ctrl+Shift make shortcuts (select all, copy, undo...), never
// characters: a box types nothing for them, whatever text the key carries.
bool Shortcut(const QKeyEvent *event);

// The control code a shortcut key stands for (Ctrl+A is 1), whether or not
// the platform puts it in the key's text; -1 for a key that has none.
int ControlCode(const QKeyEvent *event);

// The one character, as its code, that the key types into a box; 0 for a
// key that types none: a control key, a shortcut, a key without text.
int Character(const QKeyEvent *event);

}
