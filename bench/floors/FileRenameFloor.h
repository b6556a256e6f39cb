#pragma once

#include <string>

class PlainConnection;

// The floor of a file's rename: the file's row, the tables that present it
// and its fields all take the new name by one UPDATE each, the old and the
// new name bound, in one transaction.
namespace FileRenameFloor {

void Rename(PlainConnection &connection, const std::string &oldFile, const std::string &newFile);

}
