#pragma once

#include <string>

class PlainConnection;

// The floor of a file's rename: the file's row, the tables that present it
// and its fields all take the new name by one UPDATE each, the old and the
// new name bound, in one transaction.
namespace FileRenameFloor {

void Rename(PlainConnection &connection, const std::string &oldFile, const std::string &newFile);

// The same after every field row of the old file has been read, one row at
// a time and none of them kept: the least a program that reads what it
// moves holds. Gives the rows read.
long RenameAfterReadingFields(PlainConnection &connection, const std::string &oldFile, const std::string &newFile);

}
