#pragma once

#include "core/interchange/CatalogKeySet.h"

// The catalog keys the checks of a catalog text file know: those of the
// target catalog that the lines under check may need (CatalogTargetKeys
// enters them, a batch of lines at a time), and those the lines checked so
// far have defined.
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
    // Forgets the target's keys, keeping those the file defined.
    void ForgetCatalog();
    // The bytes the file's keys take.
    qsizetype FileBytes() const;
};
