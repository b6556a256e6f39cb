/*
 * Reads a file in binary, so line ends arrive unchanged, and appends its bytes to the caller's
 * string.
 */
#include "PlainFile.h"

#include <cstdio>

namespace PlainFile {

bool ReadWhole(const std::string &path, std::string &bytes)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[1 << 16];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, read);
    // fread returns 0 at the end and on an error alike; ferror tells them apart.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

}
