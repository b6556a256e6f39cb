#pragma once

#include <string>

class PlainConnection;

// The floor of a database's rename: every row of the database in each
// catalog table that names it is read first, one at a time and none of
// them kept, the least a program that reads what it moves holds; then each
// of those tables takes the new name by one UPDATE, the old and the new
// name bound, in one transaction, the database's display name the new name
// and each table's its own. Gives the rows read.
namespace DatabaseRenameFloor {

long RenameAfterReadingRows(PlainConnection &connection, const std::string &oldDatabase,
                            const std::string &newDatabase);

}
