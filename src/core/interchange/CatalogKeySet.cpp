#include "core/interchange/CatalogKeySet.h"

#include "core/CatalogNames.h"

namespace {

// A name's folded form, written as bytes behind its length: an ASCII unit
// as its byte, any other as a marker byte and its two bytes, so that no two
// texts (not even two carried bytes, which no UTF-8 can tell apart) give
// the same bytes.
void AppendName(QByteArray &key, QStringView name)
{
    QString folded;
    QStringView written = name;
    if (!CatalogNames::IsAscii(name)) {
        folded = CatalogNames::Folded(name.toString());
        written = folded;
    }
    qsizetype size = 0;
    for (const QChar c : written)
        size += c.unicode() < 0x80 ? 1 : 3;
    // The length in 7-bit groups, low group first.
    for (qsizetype length = size;;) {
        const char byte = static_cast<char>((length & 0x7F) | (length > 0x7F ? 0x80 : 0));
        key.append(byte);
        length >>= 7;
        if (length == 0)
            break;
    }
    // Written in place: a key is made for every name every line looks up.
    const qsizetype at = key.size();
    key.resize(at + size);
    char *out = key.data() + at;
    for (const QChar c : written) {
        const char16_t unit = c.unicode();
        if (unit < 0x80) {
            *out++ = static_cast<char>(CatalogNames::FoldedAscii(unit));
        } else {
            *out++ = '\x80';
            *out++ = static_cast<char>(unit >> 8);
            *out++ = static_cast<char>(unit & 0xFF);
        }
    }
}

}

void CatalogKeySet::Add(const QStringList &names, Origin origin, const QString &value)
{
    Enter(Key(names), origin, value);
}

void CatalogKeySet::Add(Names names, Origin origin, const QString &value) { Enter(Key(names), origin, value); }

CatalogKeySet::Origin CatalogKeySet::Enter(Names names, Origin origin) { return Enter(Key(names), origin, {}); }

void CatalogKeySet::Clear()
{
    catalog_.clear();
    file_.Clear();
    fileValues_.clear();
}

qsizetype CatalogKeySet::FileBytes() const { return file_.Bytes(); }

CatalogKeySet::Origin CatalogKeySet::FindKey(const QByteArray &key) const
{
    if (catalog_.contains(key))
        return Origin::Catalog;
    return file_.Contains(key) ? Origin::File : Origin::None;
}

QString CatalogKeySet::ValueOf(const QByteArray &key) const
{
    const auto inCatalog = catalog_.constFind(key);
    if (inCatalog != catalog_.cend())
        return *inCatalog;
    return fileValues_.value(key);
}

CatalogKeySet::Origin CatalogKeySet::Enter(const QByteArray &key, Origin origin, const QString &value)
{
    const Origin before = FindKey(key);
    if (before != Origin::None)
        return before;
    if (origin == Origin::Catalog) {
        catalog_.insert(key, value);
    } else if (origin == Origin::File) {
        file_.Insert(key);
        if (!value.isEmpty())
            fileValues_.insert(key, value);
    }
    return before;
}

QByteArray CatalogKeySet::Key(const QStringList &names) { return KeyOf(names); }

QByteArray CatalogKeySet::Key(Names names) { return KeyOf(names); }

template <typename Range>
QByteArray CatalogKeySet::KeyOf(const Range &names)
{
    QByteArray key;
    qsizetype size = 0;
    for (QStringView name : names)
        size += 1 + name.size();
    key.reserve(size);
    for (QStringView name : names)
        AppendName(key, name);
    return key;
}
