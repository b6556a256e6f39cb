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
    Recordset(QList<Column> columns, const QList<Row> &rows);
    // No rows yet, for a fetch to fill through Append.
    explicit Recordset(QList<Column> columns);

    // The next value of the row being gathered, column by column: as many
    // to a row as there are columns, then EndRow.
    void Append(QVariant value);
    void EndRow() { ++rowCount_; }

    bool EOF_() const { return position_ >= rowCount_; }
    bool BOF_() const { return position_ < 0; }
    void MoveNext();
    void MoveFirst() { position_ = 0; }
    int RecordCount() const { return rowCount_; }
    int AbsolutePosition() const { return position_; }

    int FieldCount() const { return static_cast<int>(columns_.size()); }
    const QList<Column> &Columns() const { return columns_; }
    // A field of the current row, by name (any letter case) or position.
    // An unknown name raises 3265; with no current row (the snapshot is
    // empty or read to its end) any field raises 3021, "No current record.".
    Field Fields(const QString &name) const;
    Field Fields(int index) const;
    // Fields(index).Value() without making a Field, for a caller that reads
    // every row of a large result; the same errors.
    const QVariant &Value(int index) const;
    int IndexOf(const QString &name) const;

private:
    // The values of rowsPerBlock_ whole rows, one after another. A block of
    // narrow rows stays within the size the heap keeps at hand for reuse
    // (about 1 KB), so that a large result takes memory freed a moment
    // before rather than fresh pages, and fewer allocations than one per
    // row.
    static constexpr qsizetype ValuesPerBlock = 30;
    using Block = QList<QVariant>;

    const QVariant &ValueAt(int row, int column) const;

    QList<Column> columns_;
    qsizetype rowsPerBlock_ = 1;
    QList<Block> blocks_;
    int rowCount_ = 0;
    int position_ = 0;
};

// The field descriptions of a query (name, type, size), as the record panes
// keep them for a catalog table.
using FieldInfos = QList<Recordset::Column>;
