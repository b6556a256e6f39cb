#pragma once

#include <QString>

// Node keys and image keys are compared without regard to letter case.
namespace NodeKey {

// The key in the one form under which it is filed. Keys are mostly plain
// ASCII, for which the cheap lower-casing is the same as full case folding.
QString Folded(const QString &key);

}
