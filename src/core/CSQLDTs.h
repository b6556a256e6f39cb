#pragma once

#include "core/CSQLDT.h"
#include "core/KeyedList.h"

#include <QList>
#include <QString>

// The SQL type catalog of one connection, read once from KX_SQLDT when the
// data source is first connected. Names compare without regard to letter
// case; enumeration follows the rows as the query returned them.
class Database;

class CSQLDTs {
public:
    // Replaces the catalog with the rows of KX_SQLDT of that connection.
    // Number columns are read as numbers: Null or empty is 0, a sign is
    // kept. Errors (no such table, a name twice, a number column that holds
    // no number) pass to the caller with the table, column and value named;
    // the types read before the failing row stay.
    void FetchDTs(Database &db);

    // A name already present raises the duplicate-key error.
    CSQLDT &add(const QString &sqlTypeName, const QString &sqlDataType, int length, int precision,
                const QString &literalPrefix, const QString &literalSuffix, const QString &createParams,
                short nullable, short caseSensitive, short searchable, short unsignedAttribute, short money,
                short autoIncrement, short radix, const QString &localTypeName, const QString &remarks);

    // An unknown name or position (1 is the first) raises an error.
    const CSQLDT &Item(const QString &name) const;
    const CSQLDT &Item(int position) const;
    bool Contains(const QString &name) const { return types_.Find(name) != nullptr; }
    int Count() const { return types_.Count(); }
    void Remove(const QString &name) { types_.Remove(name); }

    auto begin() const { return types_.begin(); }
    auto end() const { return types_.end(); }

private:
    KeyedList<CSQLDT> types_;
};
