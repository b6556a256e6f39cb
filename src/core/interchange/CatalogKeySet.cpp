#include "core/interchange/CatalogKeySet.h"

#include "core/interchange/CatalogText.h"

#include <algorithm>

void CatalogKeySet::Add(const QStringList &names, Origin origin, const QString &value)
{
    // One lookup: a key not yet there comes in empty and is filled.
    Entry &entry = entries_[Key(names)];
    if (entry.origin == Origin::None)
        entry = Entry{origin, value};
}

void CatalogKeySet::Add(Names names, Origin origin, const QString &value)
{
    Entry &entry = entries_[Key(names)];
    if (entry.origin == Origin::None)
        entry = Entry{origin, value};
}

CatalogKeySet::Origin CatalogKeySet::Enter(Names names, Origin origin)
{
    Entry &entry = entries_[Key(names)];
    const Origin before = entry.origin;
    if (before == Origin::None)
        entry.origin = origin;
    return before;
}

CatalogKeySet::Origin CatalogKeySet::Find(const QStringList &names) const
{
    const auto found = entries_.constFind(Key(names));
    return found == entries_.cend() ? Origin::None : found->origin;
}

CatalogKeySet::Origin CatalogKeySet::Find(Names names) const
{
    const auto found = entries_.constFind(Key(names));
    return found == entries_.cend() ? Origin::None : found->origin;
}

QString CatalogKeySet::Value(const QStringList &names) const
{
    const auto found = entries_.constFind(Key(names));
    return found == entries_.cend() ? QString() : found->value;
}

QString CatalogKeySet::Value(Names names) const
{
    const auto found = entries_.constFind(Key(names));
    return found == entries_.cend() ? QString() : found->value;
}

QString CatalogKeySet::Key(const QStringList &names) { return KeyOf(names); }

QString CatalogKeySet::Key(Names names) { return KeyOf(names); }

template <typename Range>
QString CatalogKeySet::KeyOf(const Range &names)
{
    // Each name behind its length, so that no name can run into the next;
    // the length as two characters, not as digits, as every lookup builds a
    // key. Upper-casing keeps a name's length.
    qsizetype size = 0;
    for (QStringView name : names)
        size += 2 + name.size();
    QString key(size, Qt::Uninitialized);
    QChar *out = key.data();
    for (QStringView name : names) {
        const auto length = static_cast<quint32>(name.size());
        *out++ = QChar(char16_t(length >> 16));
        *out++ = QChar(char16_t(length & 0xFFFF));
        // Names mostly stand in upper case already, and in ASCII: only a
        // name with anything else goes through the file's upper-casing.
        const bool plain = std::all_of(name.cbegin(), name.cend(), [](QChar c) {
            return c.unicode() < 0x80 && !(c.unicode() >= u'a' && c.unicode() <= u'z');
        });
        if (plain) {
            std::copy(name.cbegin(), name.cend(), out);
        } else {
            const QString upper = CatalogText::UpperCase(name.toString());
            std::copy(upper.cbegin(), upper.cend(), out);
        }
        out += name.size();
    }
    return key;
}
