#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A set of catalog keys, each made of one or more names, as the checks of a
// catalog text file consult them. Names compare without regard to letter
// case, and a key matches only when every one of its names does: two
// different name pairs never make one key. Each entry remembers where it
// came from and may carry one text (the file of a table).
class CatalogKeySet {
public:
    enum class Origin { None, Catalog, File };

    // Enters the key unless it is there already: the first entry stays.
    void Add(const QStringList &names, Origin origin, const QString &value = {});
    bool Exists(const QStringList &names) const { return entries_.contains(Key(names)); }
    // Where the key came from; None when it is absent.
    Origin Find(const QStringList &names) const;
    // The text entered with the key, or "" when it is absent.
    QString Value(const QStringList &names) const;

    void Clear() { entries_.clear(); }
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        Origin origin = Origin::None;
        QString value;
    };
    static QString Key(const QStringList &names);

    QHash<QString, Entry> entries_;
};
