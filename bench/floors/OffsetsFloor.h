#pragma once

#include <string>

class PlainConnection;

// The floor of Recalculate Offsets: a file's field rows read in the order
// of their offsets, laid end to end, and each field moved by one UPDATE
// prepared once with its values bound, in one transaction.
namespace OffsetsFloor {

// Returns the fields moved.
int RecalculateOffsets(PlainConnection &connection, const std::string &file);

}
