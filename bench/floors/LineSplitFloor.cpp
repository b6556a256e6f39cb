#include "LineSplitFloor.h"

#include "PlainFile.h"

#include <cstring>

namespace LineSplitFloor {

namespace {

// The file lines that end in data[from, to): CR LF counts once.
int LineEnds(const std::string &data, size_t from, size_t to)
{
    int ends = 0;
    for (size_t i = from; i < to; ++i) {
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == data.size() || data[i + 1] != '\n')))
            ++ends;
    }
    return ends;
}

}

int SplitLines(const std::string &path, int &lastLineNo)
{
    std::string data;
    if (!PlainFile::ReadWhole(path, data))
        return -1;
    const size_t size = data.size();
    int lines = 0;
    int fileLine = 1;
    size_t counted = 0;
    size_t pos = 0;
    while (pos < size) {
        fileLine += LineEnds(data, counted, pos);
        counted = pos;
        lastLineNo = fileLine;
        ++lines;
        for (;;) {
            size_t stop = pos;
            while (stop < size && data[stop] != '"' && data[stop] != '\r' && data[stop] != '\n')
                ++stop;
            if (stop == size) {
                pos = size;
                break;
            }
            if (data[stop] == '"') {
                const void *close = std::memchr(data.data() + stop + 1, '"', size - stop - 1);
                pos = close ? static_cast<size_t>(static_cast<const char *>(close) - data.data()) + 1 : size;
                if (!close)
                    break;
                continue;
            }
            pos = stop + (data[stop] == '\r' && stop + 1 < size && data[stop + 1] == '\n' ? 2 : 1);
            break;
        }
    }
    return lines;
}

}
