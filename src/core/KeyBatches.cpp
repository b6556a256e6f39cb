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

KeyBatches::KeyBatches(QStringList keys) : keys_(std::move(keys)) {}

QString KeyBatches::KeysQuery(const QString &fromWhere) const
{
    const QString columns = keys_.join(QStringLiteral(", "));
    return QStringLiteral("SELECT ") + columns + QLatin1Char(' ') + fromWhere +
           Joined(fromWhere, QStringLiteral("ORDER BY ") + columns);
}

void KeyBatches::Read(Database &db, const QString &fromWhere)
{
    borders_.clear();
    RowCursor keys = db.OpenCursor(KeysQuery(fromWhere));
    const int parts = static_cast<int>(keys_.size());
    // A key closes a batch once the next one is read, so that the last key
    // closes none and no batch is left empty.
    QList<QVariant> last;
    int inBatch = 0;
    while (keys.Next()) {
        QList<QVariant> key;
        key.reserve(parts);
        bool placed = true;
        for (int part = 0; part < parts; ++part) {
            key << keys.Value(part);
            placed = placed && key.back().isValid();
        }
        if (!placed)
            continue;
        if (inBatch == RowsPerBatch) {
            borders_ << std::move(last);
            inBatch = 0;
        }
        last = std::move(key);
        ++inBatch;
    }
}

QString KeyBatches::Range(qsizetype batch, const QString &fromWhere) const
{
    QStringList parts;
    if (batch > 0)
        parts << After(borders_[batch - 1]);
    if (batch < borders_.size())
        parts << UpTo(borders_[batch]);
    if (parts.isEmpty())
        return {};
    return Joined(fromWhere, QStringLiteral("AND ") + parts.join(QStringLiteral(" AND ")));
}

QString KeyBatches::After(const QList<QVariant> &border) const
{
    const QString first = keys_[0] + QStringLiteral(" > ") + modDatabase::SQLLiteral(border[0]);
    if (keys_.size() == 1)
        return first;
    return QStringLiteral("(") + first + QStringLiteral(" OR (") + keys_[0] + QStringLiteral(" = ") +
           modDatabase::SQLLiteral(border[0]) + QStringLiteral(" AND ") + keys_[1] + QStringLiteral(" > ") +
           modDatabase::SQLLiteral(border[1]) + QStringLiteral("))");
}

QString KeyBatches::UpTo(const QList<QVariant> &border) const
{
    if (keys_.size() == 1)
        return keys_[0] + QStringLiteral(" <= ") + modDatabase::SQLLiteral(border[0]);
    return QStringLiteral("(") + keys_[0] + QStringLiteral(" < ") + modDatabase::SQLLiteral(border[0]) +
           QStringLiteral(" OR (") + keys_[0] + QStringLiteral(" = ") + modDatabase::SQLLiteral(border[0]) +
           QStringLiteral(" AND ") + keys_[1] + QStringLiteral(" <= ") + modDatabase::SQLLiteral(border[1]) +
           QStringLiteral("))");
}
