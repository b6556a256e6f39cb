#pragma once

#include "core/CLOCDT.h"

#include <QList>
#include <QString>

// The local type catalog of one connection, read once from KX_LOCDT when
// the data source is first connected. Names compare without regard to
// letter case; enumeration follows the rows as the query returned them.
class CLOCDTs {
public:
    // Replaces the catalog with the rows of KX_LOCDT of that data source.
    // Errors (no such table, a name twice) pass to the caller; the types
    // read before the failing row stay.
    void FetchDTs(const QString &dsn);

    // A name already present raises the duplicate-key error.
    CLOCDT &add(const QString &localTypeName, const QString &sqlTypeName, const QString &attributes,
                const QString &remarks);

    // The type, or nullptr for a name or position (1 is the first) not in the catalog.
    const CLOCDT *Item(const QString &name) const;
    const CLOCDT *Item(int position) const;
    int Count() const { return static_cast<int>(types_.size()); }
    void Remove(const QString &name);

    QList<CLOCDT>::const_iterator begin() const { return types_.cbegin(); }
    QList<CLOCDT>::const_iterator end() const { return types_.cend(); }

private:
    qsizetype IndexOf(const QString &name) const;

    QList<CLOCDT> types_;
};
