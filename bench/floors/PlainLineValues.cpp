/*
 * Cuts one value per call, with at carrying the position between calls, so a caller starts at 0
 * and repeats until false.
 */
#include "PlainLineValues.h"

namespace PlainLineValues {

bool Next(std::string_view line, size_t &at, std::string &value)
{
    value.clear();
    if (at < line.size() && line[at] == '"') {
        for (++at; at < line.size(); ++at) {
            if (line[at] != '"') {
                value += line[at];
            } else if (at + 1 < line.size() && line[at + 1] == '"') {
                value += '"';
                ++at;
            } else {
                ++at;
                break;
            }
        }
    } else {
        size_t comma = line.find(',', at);
        if (comma == std::string_view::npos)
            comma = line.size();
        value.assign(line.substr(at, comma - at));
        at = comma;
    }
    if (at >= line.size())
        return false;
    // A comma at the very end still has a value after it: "a," gives "a" and true, then an empty
    // value and false.
    ++at; // the comma
    return true;
}

}
