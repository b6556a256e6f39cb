#pragma once

#include <string>
#include <vector>

class PlainConnection;

// The floor of a rename or a delete of an object with many rows below it:
// every row each query finds is read first, one at a time and none of them
// kept, the least a program that reads what it changes holds; then the
// statements run in one transaction, each sent as text. Gives the rows
// read.
namespace ReadThenWriteFloor {

long Run(PlainConnection &connection, const std::vector<std::string> &queries,
         const std::vector<std::string> &statements);

// A text as an SQL literal, each apostrophe doubled.
std::string Literal(const std::string &text);

}
