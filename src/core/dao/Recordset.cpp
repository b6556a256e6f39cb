#include "core/dao/Recordset.h"

#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"

#include <algorithm>

Recordset::Recordset(QList<Column> columns)
    : columns_(std::move(columns)), rowsPerBlock_(std::max<qsizetype>(1, ValuesPerBlock / std::max<qsizetype>(1, columns_.size())))
{
}

Recordset::Recordset(QList<Column> columns, const QList<Row> &rows) : Recordset(std::move(columns))
{
    // A row shorter than the columns reads as Nulls where it ends, a longer
    // one keeps only what the columns describe.
    for (const Row &row : rows) {
        for (qsizetype i = 0; i < columns_.size(); ++i)
            Append(row.value(i));
        EndRow();
    }
}

void Recordset::Append(QVariant value)
{
    const qsizetype width = columns_.size();
    if (blocks_.isEmpty() || blocks_.constLast().size() == rowsPerBlock_ * width) {
        blocks_.append(Block());
        blocks_.last().reserve(rowsPerBlock_ * width);
    }
    blocks_.last().append(std::move(value));
}

const QVariant &Recordset::ValueAt(int row, int column) const
{
    const qsizetype block = row / rowsPerBlock_;
    return blocks_.at(block).at((row - block * rowsPerBlock_) * columns_.size() + column);
}

void Recordset::MoveNext()
{
    if (EOF_())
        ProgramError::Raise(ProgramError::NoCurrentRecord);
    ++position_;
}

int Recordset::IndexOf(const QString &name) const
{
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Field Recordset::Fields(const QString &name) const
{
    const int index = IndexOf(name);
    if (index < 0)
        ProgramError::Raise(ProgramError::ItemNotFound);
    return Fields(index);
}

Field Recordset::Fields(int index) const
{
    const Column &column = columns_.value(index);
    return Field(column.name, column.type, column.size, Value(index));
}

const QVariant &Recordset::Value(int index) const
{
    if (index < 0 || index >= columns_.size())
        ProgramError::Raise(ProgramError::ItemNotFound);
    // Past the last row there is no value to read, not a Null one: a caller
    // that took it for one would write an empty row for a row that is gone.
    // What a column is, without a row, is in Columns().
    if (BOF_() || EOF_())
        ProgramError::Raise(ProgramError::NoCurrentRecord);
    return ValueAt(position_, index);
}
