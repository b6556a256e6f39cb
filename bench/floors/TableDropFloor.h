#pragma once

#include <string>

class PlainConnection;

// The floor of one table dropped onto a database of another data source and
// answered Copy: the target checked by key (the table's name free in the
// database, its file defined, that file's fields, each privilege's user
// known), the table's row, its columns and its privileges read by their key
// on the source, and written onto the target under the database's name by
// PlainInserts, in one transaction of the target. A privilege whose user the
// target lacks stays behind, as the program leaves it.
namespace TableDropFloor {

struct Result {
    int written = 0;
    // What the program would warn of or refuse: a file, field or user the
    // target lacks.
    int warnings = 0;
};

// Nothing is written when the database already holds the table.
Result CopyTable(PlainConnection &source, PlainConnection &target, const std::string &database,
                 const std::string &table, const std::string &targetDatabase);

// The floor of a whole database dropped onto another data source and
// answered Copy: its name checked free on the target by key, the
// database's row, tables, columns and table privileges read on the source
// with one query each by the database's name and written onto the target
// by PlainInserts, in one transaction of the target. Each table's file is
// checked by its name on the target, and its fields read there by the
// file's name, once for the columns of one table after another; each
// privilege's user is checked by name once. A privilege whose user the
// target lacks stays behind, as the program leaves it. Nothing is written
// when the target already holds the database.
Result CopyDatabase(PlainConnection &source, PlainConnection &target, const std::string &database);

}
