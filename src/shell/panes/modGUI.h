#pragma once

#include "shell/panes/BeepGroup.h"

#include "core/dao/Recordset.h"

#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QToolBar;
class QWidget;
class ctlTextLookup;

// The key filter of the catalog text boxes, the system beep, and the two
// modes of a record pane's toolbar.
namespace modGUI {

// keyAscii when its character occurs in allowed or is backspace (8), else 0.
// With ignoreCase letters match in either case; the key keeps its own case.
int FilterKey(int keyAscii, const QString &allowed, bool ignoreCase = false);

// Judges a key typed into control (a text box or lookup control) for the
// column that field describes: on return keyAscii holds the character to put
// in, or 0 when the key is refused, which also sounds the beep. The typing
// limit counts the text in characters, as the column's size does: a letter
// outside the basic plane is one, though it takes two UTF-16 units.
void ControlKeyPress(QWidget *control, int &keyAscii, const Recordset::Column &field);

// The field a box's keys are judged by, looked up at each key; nullopt when
// the pane has no description of that column.
using FieldLookup = std::function<std::optional<Recordset::Column>()>;

// Routes every character entering the box, typed, pasted or dropped,
// through ControlKeyPress.
void InstallKeyFilter(QLineEdit *box, FieldLookup field);
void InstallKeyFilter(ctlTextLookup *lookup, FieldLookup field);
// For a bound box: the field of fields named by the box's Tag. The pane
// keeps fields and may load them again at any time.
void InstallKeyFilter(QLineEdit *box, const FieldInfos *fields);
// For a drop-down whose text may be typed as well as chosen: what is typed
// meets the column's rule, and a stored text matches an entry only to the
// letter, so that it keeps its case until the user chooses an entry.
void InstallKeyFilter(QComboBox *typedCombo, FieldLookup field);

// Puts a value worked out for the user (a builder's answer, a name carried
// over from an earlier choice) into control, a text box or a lookup
// control, in place of its text. The box's key filter judges it as typed
// into the emptied box, so that it meets its column's rule and size as a
// typed value does; the box holds what the filter takes of it, and no
// undo takes it back past that.
void PutText(QWidget *control, const QString &text);

// The most characters a box of the column holds, a letter outside the
// basic plane as one; 0 where its size sets none: a column of another kind
// than text, or of no known size.
qsizetype CharacterLimit(const Recordset::Column &field);

// Of a text of several lines that the program worked out for the column
// (a builder's answer), what the column holds: the text as it stands, its
// line breaks and tabs too, cut to the column's size between whole letters.
QString WithinColumn(const QString &text, const Recordset::Column &field);


// Mode 0 (view) enables the toolbar's Add, Edit, Delete and ViewData
// buttons; mode 1 (edit) enables OK and Cancel instead and keeps key, the
// pending action, in the OK button's Tag. Buttons the toolbar lacks are
// skipped; any other mode changes nothing.
void SetToolbarMode(QToolBar *toolbar, int mode, const QString &key);

}
