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

CatalogKeySet::Origin CatalogKeySet::Find(const QStringList &names) const
{
    const auto found = entries_.constFind(Key(names));
    return found == entries_.cend() ? Origin::None : found->origin;
}

QString CatalogKeySet::Value(const QStringList &names) const
{
    const auto found = entries_.constFind(Key(names));
    return found == entries_.cend() ? QString() : found->value;
}

QString CatalogKeySet::Key(const QStringList &names)
{
    // Each name behind its length, so that no name can run into the next;
    // the length as two characters, not as digits, as every lookup builds a
    // key. Upper-casing keeps a name's length.
    qsizetype size = 0;
    for (const QString &name : names)
        size += 2 + name.size();
    QString key(size, Qt::Uninitialized);
    QChar *out = key.data();
    for (const QString &name : names) {
        const QString upper = CatalogText::UpperCase(name);
        const auto length = static_cast<quint32>(upper.size());
        *out++ = QChar(char16_t(length >> 16));
        *out++ = QChar(char16_t(length & 0xFFFF));
        std::copy(upper.cbegin(), upper.cend(), out);
        out += upper.size();
    }
    return key;
}
