#pragma once

#include "CopyFloor.h"

#include <string>
#include <vector>

class PlainConnection;

// The floor of copying a database's catalog rows inside its own data
// source: one INSERT ... SELECT per catalog table, the copy's name bound in
// place of each renamed column and the source's name bound in its WHERE
// DATABASE_NAME = ?, in one transaction. No row passes through the
// program.
namespace InsertSelectFloor {

// Returns the rows written.
int CopyDatabase(PlainConnection &db, const std::string &database, const std::string &copy,
                 const std::vector<CopyFloor::Table> &tables);

}
