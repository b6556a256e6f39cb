#pragma once

#include "core/interchange/CatalogNameLookup.h"
#include "core/interchange/CatalogText.h"

#include <QList>

class CatalogKeys;
class Database;

// Enters into the check's keys what the target catalog holds of the names
// a batch of lines gives, and nothing else of it: the rows each line's
// checks may consult (its own key, for duplicates, and the parents it
// refers to), asked for by those keys, a statement per catalog table and
// hundreds of keys. A file's fields, a table's columns and privileges are
// asked for one by one like the rest, however many the file or table has,
// so that a batch reads no more than its lines name; a file's or table's
// names are read whole at most once a run, to tell those another tool
// wrote in other spellings than capitals (CatalogNameLookup). What was entered
// for the batch before is forgotten first, so that what is held of the
// target grows with a batch, beside those other spellings.
class CatalogTargetKeys {
public:
    CatalogTargetKeys(Database &db, CatalogKeys &keys);

    // The lines as cut, not yet completed. Query failures pass to the
    // caller; the same call may be made again.
    void ReadFor(const QList<CatalogText::Record> &lines);

private:
    Database &db_;
    CatalogKeys &keys_;
    CatalogNameLookup files_;
    CatalogNameLookup fields_;
    CatalogNameLookup databases_;
    CatalogNameLookup tables_;
    // The columns, by their names and by the fields they map.
    CatalogNameLookup columns_;
    CatalogNameLookup users_;
    CatalogNameLookup databasePrivileges_;
    CatalogNameLookup tablePrivileges_;
};
