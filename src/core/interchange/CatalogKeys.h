#pragma once

#include "core/interchange/CatalogKeySet.h"

#include <QString>
#include <functional>

class Database;

// The catalog keys the checks of a catalog text file know: those the target
// catalog holds, read once per run, and those the lines checked so far have
// defined.
class CatalogKeys {
public:
    CatalogKeySet FileKeys;        // file
    CatalogKeySet FieldKeys;       // file, field
    CatalogKeySet DatabaseKeys;    // database
    CatalogKeySet TableKeys;       // database, table
    CatalogKeySet TableFiles;      // database, table -> the file the table reads
    CatalogKeySet ColumnKeys;      // database, table, column
    CatalogKeySet MappedFieldKeys; // database, table, field
    CatalogKeySet UserKeys;        // user
    CatalogKeySet DbPrivKeys;      // user, database
    CatalogKeySet TblPrivKeys;     // user, database, table

    void Clear();

    // Enters the keys of every row of the catalog tables of db, the system
    // rows included, calling status with each row's text. A Null name counts
    // as empty. Query failures pass to the caller.
    void ReadCurrentCatalog(Database &db, const std::function<void(const QString &)> &status = {});
};
