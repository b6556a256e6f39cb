#include "core/transfer/HeldRows.h"

#include "core/dao/ProgramErrors.h"

HeldRows::HeldRows(const Recordset &read) : columns_(read.Columns())
{
    for (int i = 0; i < columns_.size(); ++i)
        index_.insert(columns_[i].name.toUpper(), i);
    Recordset rows = read;
    rows.MoveFirst();
    const int count = rows.FieldCount();
    rows_.reserve(rows.RecordCount());
    for (; !rows.EOF_(); rows.MoveNext()) {
        Recordset::Row row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row << rows.Fields(i).Value();
        rows_ << row;
    }
}

int HeldRows::IndexOf(const QString &column) const
{
    const int index = index_.value(column.toUpper(), -1);
    if (index < 0)
        ProgramError::Raise(ProgramError::ItemNotFound);
    return index;
}

std::optional<bool> HeldRows::Equal(const QVariant &stored, const QString &value, bool number)
{
    if (!stored.isValid())
        return std::nullopt;
    const QString text = stored.toString();
    if (!number)
        return text == value;
    // A number is compared by its value; a stored text that reads as no
    // number equals no number.
    bool storedIsNumber = false;
    const double storedNumber = text.trimmed().toDouble(&storedIsNumber);
    bool valueIsNumber = false;
    const QString written = value.trimmed();
    const double valueNumber = written.isEmpty() ? 0.0 : written.toDouble(&valueIsNumber);
    if (written.isEmpty())
        valueIsNumber = true;
    return storedIsNumber && valueIsNumber && storedNumber == valueNumber;
}

bool HeldRows::Holds(const Recordset::Row &row, const Matches &matches) const
{
    for (const Match &match : matches)
        if (Equal(row.value(IndexOf(match.column)), match.value, match.number) != true)
            return false;
    return true;
}

Recordset HeldRows::Find(const Matches &matches) const
{
    QList<Recordset::Row> found;
    for (const Recordset::Row &row : rows_)
        if (Holds(row, matches))
            found << row;
    return Recordset(columns_, found);
}

void HeldRows::Add(const QStringList &columns, const QList<QVariant> &values)
{
    Recordset::Row row(columns_.size());
    for (int i = 0; i < columns.size() && i < values.size(); ++i)
        row[IndexOf(columns[i])] = values[i];
    rows_ << row;
}

void HeldRows::Remove(const Matches &matches)
{
    rows_.removeIf([&](const Recordset::Row &row) { return Holds(row, matches); });
}
