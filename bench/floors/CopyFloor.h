#pragma once

#include <string>
#include <vector>

class PlainConnection;

// The floor of copying a database's catalog rows, by drag and drop into
// another data source or with the Copy Database dialog inside its own: each
// catalog table read once on the source (one SELECT ... WHERE
// DATABASE_NAME = ? each) and its rows written onto the target under the
// copy's name by PlainInserts, in one transaction of the target.
namespace CopyFloor {

// One catalog table the copy carries, and the columns it carries of it;
// the others take the catalog's defaults. No columns named carries all.
// The columns renamed take the copy's name.
struct Table {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::string> renamed{"DATABASE_NAME"};
};

// What the Copy Database dialog carries: the database's row, shown under
// the copy's name, its tables, their columns and the privileges on both,
// the database privileges without their database user names and
// passwords.
const std::vector<Table> &CopyDatabaseDialogTables();

// What a database dropped on another data source and answered Copy
// carries: the database's row, its tables, their columns and the table
// privileges, every column.
const std::vector<Table> &DragAndDropCopyTables();

// Returns the rows written. source and target may be one connection.
int CopyDatabase(PlainConnection &source, PlainConnection &target, const std::string &database,
                 const std::string &copy, const std::vector<Table> &tables);

}
