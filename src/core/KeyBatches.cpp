#include "core/KeyBatches.h"

#include "core/dao/Database.h"
#include "core/dao/RowCursor.h"
#include "core/modDatabase.h"

#include <utility>

namespace {

QString Joined(const QString &fromWhere, const QString &next)
{
    return fromWhere.endsWith(QLatin1Char(' ')) ? next : QLatin1Char(' ') + next;
}

}

KeyBatches::KeyBatches(QStringList keys, int rowsPerBatch) : keys_(std::move(keys)), rowsPerBatch_(rowsPerBatch) {}

QString KeyBatches::KeysQuery(const QString &fromWhere) const
{
    const QString columns = keys_.join(QStringLiteral(", "));
    return QStringLiteral("SELECT ") + columns + QLatin1Char(' ') + fromWhere +
           Joined(fromWhere, QStringLiteral("ORDER BY ") + columns);
}

void KeyBatches::Read(Database &db, const QString &fromWhere)
{
    RowCursor keys = db.OpenCursor(KeysQuery(fromWhere));
    Take(keys);
}

void KeyBatches::Take(RowCursor &keys, const std::function<void()> &eachRow)
{
    borders_.clear();
    last_.clear();
    inBatch_ = 0;
    const int parts = static_cast<int>(keys_.size());
    while (keys.Next()) {
        if (eachRow)
            eachRow();
        QList<QVariant> key;
        key.reserve(parts);
        for (int part = 0; part < parts; ++part)
            key << keys.Value(part);
        Add(std::move(key));
    }
}

void KeyBatches::Add(QList<QVariant> key)
{
    for (const QVariant &part : key)
        if (!part.isValid())
            return;
    // A key closes a batch once the next one is read, so that the last key
    // closes none and no batch is left empty.
    if (inBatch_ == rowsPerBatch_) {
        borders_ << std::move(last_);
        inBatch_ = 0;
    }
    last_ = std::move(key);
    ++inBatch_;
}

std::optional<QList<QVariant>> KeyBatches::After(qsizetype batch) const
{
    return batch > 0 ? std::optional<QList<QVariant>>(borders_.at(batch - 1)) : std::nullopt;
}

std::optional<QList<QVariant>> KeyBatches::UpTo(qsizetype batch) const
{
    return batch < borders_.size() ? std::optional<QList<QVariant>>(borders_.at(batch)) : std::nullopt;
}

QString KeyBatches::Range(qsizetype batch, const QString &fromWhere) const
{
    QStringList parts;
    if (const auto after = After(batch))
        parts << AfterCondition(*after);
    if (const auto upTo = UpTo(batch))
        parts << UpToCondition(*upTo);
    if (parts.isEmpty())
        return {};
    return Joined(fromWhere, QStringLiteral("AND ") + parts.join(QStringLiteral(" AND ")));
}

QString KeyBatches::AfterCondition(const QList<QVariant> &border) const
{
    const QString first = keys_[0] + QStringLiteral(" > ") + modDatabase::SQLLiteral(border[0]);
    if (keys_.size() == 1)
        return first;
    return QStringLiteral("(") + first + QStringLiteral(" OR (") + keys_[0] + QStringLiteral(" = ") +
           modDatabase::SQLLiteral(border[0]) + QStringLiteral(" AND ") + keys_[1] + QStringLiteral(" > ") +
           modDatabase::SQLLiteral(border[1]) + QStringLiteral("))");
}

QString KeyBatches::UpToCondition(const QList<QVariant> &border) const
{
    if (keys_.size() == 1)
        return keys_[0] + QStringLiteral(" <= ") + modDatabase::SQLLiteral(border[0]);
    return QStringLiteral("(") + keys_[0] + QStringLiteral(" < ") + modDatabase::SQLLiteral(border[0]) +
           QStringLiteral(" OR (") + keys_[0] + QStringLiteral(" = ") + modDatabase::SQLLiteral(border[0]) +
           QStringLiteral(" AND ") + keys_[1] + QStringLiteral(" <= ") + modDatabase::SQLLiteral(border[1]) +
           QStringLiteral("))");
}
