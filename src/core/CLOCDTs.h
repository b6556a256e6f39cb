#pragma once

#include "core/CLOCDT.h"
#include "core/KeyedList.h"

#include <QList>
#include <QString>

// The local type catalog of one connection, read once from KX_LOCDT when
// the data source is first connected. Names compare without regard to
// letter case; enumeration follows the rows as the query returned them.
class Database;

class CLOCDTs {
public:
    // Replaces the catalog with the rows of KX_LOCDT of that connection.
    // Errors (no such table, a name twice) pass to the caller with the table
    // named; the types read before the failing row stay.
    void FetchDTs(Database &db);

    // A name already present raises the duplicate-key error.
    CLOCDT &add(const QString &localTypeName, const QString &sqlTypeName, const QString &attributes,
                const QString &remarks);

    // The type, or nullptr for a name or position (1 is the first) not in the catalog.
    const CLOCDT *Item(const QString &name) const { return types_.Find(name); }
    const CLOCDT *Item(int position) const { return types_.At(position); }
    int Count() const { return types_.Count(); }
    void Remove(const QString &name) { types_.Remove(name); }

    auto begin() const { return types_.begin(); }
    auto end() const { return types_.end(); }

private:
    KeyedList<CLOCDT> types_;
};
