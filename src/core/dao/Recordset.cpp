#include "core/dao/Recordset.h"

#include "core/dao/ColumnIndex.h"

#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"

Recordset::Recordset(QList<Column> columns, QList<Row> rows) : columns_(std::move(columns)), rows_(std::move(rows)) {}

void Recordset::MoveNext()
{
    if (EOF_())
        ProgramError::Raise(ProgramError::NoCurrentRecord);
    ++position_;
}

int Recordset::IndexOf(const QString &name) const { return ColumnIndex(columns_, name); }

int Recordset::IndexOf(const QString &name, int expectedAt) const
{
    if (expectedAt >= 0 && expectedAt < columns_.size() &&
        (columns_[expectedAt].name == name || columns_[expectedAt].name.compare(name, Qt::CaseInsensitive) == 0))
        return expectedAt;
    return IndexOf(name);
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
    const Row &row = rows_[position_];
    if (index >= row.size()) {
        static const QVariant null;
        return null;
    }
    return row[index];
}
