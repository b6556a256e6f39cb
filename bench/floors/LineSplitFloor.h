#pragma once

#include <QString>

// The floor of reading a catalog text file's lines: the file decoded once,
// then one pass that finds the line ends outside quotes and numbers the
// lines by the file line each starts on.
namespace LineSplitFloor {

// Returns the lines, or -1 when the file cannot be read; lastLineNo
// receives the file line the last one starts on.
int SplitLines(const QString &path, int &lastLineNo);

}
