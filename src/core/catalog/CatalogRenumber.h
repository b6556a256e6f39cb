#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Database;

// Numbering the names of one collection (the fields of a file, the
// ordinary columns of a table) 1, 2, 3 ... in the order the user put them,
// as one catalog change.
namespace CatalogRenumber {

// The statement that gives one name its number: prepared holds the number
// as its first marker, then one marker for each of the collection's keys,
// and the name as its last; shown writes the same statement with one
// name's values in it, as the user reads it when it fails.
struct Statement {
    QString prepared;
    QStringList keys;
    std::function<QString(const QString &name, int number)> shown;
};

// Numbers names 1, 2, 3 ... in the order given, as one catalog change
// reported under routine; status is told each name before it is written.
// True when every number stands; after a failure the old numbers stay
// where the data source has transactions.
bool InListOrder(Database &db, const QString &routine, const Statement &statement, const QStringList &names,
                 const std::function<void(const QString &)> &status);

}
