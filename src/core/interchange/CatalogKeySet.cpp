#include "core/interchange/CatalogKeySet.h"

#include "core/CatalogNames.h"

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
    // Each name folded as the explorer tree folds it, behind its length, so
    // that no name can run into the next; the length as two characters, not
    // as digits, as every lookup builds a key.
    qsizetype size = 0;
    for (QStringView name : names)
        size += 2 + name.size();
    QString key;
    key.reserve(size);
    for (QStringView name : names)
        CatalogNames::AppendFolded(key, name);
    return key;
}
