#include "core/dao/Recordset.h"

#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"

namespace {
}

Recordset::Recordset(QList<Column> columns, QList<Row> rows) : columns_(std::move(columns)), rows_(std::move(rows)) {}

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
    if (index < 0 || index >= columns_.size())
        ProgramError::Raise(ProgramError::ItemNotFound);
    const Column &column = columns_[index];
    QVariant value;
    // Past the last row a field still tells its name, type and size; its value is Null.
    if (position_ >= 0 && position_ < rows_.size())
        value = rows_[position_][index];
    return Field(column.name, column.type, column.size, value);
}
