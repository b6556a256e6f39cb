#pragma once

#include "core/interchange/CatalogText.h"

#include <QHash>
#include <QList>
#include <QString>

class Database;

// How many characters each text column of the eight blocks holds in a
// target catalog, as its driver describes the columns. A catalog of fixed
// widths would cut a longer value, so the checks refuse it instead.
class CatalogWidths {
public:
    // Knows no width: nothing is refused for its length.
    CatalogWidths() = default;
    // Reads the widths of db's catalog tables. Query failures pass to the
    // caller.
    static CatalogWidths Read(Database &db);
    // Gives a block's widths, in the order of its columns; 0 sets no limit.
    void Set(const QString &lineId, const QList<int> &widths);

    // The width of value k (counted from 1, the line ID) of a line of the
    // block, or 0 where nothing limits it.
    int Width(const CatalogText::Block &block, int k) const;
    // The first value of record longer than its column, counted from 1, or
    // 0 when every value fits.
    int FirstTooLong(const CatalogText::Record &record) const;

    // Characters as a width counts them: a pair of surrogates is one.
    static int Length(const QString &value);

private:
    QHash<QString, QList<int>> widths_;
};
