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
// names, which the data source finds by its key. The keys in any other form
// (written by another tool) are told apart by their key columns alone: the
// first names of every key once a run (the files, databases, users), and
// the names under a file or table (its fields, its columns) the first time
// a batch names it, never again in the run. A key a batch names is then
// asked for in those spellings too. Only which keys stand in other forms
// is held, never the values of their rows.
class CatalogNameLookup {
public:
    // When two names are one (CatalogNames): as the explorer tree folds
    // them, or, for the import's numbering, when they fold alike once
    // upper-cased as the import writes them.
    enum class Sameness { Folded, UpperCased };

    // Whether the run writes rows of the table while it reads them (the
    // import's numbering) or only reads them (the checks): in a table that
    // stays as it is, a file or table found without rows under it has none
    // for the whole run, and its keys are asked for no more.
    enum class Rows { Written, Unchanged };

    // table's rows are asked for by keyColumns, the columns of its key in
    // their order (or a leading part of them); each row read gives the key
    // columns' values and then those of columns. grouped reads one row per
    // key, columns being aggregates (MAX(...)).
    CatalogNameLookup(QString table, QStringList keyColumns, QStringList columns, Sameness sameness,
                      bool grouped = false, Rows rows = Rows::Written);

    // Calls found with the values of every row whose key names are one with
    // those of a key of keys (each in the order of the key columns), a Null
    // as empty. A row may be given more than once. Query failures pass to
    // the caller.
    void Read(Database &db, const QList<QStringList> &keys, const std::function<void(const QStringList &)> &found);
    // Lets go of the spellings held, which the next Read finds again.
    void Forget()
    {
        otherForms_.Clear();
        otherLeadingForms_.Clear();
        leadingRead_.clear();
        emptyLeading_.clear();
        otherFormsRead_ = false;
    }

private:
    // The keys whose names are not all in ASCII capitals, each as it is
    // spelt, found by the form in which keys one with each other are equal
    // (Same). Held compactly, a run long: another tool may have written
    // every name of a large catalog so. Two forms that hash alike only ask
    // for a spelling more, whose rows are filed by their own names.
    class OtherForms {
    public:
        void Add(const QByteArray &same, const QStringList &key);
        // Sorts what was added, for Of.
        void Seal();
        QList<QStringList> Of(const QByteArray &same) const;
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

    // The names a data source finds by "=" for a name: the name itself and,
    // where a row in capitals is one with it, that row's name.
    QStringList Asked(const QString &name) const;
    // Every combination of the key's names' asked forms.
    QList<QStringList> Forms(const QStringList &key) const;
    // The form in which keys one with each other are equal.
    QByteArray Same(const QStringList &names) const;
    QString Select() const;
    QString Where(const QList<QStringList> &asked) const;
    // Holds the keys of the rows read that are not all in capitals, and
    // calls each, if any, with every key read.
    void HoldOtherForms(RowCursor &rows, int count, OtherForms &held,
                        const std::function<void(const QStringList &)> &each) const;
    void ReadOtherLeadingForms(Database &db);
    void ReadOtherFormsUnder(Database &db, const QList<QStringList> &keys);
    void ReadAsked(Database &db, const QList<QStringList> &asked, const std::function<void(const QStringList &)> &found);

    QString table_;
    QStringList keyColumns_;
    QStringList columns_;
    Sameness sameness_;
    bool grouped_;
    Rows rows_;
    bool otherFormsRead_ = false;
    // The keys in other forms found so far.
    OtherForms otherForms_;
    // The first names of the keys of more than one name (the files, the
    // tables) in other forms.
    OtherForms otherLeadingForms_;
    // The files or tables whose names were read, by Same, and of those the
    // ones without a row, in a table that stays as it is.
    QSet<QByteArray> leadingRead_;
    QSet<QByteArray> emptyLeading_;
};
