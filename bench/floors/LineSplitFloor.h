#pragma once

#include <string>

// The floor of finding a catalog text file's lines: the file's bytes read
// once and a line's end looked for; only a line whose quoted value is still
// open at its end is read on, from quote to quote, to the line end where
// the value closes (joined) or to a quote that closes nothing there, or the
// file's end (the line stands alone). The file lines a line starts on are
// counted only up to the start of each line that follows: nothing in the
// file needs decoding for that.
namespace LineSplitFloor {

// Returns the lines, or -1 when the file cannot be read; lastLineNo
// receives the file line the last one starts on. A line ends at CR, LF or
// CR LF; inside a joined value only CR LF and LF end a file line.
int SplitLines(const std::string &path, int &lastLineNo);

}
