#pragma once

#include <string>

class PlainConnection;
class QListWidget;

// The floor of Reorder Fields: a file's field names read in the order of
// their numbers, one moved one place up, and every field numbered 1 to n
// in that order by one UPDATE prepared once with its values bound, in one
// transaction.
namespace ReorderFloor {

// Moves the field at place (from 0) above the one before it; returns the
// fields numbered.
int MoveFieldUp(PlainConnection &connection, const std::string &file, int place);

// What a plain dialog shows of the same file: its field names read in the
// order of their numbers, a row at a time, and put into list at once;
// returns the names listed.
int ListFieldNames(PlainConnection &connection, const std::string &file, QListWidget &list);

}
