#pragma once

#include <string>

class PlainConnection;

// The floor of the catalog export: each of the file's eight blocks read by
// one SELECT of its columns, its rows written as the file's lines (the
// quoted line ID, then the values: a text quoted with its quotes doubled, a
// number bare, a Null empty or an empty text; CR LF at each line's end),
// the file readable by its owner only.
namespace ExportFloor {

// Returns the bytes written, or -1 when the file cannot be written.
long long ExportCatalog(PlainConnection &connection, const std::string &path);

}
