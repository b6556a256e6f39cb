#pragma once

#include <string>
#include <vector>

class PlainConnection;

// One whole number written to each of a file's fields, as a plain program
// writes thousands: one UPDATE prepared once, its markers bound once (the
// number, the file, the field's name), run for every field in one
// transaction.
namespace PlainFieldNumbers {

// update sets the number at its first marker for the file at its second
// and the field named at its third; numbers[i] goes to names[i].
void Write(PlainConnection &connection, const std::string &update, const std::string &file,
           const std::vector<std::string> &names, const std::vector<long long> &numbers);

}
