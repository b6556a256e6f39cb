#pragma once

#include "core/dao/Recordset.h"

#include <QString>
#include <functional>

class Database;
class QIODevice;

// The export of a catalog to a catalog text file: the user-defined rows of
// the eight blocks, without the system files, the system database and the
// user ADMIN, in the order the data source returns them.
namespace CatalogExport {

// How often a long block calls back, so that its caller can let the window paint.
inline constexpr int RowsBetweenCalls = 256;

// Writes one line per row of the snapshot, its fields in the order of the
// query; a number column's value is written bare, any other quoted. A write
// that fails raises the path/file access error. everyRows, when given, is
// called after every RowsBetweenCalls rows.
void WriteBlock(QIODevice &out, const QString &lineId, Recordset &rows, const std::function<void()> &everyRows = {});

// Writes every block of the catalog of db, calling status with the block's
// text before it is read. Query failures pass to the caller.
void Export(Database &db, QIODevice &out, const std::function<void(const QString &)> &status = {});

}
