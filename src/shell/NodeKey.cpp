/*
 * Folds a key's letter case: plain ASCII is lower-cased by hand, and a key without capitals comes
 * back unchanged.
 */
#include "shell/NodeKey.h"

namespace NodeKey {

QString Folded(const QString &key)
{
    const QChar *begin = key.constData();
    const QChar *end = begin + key.size();
    bool upper = false;
    for (const QChar *c = begin; c != end; ++c) {
        const char16_t unit = c->unicode();
        // A single unit outside ASCII sends the whole key to Unicode folding.
        if (unit >= 0x80)
            return key.toCaseFolded();
        upper = upper || (unit >= u'A' && unit <= u'Z');
    }
    if (!upper)
        return key;
    QString folded = key;
    for (QChar &c : folded) {
        const char16_t unit = c.unicode();
        if (unit >= u'A' && unit <= u'Z')
            c = QChar(static_cast<char16_t>(unit + (u'a' - u'A')));
    }
    return folded;
}

}
