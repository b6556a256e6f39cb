#pragma once

#include "core/dao/Database.h"
#include "core/dao/Recordset.h"
#include "core/dao/RowCursor.h"
#include "core/transfer/HeldRows.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

// What one transfer has read of the catalogs it works on, kept while it
// runs. Each read takes the rows of one catalog table within a scope (names
// that the rows' columns must hold) with one query; a later question that
// lies inside a scope already read is answered from memory. Rows the
// transfer writes, or deletes by their place, are added to or taken from
// the reads they belong to, so that every answer is what the data source
// itself would give at that moment.
class HeldCatalog {
public:
    using Scope = QList<std::pair<QString, QString>>;

    // The rows of table on db for which every match holds. Nothing held
    // takes them: the table's rows within scope are read first, with the
    // columns given (none: all of them); scope must lie inside the matches.
    Recordset Find(Database &db, const QString &table, const Scope &scope, const HeldRows::Matches &matches,
                   const QStringList &columns = {});
    // The same for the rows whose column holds any of names, for questions
    // that go through places in an order known beforehand and never come
    // back to one they have left (the files of the tables a database
    // carries): the rows read are held only until the table's next such
    // read, so that what is held never grows with the places asked about.
    Recordset FindInPassing(Database &db, const QString &table, const QString &column, const QStringList &names,
                            const HeldRows::Matches &matches, const QStringList &columns);

    // The same for the rows of one group (the columns of one table), for
    // questions that go through the groups of the table under the group's
    // parent in the order of its keys: the rows under the parent are read
    // forward by one query, and only the group asked last is held, so that
    // what is held never grows with the groups the parent holds. group
    // names the first columns of the table's key, in their order. A group
    // asked out of that order, or one that holds no row, is read by its own
    // names.
    //
    // The rows under the parent may be read a part at a time: those whose
    // column lies between two names (a batch of the tables below a
    // database). A part is read until the reads in order end.
    struct Between {
        QString column;
        std::optional<QString> after;
        std::optional<QString> upTo;
    };
    Recordset FindInOrder(Database &db, const QString &table, const Scope &group, const HeldRows::Matches &matches,
                          const std::optional<Between> &part = std::nullopt);
    // The same for a group read by its own names alone, for groups asked
    // where no read forward would outlast one of them (each table carried
    // with its own read transaction): only the group asked last is held.
    Recordset FindGroup(Database &db, const QString &table, const Scope &group, const HeldRows::Matches &matches);
    // Holds rows, a batch of the rows of table under scope read together, in
    // place of the batch held before: questions that name one of the
    // batch's names in column are answered from them.
    void HoldBatch(const Database &db, const QString &table, const Scope &scope, const QString &column,
                   const Recordset &rows);
    // Lets go of the batch of table held on db.
    void DropBatch(const Database &db, const QString &table);
    // Lets go of the read of table on db within scope, for a place the
    // transfer is done with.
    void DropScope(const Database &db, const QString &table, const Scope &scope);
    // The rows of table within scope whose name in column is one of names
    // in any letter case (names folded), for the questions about a batch of
    // objects carried together: the scope's rows are read forward once and
    // only those kept, in place of the batch held before.
    Recordset FindAmongNames(Database &db, const QString &table, const Scope &scope, const QString &column,
                             const QSet<QString> &names, const HeldRows::Matches &matches,
                             const QStringList &columns);

    // Whether FindInOrder takes the group from the rows read forward,
    // running no statement.
    bool NextInOrder(const Database &db, const QString &table, const Scope &group) const;
    // Lets go of the forward reads of db, before its read transaction ends.
    void EndReadsInOrder(const Database &db);

    // Whether Find answers from memory, reading nothing.
    bool Answers(const Database &db, const QString &table, const HeldRows::Matches &matches) const;
    // What Find answers from memory; nothing when it would have to read.
    std::optional<Recordset> Held(const Database &db, const QString &table, const HeldRows::Matches &matches) const;

    // A row now written into table on db, values by column.
    void Written(const Database &db, const QString &table, const QStringList &columns,
                 const QList<QVariant> &values);
    // Rows now deleted from table on db: those for which every match holds.
    void Removed(const Database &db, const QString &table, const HeldRows::Matches &matches);

    // How the "=" of db compares texts: the rows read from it are looked up
    // so. Until told, a data source tells cases apart.
    void Compares(const Database &db, TextEquality equality);
    TextEquality EqualityOf(const Database &db) const;

    // Forgets what was read from db, after a change there that the reads
    // cannot follow (a rollback, deletes given as SQL).
    void Forget(const Database &db);
    void Clear()
    {
        reads_.clear();
        inOrder_.clear();
    }
    // How many rows the reads hold: what a transfer keeps of a catalog.
    qsizetype RowsHeld() const;

    // Whether every name of scope is among the matches, as the data source
    // compares it (equality): a read of scope holds every row they can find.
    // A name matched in any letter case can find rows outside it.
    static bool Takes(const Scope &scope, const HeldRows::Matches &matches, TextEquality equality = {});

private:
    struct Read {
        const Database *db;
        QString table;
        Scope scope;
        HeldRows rows;
        // A read in passing: the column whose names it read, and the names.
        QString amongColumn;
        QSet<QString> among;
        // A group read in order: held until the next group is asked.
        bool inOrder = false;
        // A batch of names: held until the next batch of the table; its
        // names folded when they are compared in any letter case.
        bool batch = false;
        bool folded = false;
    };
    // The rows under a parent read forward, and whether the cursor stands on
    // a row not yet handed to a group.
    struct ReadInOrder {
        const Database *db;
        QString table;
        Scope parent;
        RowCursor cursor;
        QList<int> groupAt;
        bool onRow = false;
        TextEquality equality;
    };
    // Whether the cursor's row belongs to group.
    static bool InGroup(const ReadInOrder &read, const Scope &group);

    // The read that holds every row the matches can find, if any.
    const Read *Covering(const Database &db, const QString &table, const HeldRows::Matches &matches) const;
    // Whether the read holds every row of its scope that the matches can
    // find, and every row of the names it read in passing.
    static bool Holds(const Read &read, const HeldRows::Matches &matches);
    // Whether the read's names take the value: folded for a read of names
    // in any letter case, else as the data source's "=" takes it.
    static bool AmongNames(const Read &read, const QString &value);
    // Puts the batch read in place of the one before of its table.
    void PutBatch(std::shared_ptr<Read> read);
    // Holds rows, the group's, in place of the group of its table held
    // before.
    Recordset HoldGroup(const Database &db, const QString &table, const Scope &group, const Recordset &rows,
                        const HeldRows::Matches &matches);

    QList<std::shared_ptr<Read>> reads_;
    QList<std::shared_ptr<ReadInOrder>> inOrder_;
    QList<std::pair<const Database *, TextEquality>> equalities_;
};
