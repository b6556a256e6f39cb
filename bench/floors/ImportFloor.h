#pragma once

#include <string>

class PlainConnection;

// The floor of importing a catalog text file into a catalog that holds
// none of its rows: the file read once, a block at a time, cut at the line
// ends and at the commas outside quotes, and each line's row written with
// what the import adds to it (names upper case, a field's number in its
// file, a column's number in its table and its SQL type's attributes, read
// once), by PlainInserts in one transaction. With checkKeys, each line's
// key is first looked for in the target by a prepared query, and a file's
// fields numbered on from its greatest number there, as an import into a
// catalog that holds other rows must. The file is taken as the
// export writes it: every line whole, no blanks around its values, names
// in ASCII.
namespace ImportFloor {

// Returns the rows written, or -1 when the file cannot be read or a line's
// key is in the target already.
int ImportCatalog(PlainConnection &connection, const std::string &path, bool checkKeys = false);

}
