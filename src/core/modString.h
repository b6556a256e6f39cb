#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Small text functions that several editors share.
namespace modString {

// The word as it stands for a count of 1; otherwise its plural: a final
// lower-case "y" becomes "ies", anything else takes an "s".
QString Plural(const QString &word, long count);

// The text before the first NUL character.
QString StripNull(const QString &s);

// The value without blanks, control characters or a byte-order mark at
// either end; letters are never dropped.
QString TrimControlChars(const QString &s);

// How many characters the text holds, as a column's size counts them: a
// pair of surrogates is one character, and so is any other UTF-16 unit.
qsizetype CharCount(QStringView s);

// How many UTF-16 units the character at index takes: 2 for a pair of
// surrogates, 1 for anything else.
qsizetype CharWidth(QStringView s, qsizetype index);

// The code of the one character the text holds, a pair of surrogates read
// as one; -1 when the text is empty or holds more than one character. Keys
// and typed characters travel as such codes.
int CharCode(QStringView s);

// The text of a character code: a pair of surrogates for a code outside the
// basic plane, one unit for any other.
QString CharText(int code);

// The text cut to at most count characters. A pair of surrogates is never
// split, so that a cut never leaves half a character to be stored as U+FFFD.
QString LeftChars(const QString &s, qsizetype count);
// The same, cut only between whole letters: a letter goes with every mark
// written after it, or not at all, so that a cut never leaves a letter the
// person did not write.
QString LeftLetters(const QString &s, qsizetype count);
// The text without its last letter, the marks written after it going with
// it, so that taking back a character never leaves half of one (a lone
// surrogate, stored as U+FFFD) nor a mark on the letter before it.
QString WithoutLastLetter(const QString &s);

// A signed run of at most fifteen digits, read as the very double the
// general conversion gives, without its cost: nearly every number of a
// catalog is such a run. Anything else is left to the general conversion.
std::optional<double> ShortWholeNumber(const QString &value);

// The value behind the first occurrence of name in an attribute string, up
// to the next ";"; a leading "=" of the value is dropped.
QString ExtractAttr(const QString &name, const QString &attributes);

}
