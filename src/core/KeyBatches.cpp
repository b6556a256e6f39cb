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
    Clear();
    std::optional<QList<QVariant>> after;
    for (;;) {
        RowCursor keys = db.OpenFirstRows(NextKeysQuery(fromWhere, after), rowsPerBatch_);
        int read = 0;
        while (keys.Next()) {
            Add(KeyAt(keys));
            ++read;
        }
        // A batch not filled is the last; the next one starts strictly
        // after the key read last, so that each query moves on.
        if (read < rowsPerBatch_)
            return;
        if (last_.isEmpty()) {
            // A whole batch of keys with a Null in them, which a data source
            // may order first: there is no key to go on after, and the rest
            // is read in one.
            RowCursor rest = db.OpenCursor(KeysQuery(fromWhere));
            Take(rest);
            return;
        }
        after = last_;
    }
}

QString KeyBatches::NextKeysQuery(const QString &fromWhere, const std::optional<QList<QVariant>> &after) const
{
    if (!after)
        return KeysQuery(fromWhere);
    // The first column's own bound lets a data source seek to the batch
    // along the key's index, where the whole condition's OR would have it
    // read every key before it again.
    QString condition = AfterCondition(*after);
    if (keys_.size() > 1)
        condition = keys_[0] + QStringLiteral(" >= ") + modDatabase::SQLLiteral(after->at(0)) +
                    QStringLiteral(" AND ") + condition;
    return KeysQuery(fromWhere + Joined(fromWhere, QStringLiteral("AND ") + condition));
}

void KeyBatches::Take(RowCursor &keys, const std::function<void()> &eachRow)
{
    Clear();
    while (keys.Next()) {
        if (eachRow)
            eachRow();
        Add(KeyAt(keys));
    }
}

QList<QVariant> KeyBatches::KeyAt(const RowCursor &keys) const
{
    const int parts = static_cast<int>(keys_.size());
    QList<QVariant> key;
    key.reserve(parts);
    for (int part = 0; part < parts; ++part)
        key << keys.Value(part);
    return key;
}

void KeyBatches::Clear()
{
    borders_.clear();
    last_.clear();
    inBatch_ = 0;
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
