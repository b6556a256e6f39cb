#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Database;
class RowCursor;

// Reads the rows of one catalog table by the names of their key, for the
// names a batch of lines gives, so that no more of a large catalog is read
// than those lines need. The program compares names without regard to
// letter case (or upper-cases them, for the import's numbering), while the
// data source's "=" tells cases apart: the rows whose key names stand in
// ASCII capitals, as the program writes every name, are asked for by those
// names, which the data source finds by its key. The keys in other
// spellings (written by another tool) are told apart by their key columns
// alone: the parents' names (the files, or the databases and tables, that
// the rows stand under; the keys themselves where a key has no parent)
// once a run, and the names under a parent the first time a batch names
// it, never again in the run. A key a batch names is then asked for in
// those spellings too. Only which keys stand in other spellings is held,
// never the values of their rows.
class CatalogNameLookup {
public:
    // When two names are one (CatalogNames): as the explorer tree folds
    // them, or, for the import's numbering, when they fold alike once
    // upper-cased as the import writes them.
    enum class Sameness { Folded, UpperCased };

    // The columns of a key: those of the parent its rows stand under (none
    // for a file, a database or a user), then the column of the name under
    // it. A table's columns are asked for by either of two names, theirs
    // and the field each maps: names holds both, and one pass over the
    // names under a table serves the keys of each.
    struct KeyColumns {
        QStringList parent;
        QStringList names;
    };

    // Each row read gives the parent's values, those of every name column
    // and then those of columns. grouped reads one row per key, columns
    // being aggregates (MAX(...)). The rows under a parent found without
    // any are asked for no more in the run: the checks write nothing, and
    // the import writes a row under a parent only once it asked for its key.
    CatalogNameLookup(QString table, KeyColumns keyColumns, QStringList columns, Sameness sameness,
                      bool grouped = false);

    using Found = std::function<void(const QStringList &)>;
    // Calls found with the values of every row whose key names are one with
    // those of a key of keys (each its parent's names and then the name, a
    // list for each name column in their order), a Null as empty. A row may
    // be given more than once, and a row found by one name column is given
    // whole. Query failures pass to the caller.
    void Read(Database &db, const QList<QList<QStringList>> &keys, const Found &found);
    // The same for a lookup of one name column.
    void Read(Database &db, const QList<QStringList> &keys, const Found &found)
    {
        Read(db, QList<QList<QStringList>>{keys}, found);
    }
    // Lets go of the spellings held, which the next Read finds again.
    void Forget();

private:
    // The keys whose names are not all in ASCII capitals, each as it is
    // spelt, found by their EqualityKey. Held compactly, a run long:
    // another tool may have written every name of a large catalog so. Two
    // keys whose equality keys hash alike only ask for a spelling more,
    // whose rows are filed by their own names.
    class OtherSpellings {
    public:
        void Add(const QByteArray &equality, const QStringList &key);
        // Sorts what was added, for Of.
        void Seal();
        QList<QStringList> Of(const QByteArray &equality) const;
        bool IsEmpty() const { return entries_.empty(); }
        void Clear();

    private:
        struct Entry {
            size_t hash;
            qsizetype at;
        };
        std::vector<Entry> entries_;
        // The entries sorted, the first so many.
        size_t sealed_ = 0;
        // Each key's names, every one behind its length.
        QByteArray names_;
    };

    // A key as the data source is asked for it, with the name column its
    // last name stands in.
    struct Spelling {
        qsizetype nameColumn;
        QStringList key;
    };

    // The spellings of a name the data source's "=" finds rows of: the
    // name itself and, where a row in capitals is one with it, that row's.
    QStringList ExactNames(const QString &name) const;
    // Every combination of the names' exact names.
    QList<QStringList> ExactKeys(const QStringList &names) const;
    // What keys one with each other have alike.
    QByteArray EqualityKey(const QStringList &names) const;
    qsizetype ParentSize() const { return keyColumns_.parent.size(); }
    // "(P = 'p' AND N IN ('n1', 'n2')) OR ...": the spellings, all of one
    // length, their names but the last in equalColumns, the last in the
    // spelling's one of lastColumns.
    static QString Where(const QList<Spelling> &asked, const QStringList &equalColumns,
                         const QStringList &lastColumns);
    // Holds the keys of the rows read that are not all in capitals, each in
    // the set of its last name's column, and calls each, if any, with every
    // row read.
    void HoldOtherSpellings(RowCursor &rows, qsizetype shared, const std::vector<OtherSpellings *> &held,
                            const Found &each) const;
    void ReadOtherParentSpellings(Database &db);
    void ReadOtherSpellingsUnder(Database &db, const QList<QList<QStringList>> &keys);
    void ReadAsked(Database &db, const QList<Spelling> &asked, const Found &found);

    QString table_;
    KeyColumns keyColumns_;
    QStringList columns_;
    Sameness sameness_;
    bool grouped_;
    bool parentSpellingsRead_ = false;
    // The keys of each name column in other spellings found so far.
    std::vector<OtherSpellings> otherSpellings_;
    // The parents in other spellings.
    OtherSpellings otherParentSpellings_;
    // The parents whose names were read, by EqualityKey, and of those the
    // ones without a row.
    QSet<QByteArray> parentsRead_;
    QSet<QByteArray> parentsWithoutRows_;
};
