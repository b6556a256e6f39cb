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

const HeldCatalog::Read *HeldCatalog::Covering(const Database &db, const QString &table,
                                               const HeldRows::Matches &matches) const
{
    for (const std::shared_ptr<Read> &read : reads_)
        if (read->db == &db && read->table == table && Takes(read->scope, matches))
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
    auto read = std::make_shared<Read>(Read{&db, table, scope, HeldRows(rows)});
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
