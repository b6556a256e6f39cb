#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Database;

// The KX_COLUMN statements of the column reorder dialog. Only ordinary
// columns (COLUMN_TYPE 0) are listed and renumbered: the special columns
// keep number 1 whatever order the user chose.
namespace ColumnReorderSql {

enum class ListOrder {
    NumberDescending, // highest number first, as the dialog opens
    Name,
    Offset,           // by the offset of each column's field in the table's record file
    OffsetDescending
};

// The names of the table's ordinary columns in the order; by offset only
// the columns whose field is in the table's record file.
QString ColumnNamesQuery(const QString &database, const QString &table, ListOrder order);
// Gives an ordinary column its place in the table's order.
QString RenumberColumn(const QString &database, const QString &table, const QString &column, int number);

// Numbers the named columns 1, 2, 3 ... in the order given, as one catalog
// change reported under routine; status is told each column before it is
// written. True when every number stands; after a failure the old numbers
// stay where the data source has transactions.
bool Renumber(Database &db, const QString &routine, const QString &database, const QString &table,
              const QStringList &columns, const std::function<void(const QString &)> &status = {});

}
