#include "core/interchange/CatalogKeySet.h"

#include "core/interchange/CatalogText.h"

#include <algorithm>

void CatalogKeySet::Add(const QStringList &names, Origin origin, const QString &value)
{
    Enter(Key(names), origin, value);
}

void CatalogKeySet::Add(Names names, Origin origin, const QString &value) { Enter(Key(names), origin, value); }

CatalogKeySet::Origin CatalogKeySet::Enter(Names names, Origin origin) { return Enter(Key(names), origin, {}); }

// One lookup: a key not yet there comes in empty and is filled.
CatalogKeySet::Origin CatalogKeySet::Enter(const QString &key, Origin origin, const QString &value)
{
    Origin &entry = entries_[key];
    const Origin before = entry;
    if (before == Origin::None) {
        entry = origin;
        if (!value.isEmpty())
            values_.insert(key, value);
    }
    return before;
}

CatalogKeySet::Origin CatalogKeySet::Find(const QStringList &names) const
{
    return entries_.value(Key(names), Origin::None);
}

CatalogKeySet::Origin CatalogKeySet::Find(Names names) const { return entries_.value(Key(names), Origin::None); }

QString CatalogKeySet::Value(const QStringList &names) const { return values_.value(Key(names)); }

QString CatalogKeySet::Value(Names names) const { return values_.value(Key(names)); }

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
