/*
 * Reads key borders in the constructor and enters the object in a static list, where Find looks
 * for them until the destructor takes it out again.
 */
#include "core/RenameBordersAhead.h"

#include "core/CatalogChange.h"
#include "core/dao/Database.h"

#include <exception>

RenameBordersAhead::RenameBordersAhead(Database &db, const QList<Rows> &rows) : db_(&db)
{
    if (CatalogChange::WouldOpenTransaction(db)) {
        for (const Rows &each : rows) {
            try {
                KeyBatches batches(each.keys);
                batches.Read(db, each.fromWhere);
                read_.append({each, std::move(batches)});
            } catch (const std::exception &) {
                // The cascade reads them again inside its change and reports
                // what fails there.
            }
        }
    }
    Living().append(this);
}

RenameBordersAhead::~RenameBordersAhead() { Living().removeAll(this); }

const KeyBatches *RenameBordersAhead::Find(const Database &db, const Rows &rows)
{
    for (const RenameBordersAhead *ahead : Living()) {
        if (ahead->db_ != &db)
            continue;
        // Both texts must match exactly: one blank more in fromWhere, or the keys in another
        // order, and the borders are not found. The pointer returned leads into this object's
        // read_, so it must not be used after the object is gone.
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
