#pragma once

#include <QString>
#include <QStringView>

// Names of catalog objects as the explorer tree tells them apart: without
// regard to letter case. Two names that differ only in case would be one
// node of the tree, so every test of whether a name is taken compares names
// this way, whatever the data source's own "=" does.
namespace CatalogNames {

// The one form under which the tree files a name. Names are mostly plain
// ASCII, for which lower-casing is the same as full case folding; bytes
// carried for a catalog that is no UTF-8 stay as they are.
QString Folded(const QString &name);
// Appends the folded form of name to key, behind its length, so that no name
// of a key made of several can run into the next.
void AppendFolded(QString &key, QStringView name);
// Whether the two are one name to the tree.
bool Same(QStringView a, QStringView b);

}
