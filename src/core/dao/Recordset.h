#pragma once

#include "core/dao/Field.h"

#include <QList>
#include <QString>
#include <QVariant>

// A snapshot: a read-only copy of a query's whole result, fetched at once, so
// a caller may change the table it came from while it walks the rows.
class Recordset {
public:
    struct Column {
        QString name;
        int type = 0;
        int size = 0;
    };
    using Row = QList<QVariant>;

    Recordset() = default;
    Recordset(QList<Column> columns, QList<Row> rows);

    bool EOF_() const { return position_ >= rows_.size(); }
    bool BOF_() const { return position_ < 0; }
    void MoveNext();
    void MoveFirst() { position_ = 0; }
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    int AbsolutePosition() const { return position_; }

    int FieldCount() const { return static_cast<int>(columns_.size()); }
    const QList<Column> &Columns() const { return columns_; }
    // A field of the current row, by name (any letter case) or position.
    // An unknown name raises 3265; with no current row (the snapshot is
    // empty or read to its end) any field raises 3021, "No current record.".
    Field Fields(const QString &name) const;
    Field Fields(int index) const;
    // Fields(index).Value() without making a Field, for a caller that reads
    // every row of a large result; the same errors. A row made shorter than
    // the columns reads as Null where it ends.
    const QVariant &Value(int index) const;
    int IndexOf(const QString &name) const;
    // The same, looking first at the place where the column is expected.
    int IndexOf(const QString &name, int expectedAt) const;
    // Every row, as read.
    const QList<Row> &Rows() const { return rows_; }

private:
    QList<Column> columns_;
    QList<Row> rows_;
    int position_ = 0;
};

// The field descriptions of a query (name, type, size), as the record panes
// keep them for a catalog table.
using FieldInfos = QList<Recordset::Column>;
