#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Database;

// Reads the rows of one catalog table by the names of their key, for the
// names a batch of lines gives, so that no more of a large catalog is read
// than those lines need. The program compares names without regard to
// letter case (or upper-cases them, for the import's numbering), while the
// data source's "=" tells cases apart: the rows whose key names stand in
// ASCII capitals, as the program writes every name, are asked for by those
// names, which the data source finds by its key; for the keys in any other
// form (written by another tool) one pass over the key columns, the first
// time the lookup is asked anything, tells which they are and how they are
// spelt, and a key a batch names is then asked for in those spellings too.
// Only the spellings are held, never the values of their rows.
class CatalogNameLookup {
public:
    // When two names are one (CatalogNames): as the explorer tree folds
    // them, or, for the import's numbering, when they fold alike once
    // upper-cased as the import writes them.
    enum class Sameness { Folded, UpperCased };

    // table's rows are asked for by keyColumns, the columns of its key in
    // their order (or a leading part of them); each row read gives the key
    // columns' values and then those of columns. grouped reads one row per
    // key, columns being aggregates (MAX(...)).
    CatalogNameLookup(QString table, QStringList keyColumns, QStringList columns, Sameness sameness,
                      bool grouped = false);

    // Calls found with the values of every row whose key names are one with
    // those of a key of keys (each in the order of the key columns), a Null
    // as empty. A row may be given more than once. Query failures pass to
    // the caller.
    void Read(Database &db, const QList<QStringList> &keys, const std::function<void(const QStringList &)> &found);
    // Lets go of the spellings held, which the next Read finds again.
    void Forget()
    {
        otherForms_.Clear();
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
        // Each key's names, every one behind its length.
        QString names_;
    };

    // The names a data source finds by "=" for a name: the name itself and,
    // where a row in capitals is one with it, that row's name.
    QStringList Asked(const QString &name) const;
    // The form in which keys one with each other are equal.
    QByteArray Same(const QStringList &names) const;
    QString Select() const;
    void ReadOtherForms(Database &db);
    void ReadAsked(Database &db, const QList<QStringList> &asked, const std::function<void(const QStringList &)> &found);

    QString table_;
    QStringList keyColumns_;
    QStringList columns_;
    Sameness sameness_;
    bool grouped_;
    bool otherFormsRead_ = false;
    OtherForms otherForms_;
};
