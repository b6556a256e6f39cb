#pragma once

#include "core/TextEquality.h"
#include "core/interchange/CatalogText.h"

#include <QString>
#include <functional>

class Database;
class QIODevice;

// The export of a catalog to a catalog text file: the user-defined rows of
// the eight blocks, without the system files, the system database and the
// user ADMIN, in the order the data source returns them, except that each
// file's fields and each table's columns come in their number order.
namespace CatalogExport {

// The query that reads a block for the file. The import numbers a file's
// fields and a table's columns by their lines, so these are read in number
// order: rows stored in another order (a copy writes them in key order)
// would otherwise come back renumbered.
QString Query(const CatalogText::Block &block);

// How often a long block calls back, so that its caller can let the window paint.
inline constexpr int RowsBetweenCalls = 256;

// Reads the block by its query and writes one line per row as it is read,
// its fields in the order of the query; a number column's value is written
// bare, any other quoted. Only the rows of one batch are held, whatever the
// size of the block, and the query is let go before this returns or raises.
// A row that cannot be read raises, carrying the query, and so does a row
// whose name is not read whole (CatalogExportNames, comparing names by
// equality, the data source's "=") and a query whose columns the data
// source does not tell; false when the file refused a write. Either way the
// lines before stay written. everyRows, when given, is called after every
// RowsBetweenCalls rows.
bool WriteBlock(Database &db, QIODevice &out, const CatalogText::Block &block,
                const std::function<void()> &everyRows = {}, TextEquality equality = {});

// Writes every block of the catalog of db, calling status with the block's
// text before it is read. Query failures pass to the caller; a failed write
// raises the path/file access error, a write a file held in its buffer
// included.
void Export(Database &db, QIODevice &out, const std::function<void(const QString &)> &status = {},
            TextEquality equality = {});

}
