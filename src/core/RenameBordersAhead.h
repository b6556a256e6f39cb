#pragma once

#include "core/KeyBatches.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class Database;

// The borders between the batches of the rows a rename carries its new name
// into (KeyBatches), read before the change opens its transaction and held
// while this lives, for the cascade inside the change to take instead of
// reading them there: the keys are read a batch at a time either way, and
// read before, their queries are not part of the transaction, which then
// holds its data source for no longer than the rows take to move. modUpdate
// says which rows each rename reads (FileBatches, TableBatches, UserBatches,
// DatabaseBatches).
//
// Nothing is read when no change opened now would open a transaction of its
// own (one is open on the database, or a change is, or the data source has
// none): the cascade's own reads are then no larger. Nothing is kept of a
// read that fails: the cascade then reads those keys itself, inside the
// change, and reports a failure there. What is read may be stale by the
// time the cascade runs: the batches still take every row, as their ranges
// of keys leave none out, and only their sizes differ.
class RenameBordersAhead {
public:
    // The rows of one catalog table that a rename reads a batch at a time:
    // those fromWhere finds ("FROM T WHERE ..."), split by the key's
    // columns.
    struct Rows {
        QString fromWhere;
        QStringList keys;
    };

    RenameBordersAhead(Database &db, const QList<Rows> &rows);
    ~RenameBordersAhead();
    RenameBordersAhead(const RenameBordersAhead &) = delete;
    RenameBordersAhead &operator=(const RenameBordersAhead &) = delete;

    // The borders read ahead for those rows on db by one that lives; null
    // when none holds them.
    static const KeyBatches *Find(const Database &db, const Rows &rows);

private:
    static QList<RenameBordersAhead *> &Living();

    const Database *db_;
    // The rows whose borders were read, each with its batches.
    QList<std::pair<Rows, KeyBatches>> read_;
};
