#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Node keys: the parent's key followed by the node's type, "=", its name and
// ":"; a data source stands at the top as "DSN=" + name + ":". A name is
// written with its separators escaped ("\:", "\=", "\\"), so that no name
// can spell another node's key. A placeholder child is keyed "K" + a number.
// Keys, like image keys, are compared without regard to letter case.
namespace NodeKey {

// One "type=name:" step of a key, the name unescaped.
struct Part {
    QString type;
    QString name;
    bool operator==(const Part &) const = default;
};

QString DataSource(const QString &name);
QString Child(const QString &parentKey, const QString &type, const QString &name);
// A key from its steps, from the data source down.
QString Build(const QList<Part> &parts);
// The key of a node of the type from the names of the objects on its path:
// the data source first, then each listed object down to the node ("co"
// takes the data source, database, table and column). The fixed folders on
// the way come from the node kinds and carry the name of the object above
// them. Names missing or to spare give an empty key.
QString Path(const QString &type, const QStringList &names);

// The steps of a key; a placeholder key or a malformed one has none.
QList<Part> Parse(const QString &key);
// The key of each step from the top down: "DSN=d:", "DSN=d:DB=d:", ...; a
// malformed key gives the steps before the fault.
QStringList Prefixes(const QString &key);
// The name of the last step of that type, or an empty text when the key has
// no such step ("db" gives the database of any node below it).
QString NameOf(const QString &key, const QString &type);
// The data source's name of a key.
QString DataSourceOf(const QString &key);

// The key in the one form under which it is filed: its names folded as
// every test of a name taken folds them (CatalogNames).
QString Folded(const QString &key);

}
