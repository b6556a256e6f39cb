#pragma once

#include "core/interchange/CompactKeys.h"

#include <QByteArray>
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
// The keys of the target catalog are entered for the lines under check
// only and forgotten with them (ForgetCatalog); those the file defines stay
// for the whole check, held compactly (CompactKeys), as a file of a million
// lines defines about as many. A key of the catalog counts before one of
// the file, as the catalog's rows stand before the file's first line.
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
    bool Exists(const QStringList &names) const { return FindKey(Key(names)) != Origin::None; }
    bool Exists(Names names) const { return FindKey(Key(names)) != Origin::None; }
    // Where the key came from; None when it is absent.
    Origin Find(const QStringList &names) const { return FindKey(Key(names)); }
    Origin Find(Names names) const { return FindKey(Key(names)); }
    // The text entered with the key, or "" when it is absent.
    QString Value(const QStringList &names) const { return ValueOf(Key(names)); }
    QString Value(Names names) const { return ValueOf(Key(names)); }

    // Forgets the keys of the catalog, keeping the file's.
    void ForgetCatalog() { catalog_.clear(); }
    void Clear();
    int Count() const { return static_cast<int>(catalog_.size() + file_.Count()); }
    // The bytes the file's keys take, for the figures of the benchmarks.
    qsizetype FileBytes() const;

    // The one form under which a key is filed: each name folded as the
    // tree folds it, behind its length. Two keys are one exactly when their
    // forms are equal.
    static QByteArray Key(const QStringList &names);
    static QByteArray Key(Names names);

private:
    Origin FindKey(const QByteArray &key) const;
    QString ValueOf(const QByteArray &key) const;
    Origin Enter(const QByteArray &key, Origin origin, const QString &value);
    template <typename Range>
    static QByteArray KeyOf(const Range &names);

    // The catalog's keys with their texts (empty for most).
    QHash<QByteArray, QString> catalog_;
    // The file's keys; the few with a text (the tables' files) have it
    // beside them.
    CompactKeys file_;
    QHash<QByteArray, QString> fileValues_;
};
