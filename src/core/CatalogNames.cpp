#include "core/CatalogNames.h"

#include "core/dao/DriverText.h"

namespace CatalogNames {

namespace {

constexpr char16_t Lower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

bool Ascii(QStringView name)
{
    for (const QChar c : name)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

}

QString Folded(const QString &name)
{
    if (!Ascii(name))
        return DriverText::CaseFolded(name);
    const QChar *begin = name.constData();
    const QChar *end = begin + name.size();
    const QChar *upper = begin;
    while (upper != end && Lower(upper->unicode()) == upper->unicode())
        ++upper;
    if (upper == end)
        return name;
    QString folded(name.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    for (const QChar *c = begin; c != end; ++c, ++out)
        *out = Lower(c->unicode());
    return folded;
}

void AppendFolded(QString &key, QStringView name)
{
    // Written in place: a key is made for every lookup.
    const QString folded = Ascii(name) ? QString() : DriverText::CaseFolded(name.toString());
    const QStringView written = folded.isNull() ? name : QStringView(folded);
    const qsizetype at = key.size();
    key.resize(at + 2 + written.size());
    QChar *out = key.data() + at;
    const auto size = static_cast<quint32>(written.size());
    *out++ = QChar(static_cast<char16_t>(size >> 16));
    *out++ = QChar(static_cast<char16_t>(size & 0xFFFF));
    for (const QChar c : written)
        *out++ = QChar(Lower(c.unicode()));
}

bool Same(QStringView a, QStringView b)
{
    if (!Ascii(a) || !Ascii(b))
        return DriverText::CaseFolded(a.toString()) == DriverText::CaseFolded(b.toString());
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Lower(a[i].unicode()) != Lower(b[i].unicode()))
            return false;
    return true;
}

}
