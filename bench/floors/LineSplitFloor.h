#pragma once

#include <string>

// The floor of finding a catalog text file's lines: the file's bytes read
// once and a line's end looked for outside quotes only, a quoted value
// passed by looking for its closing quote alone. The file lines a line
// starts on are counted only up to the start of each line that follows:
// nothing in the file needs decoding for that.
namespace LineSplitFloor {

// Returns the lines, or -1 when the file cannot be read; lastLineNo
// receives the file line the last one starts on. A line ends at CR, LF or
// CR LF.
int SplitLines(const std::string &path, int &lastLineNo);

}
