#include "core/transfer/HeldCatalog.h"

#include "core/transfer/TransferSql.h"

bool HeldCatalog::Takes(const Scope &scope, const HeldRows::Matches &matches)
{
    for (const auto &[column, value] : scope) {
        bool named = false;
        for (const HeldRows::Match &match : matches)
            if (!match.number && !match.caseless && match.column == column && match.value == value)
                named = true;
        if (!named)
            return false;
    }
    return true;
}

bool HeldCatalog::Holds(const Read &read, const HeldRows::Matches &matches)
{
    if (!Takes(read.scope, matches))
        return false;
    if (read.amongColumn.isEmpty())
        return true;
    for (const HeldRows::Match &match : matches)
        if (!match.number && !match.caseless && match.column == read.amongColumn && read.among.contains(match.value))
            return true;
    return false;
}

const HeldCatalog::Read *HeldCatalog::Covering(const Database &db, const QString &table,
                                               const HeldRows::Matches &matches) const
{
    for (const std::shared_ptr<Read> &read : reads_)
        if (read->db == &db && read->table == table && Holds(*read, matches))
            return read.get();
    return nullptr;
}

bool HeldCatalog::Answers(const Database &db, const QString &table, const HeldRows::Matches &matches) const
{
    return Covering(db, table, matches) != nullptr;
}

std::optional<Recordset> HeldCatalog::Held(const Database &db, const QString &table,
                                           const HeldRows::Matches &matches) const
{
    if (const Read *read = Covering(db, table, matches))
        return read->rows.Find(matches);
    return std::nullopt;
}

Recordset HeldCatalog::Find(Database &db, const QString &table, const Scope &scope, const HeldRows::Matches &matches,
                            const QStringList &columns)
{
    if (const Read *read = Covering(db, table, matches))
        return read->rows.Find(matches);
    const Recordset rows = db.OpenRecordset(TransferSql::Rows(table, scope, columns));
    auto read = std::make_shared<Read>(Read{&db, table, scope, HeldRows(rows), {}, {}});
    reads_ << read;
    return read->rows.Find(matches);
}

Recordset HeldCatalog::FindInPassing(Database &db, const QString &table, const QString &column,
                                     const QStringList &names, const HeldRows::Matches &matches,
                                     const QStringList &columns)
{
    if (const Read *read = Covering(db, table, matches))
        return read->rows.Find(matches);
    const Recordset rows = db.OpenRecordset(TransferSql::RowsAmong(table, column, names, columns));
    reads_.removeIf([&](const std::shared_ptr<Read> &held) {
        return !held->amongColumn.isEmpty() && held->db == &db && held->table == table;
    });
    auto read = std::make_shared<Read>(
        Read{&db, table, {}, HeldRows(rows), column, QSet<QString>(names.cbegin(), names.cend())});
    reads_ << read;
    return read->rows.Find(matches);
}

void HeldCatalog::Written(const Database &db, const QString &table, const QStringList &columns,
                          const QList<QVariant> &values)
{
    for (const std::shared_ptr<Read> &read : reads_) {
        if (read->db != &db || read->table != table)
            continue;
        bool inScope = true;
        for (const auto &[column, value] : read->scope) {
            const qsizetype at = columns.indexOf(column);
            if (at < 0 || HeldRows::Equal(values.value(at), {column, value}) != true)
                inScope = false;
        }
        if (!read->amongColumn.isEmpty()) {
            const QVariant value = values.value(columns.indexOf(read->amongColumn));
            if (!value.isValid() || !read->among.contains(value.toString()))
                inScope = false;
        }
        if (inScope)
            read->rows.Add(columns, values);
    }
}

void HeldCatalog::Removed(const Database &db, const QString &table, const HeldRows::Matches &matches)
{
    for (const std::shared_ptr<Read> &read : reads_)
        if (read->db == &db && read->table == table)
            read->rows.Remove(matches);
}

void HeldCatalog::Forget(const Database &db)
{
    reads_.removeIf([&](const std::shared_ptr<Read> &read) { return read->db == &db; });
}

qsizetype HeldCatalog::RowsHeld() const
{
    qsizetype rows = 0;
    for (const std::shared_ptr<Read> &read : reads_)
        rows += read->rows.Size();
    return rows;
}
