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

QList<int> HeldRows::PlacesOf(const Matches &matches) const
{
    QList<int> places;
    places.reserve(matches.size());
    for (const Match &match : matches)
        places << IndexOf(match.column);
    return places;
}

bool HeldRows::Holds(const Recordset::Row &row, const Matches &matches, const QList<int> &places, bool numbersOnly)
{
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const Match &match = matches.at(i);
        if (numbersOnly && !match.number)
            continue;
        if (Equal(row.value(places.at(i)), match.value, match.number) != true)
            return false;
    }
    return true;
}

QString HeldRows::KeyOf(const QStringList &texts)
{
    // Each text with its length ahead, so that no text can pass for two.
    QString key;
    for (const QString &text : texts)
        key += QString::number(text.size()) + QLatin1Char(':') + text;
    return key;
}

std::optional<QString> HeldRows::KeyOf(const Recordset::Row &row, const QList<int> &columns)
{
    QStringList texts;
    texts.reserve(columns.size());
    for (int column : columns) {
        const QVariant &value = row.at(column);
        if (!value.isValid())
            return std::nullopt;
        texts << value.toString();
    }
    return KeyOf(texts);
}

const HeldRows::Index &HeldRows::IndexFor(const QList<int> &columns) const
{
    for (const Index &index : indexes_)
        if (index.columns == columns)
            return index;
    Index index{columns, {}};
    for (int i = 0; i < rows_.size(); ++i)
        if (const std::optional<QString> key = KeyOf(rows_.at(i), columns))
            index.rows[*key] << i;
    indexes_ << index;
    return indexes_.last();
}

Recordset HeldRows::Find(const Matches &matches) const
{
    // Each column is placed once per question rather than once per row.
    const QList<int> places = PlacesOf(matches);
    QList<int> textColumns;
    QStringList texts;
    for (qsizetype i = 0; i < matches.size(); ++i) {
        if (matches.at(i).number)
            continue;
        textColumns << places.at(i);
        texts << matches.at(i).value;
    }
    QList<Recordset::Row> found;
    if (textColumns.isEmpty()) {
        for (const Recordset::Row &row : rows_)
            if (Holds(row, matches, places, false))
                found << row;
    } else {
        // A row under the texts' key holds every text match already.
        for (int i : IndexFor(textColumns).rows.value(KeyOf(texts)))
            if (Holds(rows_.at(i), matches, places, true))
                found << rows_.at(i);
    }
    return Recordset(columns_, found);
}

void HeldRows::Add(const QStringList &columns, const QList<QVariant> &values)
{
    Recordset::Row row(columns_.size());
    for (int i = 0; i < columns.size() && i < values.size(); ++i) {
        const int at = index_.value(columns[i].toUpper(), -1);
        if (at >= 0)
            row[at] = values[i];
    }
    rows_ << row;
    for (Index &index : indexes_)
        if (const std::optional<QString> key = KeyOf(row, index.columns))
            index.rows[*key] << static_cast<int>(rows_.size() - 1);
}

void HeldRows::Remove(const Matches &matches)
{
    const QList<int> places = PlacesOf(matches);
    if (rows_.removeIf([&](const Recordset::Row &row) { return Holds(row, matches, places, false); }) > 0)
        indexes_.clear();
}
