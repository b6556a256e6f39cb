#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Database;

// Reads the rows of one catalog table by the names of their key, for the
// names a batch of lines gives, so that no more of a large catalog is read
// than those lines need. The program compares names without regard to
// letter case (or upper-cases them, for the import's numbering), while the
// data source's "=" tells cases apart: the rows whose key names stand in
// ASCII capitals, as the program writes every name, are asked for by those
// names, which the data source finds by its key; the rows in any other
// form (written by another tool) are found once, by one pass over the key
// columns that reads no other value but theirs, and held.
class CatalogNameLookup {
public:
    // When two names are one: as the explorer tree folds them, or when
    // they upper-case (CatalogText::UpperCase) to the same text.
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
    // Lets go of the rows held, which the next Read finds again.
    void Forget()
    {
        otherForms_.clear();
        otherFormsRead_ = false;
    }

private:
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
    // The rows whose key names are not all in ASCII capitals, by Same.
    QHash<QByteArray, QList<QStringList>> otherForms_;
};
