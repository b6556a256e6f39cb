#pragma once

#include <QList>
#include <QString>
#include <QStringView>

class QInputMethodEvent;
class QKeyEvent;

// What a key typed on a single-line box puts into it, judged alike by the
// boxes, which hand their keys to a pane's filter, and by the grids, which
// open an editor with what the key types.
namespace TypedKey {

// A code that a box shows as a character: no control character (C0,
// Delete or C1), no half of a letter outside the basic plane, nothing that
// Unicode leaves unassigned.
bool Insertable(int code);

// A control code that acts on a box (Enter, Esc, Backspace, the Ctrl
// shortcuts), rather than showing in it.
bool ActsOnBox(int code);

// The Delete key, with or without Shift or Ctrl, which the window system
// sends with the DEL character as its text: an editing key, which the box
// acts on by itself as on a move of the caret, never a character to judge.
bool EditsBox(const QKeyEvent *event);

// Ctrl and Ctrl+Shift make shortcuts (select all, copy, undo...), never
// characters: a box types nothing for them, whatever text the key carries,
// with the keys of the keypad as with the others.
bool Shortcut(const QKeyEvent *event);

// The control code a shortcut key stands for (Ctrl+A is 1), whether or not
// the platform puts it in the key's text; -1 for a key that has none.
int ControlCode(const QKeyEvent *event);

// The characters a text puts into a box, each as its code, in order: its
// insertable ones, a letter outside the basic plane whole.
QList<int> Characters(QStringView text);

// The characters a text puts into a box grouped as a person sees them:
// the text in its composed form (NFC), then each letter with the marks
// written after it that do not compose into it as one group, so that a
// rule takes or refuses the letter whole. Each group holds its insertable
// characters' codes, in order; a group of none is left out. For a box
// whose text holds lines, its tabs and line breaks (a CR LF as one group)
// are kept too.
QList<QList<int>> Clusters(QStringView text, bool lines = false);

// A tab, a line feed or a carriage return: what parts the lines of a text.
bool PartsLines(int code);

// The text a multi-line box takes of a text: its insertable characters,
// tabs and line breaks, a CR LF or a CR alone as one line feed.
QString PlainText(QStringView text);

// The text a key types into a box, of which its Characters go in; empty
// for a key that types none: a shortcut (but for a format character, a
// zero-width joiner, which a box still takes with Ctrl held), a control
// key, a key without text.
QString Text(const QKeyEvent *event);

// The text an input method commits as typed (a dead key, a compose
// sequence), whether or not the same event starts the next composition;
// empty while a composition is still going on.
QString Committed(const QInputMethodEvent *event);

}
