#pragma once

#include <QString>
#include <QStringList>

class ErrorNumberSpans;
class MaskedText;

// The passwords of a catalog text's USER and DBPRV lines, told by the line's
// values: a line whose line ID starts with USER or DBPRV (any letter case)
// and whose values are cut by commas alone, each read whole, and are as many
// as its block has, shows all but its password; any other such line shows
// its line ID alone, whatever follows it (another separator, a quote, a
// letter, nothing, a value too few or too many). Any other line stays as it
// is.
namespace CatalogLinePasswords {

// Where a user or privilege line stands: a line of a catalog text file may
// be cut by anything and holds no error numbers; a line of any other text
// is taken for a catalog line only when a comma follows its line ID, and
// may be a driver's message closed by its error numbers.
enum class LineOf { CatalogFile, AnyText };

// Each line of text, read as lineOf says; the passwords hidden in masked
// and kept, as stored and as written, in found. A line ends at a carriage
// return, a line feed or both. A catalog file's line is one record whatever
// line breaks its quoted values hold; in any other text a user or privilege
// line whose quoted value is open at its end goes on over the lines up to
// the one where a quote closes the value, and stays a line of its own where
// none does.
void Gather(const QString &text, LineOf lineOf, const ErrorNumberSpans &numbers, MaskedText &masked,
            QStringList &found);

}
