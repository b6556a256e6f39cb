#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class PlainConnection;

// The least a plain program does to show one catalog row in a pane: one
// SELECT of the row by its key, whose result tells what the table's columns
// are, and the row read.
namespace ShownRowFloor {

using Key = std::vector<std::pair<std::string, std::string>>;

// The row of table whose columns hold the key's values, each column's text
// by its name (a Null as the empty text); empty when no row has the key.
std::map<std::string, std::string> ReadRow(PlainConnection &connection, const std::string &table, const Key &key);

}
