#pragma once

#include <string>
#include <vector>

class PlainConnection;
class QTreeWidget;

// The floor of checking a catalog text file against the catalog it would
// go into, when its lines are already there: the file read once, each
// line's key (the values that name its row) cut from it and looked up in
// its catalog table by a query prepared once per line ID, the key bound,
// until limit lines are found that the catalog already holds; then those
// lines listed in a plain QTreeWidget, all added at once. The file is
// taken as the export writes it: names in ASCII.
namespace KnownLinesFloor {

// A line whose row the catalog holds: the file line it starts on, its line
// ID and its key as the list shows them.
struct Known {
    int lineNo = 0;
    std::string lineId;
    std::string key;
};

// The lines in file order, at most limit; empty when the file cannot be
// read.
std::vector<Known> FindKnownLines(PlainConnection &connection, const std::string &path, int limit);

// Lists the lines in list, one row each: line, line ID, key.
void ListKnownLines(QTreeWidget &list, const std::vector<Known> &known);

}
