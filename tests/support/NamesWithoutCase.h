#pragma once

#include "CollatedNames.h"

// A catalog file made over into one whose name columns compare without
// regard to letter case, as on a data source whose "=" ignores case (see
// CollatedNames). Run it before anything connects to the file.
namespace NamesWithoutCase {

using Keys = CollatedNames::Keys;

inline void Make(const QString &path, Keys keys = Keys::Kept)
{
    CollatedNames::Make(path, QStringLiteral("NOCASE"), keys);
}

}
