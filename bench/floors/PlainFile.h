#pragma once

#include <string>

// A file's bytes as a plain program takes them: read whole, in one go.
namespace PlainFile {

// False when the file cannot be read.
bool ReadWhole(const std::string &path, std::string &bytes);

}
