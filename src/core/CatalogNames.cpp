/*
 * Folds, compares and upper-cases catalog names. Pure ASCII names are folded unit by unit, while a
 * name with any other character goes whole to DriverText::CaseFolded. Folding, key building and
 * comparing choose between these routes by the same test, and must go on doing so to agree on
 * which names are one.
 */
#include "core/CatalogNames.h"

#include "core/dao/DriverText.h"

namespace CatalogNames {

namespace {

constexpr char16_t RaisedAscii(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

}

bool IsAscii(QStringView name)
{
    for (const QChar c : name)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QString Folded(const QString &name)
{
    if (!IsAscii(name))
        return DriverText::CaseFolded(name);
    const QChar *begin = name.constData();
    const QChar *end = begin + name.size();
    const QChar *upper = begin;
    // Looks for the first unit that folding would change; a name without one is returned shared,
    // with no new string allocated.
    while (upper != end && FoldedAscii(upper->unicode()) == upper->unicode())
        ++upper;
    if (upper == end)
        return name;
    // The buffer starts uninitialized, so the loop must write every unit from the beginning, not
    // just from the first capital.
    QString folded(name.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    for (const QChar *c = begin; c != end; ++c, ++out)
        *out = FoldedAscii(c->unicode());
    return folded;
}

void AppendFolded(QString &key, QStringView name)
{
    // Written in place: a key is made for every lookup.
    const QString folded = IsAscii(name) ? QString() : DriverText::CaseFolded(name.toString());
    // A null string here means the name is ASCII and is folded while it is copied below.
    const QStringView written = folded.isNull() ? name : QStringView(folded);
    const qsizetype at = key.size();
    // Two units hold the length, high half first: "AB" is appended as 0, 2, 'a', 'b'. Thus "ab"
    // with "c" and "a" with "bc" give different keys.
    key.resize(at + 2 + written.size());
    // Taken after the resize, which may move the buffer.
    QChar *out = key.data() + at;
    const auto size = static_cast<quint32>(written.size());
    *out++ = QChar(static_cast<char16_t>(size >> 16));
    *out++ = QChar(static_cast<char16_t>(size & 0xFFFF));
    for (const QChar c : written)
        *out++ = QChar(FoldedAscii(c.unicode()));
}

bool Same(QStringView a, QStringView b)
{
    if (!IsAscii(a) || !IsAscii(b))
        return DriverText::CaseFolded(a.toString()) == DriverText::CaseFolded(b.toString());
    // Lengths can decide only on the ASCII route, where folding keeps them.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (FoldedAscii(a[i].unicode()) != FoldedAscii(b[i].unicode()))
            return false;
    return true;
}

bool InCapitals(QStringView name)
{
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        // Digits and signs pass, since raising leaves them alone: "T_1" is in capitals, "T_a" is
        // not. An empty name passes too.
        if (unit >= 0x80 || RaisedAscii(unit) != unit)
            return false;
    }
    return true;
}

QString FoldedCapitals(const QString &name)
{
    QString capitals = Folded(name);
    // Writing through the loop detaches the string, so a name that Folded returned shared stays
    // unchanged for the caller.
    for (QChar &c : capitals)
        c = QChar(RaisedAscii(c.unicode()));
    return capitals;
}

QString UpperCased(const QString &text)
{
    // Names mostly stand upper-cased already: those are shared, not copied.
    // Nearly every character is ASCII, which needs no look into Unicode's
    // tables.
    qsizetype first = 0;
    const QChar *chars = text.constData();
    for (; first < text.size(); ++first) {
        const char16_t c = chars[first].unicode();
        // One half of a surrogate pair cannot be judged alone, so the scan stops there and leaves
        // the pair to the second loop.
        if (c < 0x80 ? RaisedAscii(c) != c : (QChar::isSurrogate(c) || QChar::toUpper(c) != c))
            break;
    }
    if (first == text.size())
        return text;
    QString upper = text;
    QChar *out = upper.data();
    for (qsizetype i = first; i < upper.size(); ++i) {
        const QChar c = out[i];
        // A pair is mapped as one code point and the index skips its low half. A lone surrogate
        // takes the other branch.
        if (c.isHighSurrogate() && i + 1 < upper.size() && out[i + 1].isLowSurrogate()) {
            const char32_t mapped = QChar::toUpper(QChar::surrogateToUcs4(c, out[i + 1]));
            out[i] = QChar::highSurrogate(mapped);
            out[i + 1] = QChar::lowSurrogate(mapped);
            ++i;
        } else {
            out[i] = c.toUpper();
        }
    }
    return upper;
}

}
