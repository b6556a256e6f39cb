#include "core/RenameBordersAhead.h"

#include "core/CatalogChange.h"
#include "core/dao/Database.h"
#include "core/dao/RowCursor.h"

#include <exception>
#include <optional>

RenameBordersAhead::RenameBordersAhead(Database &db, const Reads &reads) : db_(&db)
{
    if (CatalogChange::WouldOpenTransaction(db)) {
        for (const Rows &each : reads.rows) {
            try {
                KeyBatches batches(each.keys);
                batches.Read(db, each.fromWhere);
                read_.append({each, std::move(batches)});
            } catch (const std::exception &) {
                // The cascade reads them again inside its change and reports
                // what fails there.
            }
        }
        for (const RowsOfEach &each : reads.ofEach)
            ReadEach(db, each);
    }
    Living().append(this);
}

void RenameBordersAhead::ReadEach(Database &db, const RowsOfEach &each)
{
    QList<std::pair<Rows, KeyBatches>> kept;
    QString value;
    std::optional<KeyBatches> batches;
    const auto close = [&] {
        if (batches && batches->Count() > 1)
            kept.append({each.rowsOf(value), std::move(*batches)});
        batches.reset();
    };
    try {
        RowCursor keys = db.OpenCursor(KeyBatches(QStringList{each.column} + each.keys).KeysQuery(each.fromWhere));
        const int parts = static_cast<int>(each.keys.size());
        while (keys.Next()) {
            if (!keys.Value(0).isValid())
                continue;
            const QString next = keys.Value(0).toString();
            if (!batches || next != value) {
                close();
                value = next;
                batches.emplace(each.keys);
            }
            QList<QVariant> key;
            key.reserve(parts);
            for (int part = 1; part <= parts; ++part)
                key << keys.Value(part);
            batches->Add(std::move(key));
        }
        close();
    } catch (const std::exception &) {
        // As for one read above: the cascade reads them itself.
        return;
    }
    read_.append(std::move(kept));
}

RenameBordersAhead::~RenameBordersAhead() { Living().removeAll(this); }

const KeyBatches *RenameBordersAhead::Find(const Database &db, const Rows &rows)
{
    for (const RenameBordersAhead *ahead : Living()) {
        if (ahead->db_ != &db)
            continue;
        for (const auto &[read, batches] : ahead->read_)
            if (read.fromWhere == rows.fromWhere && read.keys == rows.keys)
                return &batches;
    }
    return nullptr;
}

QList<RenameBordersAhead *> &RenameBordersAhead::Living()
{
    static QList<RenameBordersAhead *> living;
    return living;
}
