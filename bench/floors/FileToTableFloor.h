#pragma once

#include <string>

class PlainConnection;

// The floor of making a table from a file definition: the table's row and
// one column row per field, as the wizard writes them, read and written by
// a plain program. The file's fields are read by one query in the order of
// their offsets, the SQL type of their local type and that type's
// attributes once; the rows are written by PlainInserts in one
// transaction. Only the local type whose column takes the field's own
// length (STRING) is known to it: the benchmark's file holds no other.
namespace FileToTableFloor {

struct Table {
    std::string file;
    std::string database;
    std::string name;
    std::string displayName;
    std::string fileSpecification;
    std::string remarks;
};

// Returns the columns written, or -1 when a field is of another local type.
int MakeTable(PlainConnection &connection, const Table &table);

}
