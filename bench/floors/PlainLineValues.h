#pragma once

#include <string>
#include <string_view>

// A catalog text line's values as a plain program cuts them: at the commas
// outside quotes; a quoted value loses its quotes, a doubled quote inside
// it reads as one.
namespace PlainLineValues {

// Reads the value that starts at at into value and moves at past it, onto
// its comma. True when another value follows.
bool Next(std::string_view line, size_t &at, std::string &value);

}
