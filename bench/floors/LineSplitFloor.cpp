/*
 * Counts the lines of a catalog text file and finds the file line the last one starts on.
 * SplitLines cuts at the next line end and has Scan read the quotes up to there. Only when Scan
 * reports a value still open does JoinedEnd look further, running Scan again from each later
 * quote.
 */
#include "LineSplitFloor.h"

#include "PlainFile.h"

#include <cstring>

namespace LineSplitFloor {

namespace {

// Closed means the text ran out with no value open, Open that a quoted value had not ended, and
// Stray that a quote stood where the format allows none.
enum class End { Closed, Open, Stray };

size_t LineEnd(const std::string &data, size_t from)
{
    const size_t size = data.size();
    while (from < size && data[from] != '\r' && data[from] != '\n')
        ++from;
    return from;
}

// For "a\r\nb" and end 1 this gives 3, so CR LF is passed as one line end; at the end of the data
// it gives end unchanged.
size_t AfterLineEnd(const std::string &data, size_t end)
{
    if (end >= data.size())
        return end;
    return end + (data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n' ? 2 : 1);
}

// Without the cast, bytes above 127 would be negative where char is signed and would count as
// blank.
bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Reads data[from, to) by the doubled quotes the export writes, inside a
// quoted value or at a value's start.
End Scan(const std::string &data, size_t from, size_t to, bool &inside)
{
    size_t i = from;
    for (;;) {
        if (!inside) {
            while (i < to && Blank(data[i]))
                ++i;
            if (i < to && data[i] == '"') {
                inside = true;
                ++i;
                continue;
            }
            while (i < to && data[i] != ',') {
                // A quote is only allowed as a value's first character after blanks, so a"b is
                // stray.
                if (data[i] == '"')
                    return End::Stray;
                ++i;
            }
            if (i == to)
                return End::Closed;
            ++i;
            continue;
        }
        const void *found = std::memchr(data.data() + i, '"', to - i);
        if (!found)
            return End::Open;
        const size_t at = static_cast<size_t>(static_cast<const char *>(found) - data.data());
        // In "a""b" the quote at 2 is followed by another at 3, so reading goes on at 4 with the
        // value still open.
        if (at + 1 < to && data[at + 1] == '"') {
            i = at + 2;
            continue;
        }
        size_t after = at + 1;
        while (after < to && Blank(data[after]))
            ++after;
        if (after == to)
            return End::Closed;
        if (data[after] != ',')
            return End::Stray;
        inside = false;
        i = after + 1;
    }
}

// Where a line open at end ends when joined, or 0 when it stands alone.
size_t JoinedEnd(const std::string &data, size_t end)
{
    // A joined end lies past at least one line end, so it is never 0 and 0 is free to mean that
    // the line stands alone.
    const size_t size = data.size();
    while (end < size) {
        // The file lines before the next quote are part of the value.
        const size_t next = AfterLineEnd(data, end);
        const void *found = std::memchr(data.data() + next, '"', size - next);
        if (!found)
            return 0;
        const size_t quote = static_cast<size_t>(static_cast<const char *>(found) - data.data());
        end = LineEnd(data, quote);
        // The scan starts on the found quote with the value open, so that quote is taken as a
        // closing or doubled one, not as the start of a new value.
        bool inside = true;
        const End read = Scan(data, quote, end, inside);
        if (read == End::Closed)
            return end;
        if (read == End::Stray)
            return 0;
    }
    return 0;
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
    size_t pos = 0;
    while (pos < size) {
        lastLineNo = fileLine;
        ++lines;
        size_t end = LineEnd(data, pos);
        bool inside = false;
        // A stray quote is handled like a closed line: the line ends at its first line end.
        if (Scan(data, pos, end, inside) == End::Open) {
            if (const size_t joined = JoinedEnd(data, end)) {
                // Inside the value a lone CR ends no file line.
                for (size_t i = pos; i < joined; ++i)
                    fileLine += data[i] == '\n';
                end = joined;
            }
        }
        ++fileLine;
        pos = AfterLineEnd(data, end);
    }
    return lines;
}

}
