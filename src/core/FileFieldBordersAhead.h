#pragma once

#include "core/KeyBatches.h"

#include <QList>
#include <QString>

class Database;

// The borders between the batches of a file's fields (FileFieldsMove), read
// before a change opens its transaction and held while this lives, for the
// move of those fields inside the change to take instead of reading them
// there. A data source may hand a query's rows over as it finds them
// outside a transaction and build its whole result first inside one (the
// stand-in driver does), so that every name of a file of a million fields
// would be held at once, however few of them the move keeps.
//
// Nothing is read when a transaction is open on the database already, nor
// kept when the read fails: the move then reads the names itself, inside
// the change, and reports a failure there. What is read may be stale by
// the time the move runs: the batches still take every field, as their
// ranges of names leave none out, and only their sizes differ.
class FileFieldBordersAhead {
public:
    FileFieldBordersAhead(Database &db, QString file);
    ~FileFieldBordersAhead();
    FileFieldBordersAhead(const FileFieldBordersAhead &) = delete;
    FileFieldBordersAhead &operator=(const FileFieldBordersAhead &) = delete;

    // The borders read ahead for the file of that exact name on db by one
    // that lives; null when none holds them.
    static const KeyBatches *Find(const Database &db, const QString &file);

private:
    static QList<FileFieldBordersAhead *> &Living();

    const Database *db_;
    QString file_;
    bool read_ = false;
    KeyBatches batches_;
};
