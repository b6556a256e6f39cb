#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

// A set of catalog keys, each made of one or more names, as the checks of a
// catalog text file consult them. Names compare without regard to letter
// case, as the explorer tree compares them (CatalogNames), and a key matches
// only when every one of its names does: two different name pairs never
// make one key. Each entry remembers where it came from and may carry one
// text (the file of a table).
//
// Every call takes the names as a list or, so that a check of a line makes
// no list of names per lookup, as a braced list of views.
class CatalogKeySet {
public:
    enum class Origin { None, Catalog, File };
    using Names = std::initializer_list<QStringView>;

    // Enters the key unless it is there already: the first entry stays.
    void Add(const QStringList &names, Origin origin, const QString &value = {});
    void Add(Names names, Origin origin, const QString &value = {});
    // Adds the key as Add does, with one lookup, and tells where it came
    // from before: None when it is new.
    Origin Enter(Names names, Origin origin);
    bool Exists(const QStringList &names) const { return entries_.contains(Key(names)); }
    bool Exists(Names names) const { return entries_.contains(Key(names)); }
    // Where the key came from; None when it is absent.
    Origin Find(const QStringList &names) const;
    Origin Find(Names names) const;
    // The text entered with the key, or "" when it is absent.
    QString Value(const QStringList &names) const;
    QString Value(Names names) const;

    void Clear()
    {
        entries_.clear();
        values_.clear();
    }
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    Origin Enter(const QString &key, Origin origin, const QString &value);
    static QString Key(const QStringList &names);
    static QString Key(Names names);
    template <typename Range>
    static QString KeyOf(const Range &names);

    // The texts apart from the origins: only the tables' files carry one,
    // and the large sets of fields and columns grow faster for small entries.
    QHash<QString, Origin> entries_;
    QHash<QString, QString> values_;
};
