#pragma once

#include <QString>
#include <QStringList>

class ErrorNumberSpans;
class MaskedText;

// Finds the "PWD=" and "PASSWORD=" values of connect strings in a text and
// reads each whole, as a driver reads it: a braced value to its closing
// brace ("}}" being a brace of the value), a double-quoted one to its
// closing quote ('""' being a quote of it), over line ends if need be, any
// other to the next ";" or the end of its line; never past the error
// numbers that close a driver's message. A braced or quoted value that
// nothing closes ends with its line. Inside an enclosing SQL literal or
// quoted catalog value, the enclosing quote is read doubled, as that literal
// writes it, and its closing quote ends the value.
namespace ConnectStringPasswords {

// Hides each value in masked and keeps it in found: as it stands, as a
// driver reads it, and without its braces or quotes. An empty value stays.
void Gather(const QString &text, const ErrorNumberSpans &numbers, MaskedText &masked, QStringList &found);

}
