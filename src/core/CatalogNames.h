#pragma once

#include <QString>
#include <QStringView>

// Names of catalog objects as the program tells them apart. This is the one
// place that says when two names are one; everything else that compares,
// files or looks up names asks here, so that no check can come to disagree
// with the tree.
//
// The rule: names are one when they fold alike, as the explorer tree files
// them (Folded): without regard to letter case. Two names that differ only
// in case would be one node of the tree, so every test of whether a name is
// taken compares names this way, whatever the data source's own "=" does.
//
// The one variant: the import writes every name of a catalog file
// upper-cased letter by letter (UpperCased), keeping its length, and
// numbers fields and columns under those forms. It is not the fold: "ı"
// upper-cases to "I", which folds to "i", while the tree keeps "ı" and "i"
// apart; "ẞ" stays "ẞ", which folds to "ß". Names the import compares it
// first upper-cases, then folds.
namespace CatalogNames {

// --- The tree's fold

// The one form under which the tree files a name. Names are mostly plain
// ASCII, for which lower-casing is the same as full case folding; bytes
// carried for a catalog that is no UTF-8 stay as they are.
QString Folded(const QString &name);
// Appends the folded form of name to key, behind its length, so that no name
// of a key made of several can run into the next.
void AppendFolded(QString &key, QStringView name);
// Whether the two are one name to the tree.
bool Same(QStringView a, QStringView b);

// The fold in pieces, for a caller that writes folded names in a form of
// its own (the import checks' compact keys) without a copy of each: an
// ASCII name folds unit by unit through FoldedAscii; any other is folded
// whole by Folded.
bool IsAscii(QStringView name);
constexpr char16_t FoldedAscii(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

// --- The form the program writes

// Whether the name stands as the program writes names: ASCII without a
// lower-case letter. A data source's "=" finds such a name by its own
// spelling; one in any other form another tool wrote.
bool InCapitals(QStringView name);
// The fold's ASCII letters raised: the spelling in which the program would
// have written a name one with this one, when that spelling is InCapitals.
QString FoldedCapitals(const QString &name);

// --- The import's variant

// The catalog file's own upper-casing of names: code point by code point,
// each to its simple upper case, so that a name never changes its length
// ("STRAßE" stays "STRAßE"); a carried byte stays as it is.
QString UpperCased(const QString &text);

}
