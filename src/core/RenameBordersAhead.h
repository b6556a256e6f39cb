#pragma once

#include "core/KeyBatches.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class Database;

// The borders between the batches of the rows a rename carries its new name
// into (KeyBatches), read before the change opens its transaction and held
// while this lives, for the cascade inside the change to take instead of
// reading them there. A data source may hand a query's rows over as it
// finds them outside a transaction and build its whole result first inside
// one (the stand-in driver does), so that every key of a table of a
// hundred thousand columns, or of a user's privileges, would be held at
// once, however few of them a batch keeps. modUpdate says which rows each
// rename reads (FileBatches, TableBatches, UserBatches, DatabaseBatches).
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

    // The rows a rename reads a batch at a time for each value of a column
    // apart, as a database's rename reads the columns of each of its tables:
    // rowsOf(value) are those of one value, split by keys. Their keys are
    // read by one query of every value that fromWhere finds, in the order of
    // the column and then the keys, and borders are kept only for the values
    // whose rows fill more than a batch; the cascade reads the others whole
    // at no more than a batch.
    struct RowsOfEach {
        QString fromWhere;
        QString column;
        QStringList keys;
        std::function<Rows(const QString &value)> rowsOf;
    };
    // What one rename reads ahead.
    struct Reads {
        Reads(QList<Rows> rows, QList<RowsOfEach> ofEach = {}) : rows(std::move(rows)), ofEach(std::move(ofEach)) {}
        QList<Rows> rows;
        QList<RowsOfEach> ofEach;
    };

    RenameBordersAhead(Database &db, const Reads &reads);
    ~RenameBordersAhead();
    RenameBordersAhead(const RenameBordersAhead &) = delete;
    RenameBordersAhead &operator=(const RenameBordersAhead &) = delete;

    // The borders read ahead for those rows on db by one that lives; null
    // when none holds them.
    static const KeyBatches *Find(const Database &db, const Rows &rows);

private:
    static QList<RenameBordersAhead *> &Living();
    // Reads the keys of each value's rows, keeping those past a batch.
    void ReadEach(Database &db, const RowsOfEach &each);

    const Database *db_;
    // The rows whose borders were read, each with its batches.
    QList<std::pair<Rows, KeyBatches>> read_;
};
