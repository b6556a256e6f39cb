#pragma once

#include "core/dao/ColumnReader.h"
#include "core/dao/OdbcHandle.h"
#include "core/dao/Recordset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

class Database;

// A query's result read forward, one row at a time, for a caller that
// passes each row on and keeps none: whatever the size of the result, only
// the current row is held. Made by Database::OpenCursor; it must not
// outlive its database.
//
// While it is open the data source may hold what the statement reads (a
// read transaction, locks): it is let go when the cursor goes, so keep one
// no longer than the rows are being read.
class RowCursor {
public:
    // most, where not negative, is the number of rows read before the
    // cursor ends, whatever the statement finds.
    RowCursor(Database &db, OdbcHandle statement, QString sql, QList<Recordset::Column> columns,
              std::vector<ColumnReader> readers, qsizetype most = -1);
    RowCursor(RowCursor &&) noexcept = default;
    RowCursor &operator=(RowCursor &&) noexcept = default;

    const QList<Recordset::Column> &Columns() const { return columns_; }

    // Reads the next row and makes it the current one; false past the last
    // row. A row that cannot be read raises, carrying the query. Either way
    // the statement is let go at once, and every later call gives false.
    bool Next();
    // A field's value at the current row, a Null as an invalid QVariant. An
    // index out of the columns raises 3265; before the first row and past
    // the last there is no current row, and any field raises 3021.
    const QVariant &Value(int index) const;

private:
    Database *db_;
    OdbcHandle statement_;
    QString sql_;
    QList<Recordset::Column> columns_;
    std::vector<ColumnReader> readers_;
    QList<QVariant> row_;
    bool onRow_ = false;
    // The rows left to read; negative for all.
    qsizetype left_ = -1;
};
