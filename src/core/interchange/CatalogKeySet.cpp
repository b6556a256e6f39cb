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
    qsizetype size = 0;
    for (const QString &name : names)
        size += name.size() + 8;
    QString key;
    key.reserve(size);
    for (const QString &name : names) {
        key.append(QString::number(name.size()));
        key.append(QLatin1Char(':'));
        key.append(CatalogText::UpperCase(name));
    }
    return key;
}
