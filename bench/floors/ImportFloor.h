#pragma once

#include <string>

class PlainConnection;

// The floor of importing a catalog text file into a fresh catalog: the
// file read once, cut at the line ends and at the commas outside quotes,
// and each line's row written with what the import adds to it (names upper
// case, a field's number in its file, a column's number in its table and
// its SQL type's attributes, read once), by PlainInserts in one
// transaction. The file is taken as the export writes it: every line
// whole, no blanks around its values, names in ASCII.
namespace ImportFloor {

// Returns the rows written, or -1 when the file cannot be read.
int ImportCatalog(PlainConnection &connection, const std::string &path);

}
