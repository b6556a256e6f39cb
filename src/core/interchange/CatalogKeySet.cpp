#include "core/interchange/CatalogKeySet.h"

#include "core/interchange/CatalogText.h"

void CatalogKeySet::Add(const QStringList &names, Origin origin, const QString &value)
{
    const QString key = Key(names);
    if (!entries_.contains(key))
        entries_.insert(key, Entry{origin, value});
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
    // Each name behind its length, so that no name can run into the next.
    QString key;
    for (const QString &name : names)
        key += QString::number(name.size()) + QLatin1Char(':') + CatalogText::UpperCase(name);
    return key;
}
