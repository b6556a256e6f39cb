#pragma once

#include "core/CatalogChange.h"
#include "core/RenameBordersAhead.h"
#include "core/RowWriter.h"
#include "core/dao/Recordset.h"
#include "core/errors/CallStack.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Database;

// One run of a key-change cascade of modUpdate: its call-stack entry, its
// connection, its share of the catalog change, and the statements its error
// reports show. It moves rows to their new identity: the new row written
// from the old one read, the old one removed.
class RekeyCascade {
public:
    // procedure is the cascade's name under modUpdate, as its failures are
    // reported.
    explicit RekeyCascade(const QString &procedure);
    ~RekeyCascade();
    RekeyCascade(const RekeyCascade &) = delete;
    RekeyCascade &operator=(const RekeyCascade &) = delete;

    // The statement texts of the cascade, as its error reports show them:
    // the last query or UPDATE, the INSERT and the DELETE. The INSERT, with
    // every value written in, is made only when a report shows it: a rename
    // moves many rows and shows none of them as a rule.
    struct Texts {
        QString separator = QStringLiteral("\r\n");
        QString query;
        std::function<QString()> insert;
        QString remove;
        QString Joined() const { return query + separator + (insert ? insert() : QString()) + separator + remove; }
    };
    Texts texts;

    // --- Pieces of the statements and rows of every cascade

    using Condition = std::pair<QString, QString>;
    // "WHERE A = 'x' AND B = 'y'", each value quoted; a trailing blank where
    // the statement is written with one.
    static QString Where(const QList<Condition> &conditions, bool trailingBlank = false);
    // Whether a row whose key parts go from the first name of each pair to
    // the second takes another key. Names that differ in letter case alone
    // are one key to a data source whose "=" ignores case, and one name to
    // the program (CatalogNames): such a row keeps its key, and its old row
    // must go before its new copy can be written.
    static bool KeyChanges(const QList<Condition> &parts);
    // A value of the old row as the new row takes it: a text as it stands, a
    // number as its text (checked when the row is made), a Null as the empty
    // text, which a number column reads as 0.
    static QString Value(const Recordset &rs, const char *column);
    // A stored password carried into the new row; remembered, so that the
    // statement's error report does not show it.
    static QString Secret(const Recordset &rs, const char *column);
    // A number of a dependent row as a 32-bit integer; Null counts as 0, as
    // it is written everywhere else.
    static int Int32(const Recordset &rs, const char *column);

    // --- The run

    // The database of the data source; false when it could not be had.
    // beforeChange runs on it before the cascade's change opens, outside any
    // transaction the change would open.
    bool Open(const QString &dsn, const std::function<void(Database &)> &beforeChange = {});
    Database &db() { return *db_; }
    bool Transactional() const { return change_->Transactional(); }

    // Runs one step with the standard handler, its error showing texts.
    bool Step(const std::function<void()> &step);

    // Moves one row to its new identity: its old row is read before
    // anything changes, and values gives the new row's values from it, one
    // per written column of the table in order. The new row is written with
    // its values bound.
    // The statement shows the number columns named in bareColumns without
    // their leading 0.
    bool Rekey(const QString &table, const QString &where, bool keyChanges,
               const std::function<QStringList(const Recordset &)> &values, const QStringList &bareColumns = {});

    // Moves the row at old's current row, already read by a query of many
    // rows (whose text the caller leaves in texts.query), as Rekey does;
    // where selects that one row.
    bool Move(const QString &table, const QString &where, bool keyChanges, const Recordset &old,
              const std::function<QStringList(const Recordset &)> &values, const QStringList &bareColumns = {});

    // The new row that Move would write from old's current row, for a
    // caller that writes many rows at once and removes the old ones itself
    // (by remove, as the error reports show).
    std::optional<RowWriter::Row> NewRow(const QString &table, const QString &remove, const Recordset &old,
                                         const std::function<QStringList(const Recordset &)> &values);
    // Writes a row that NewRow made, on its own.
    bool Write(const RowWriter::Row &row, const QString &remove);
    RowWriter &Writer();

    // Opens a dependent query and runs each for every row, stopping at the
    // first failure. The query's whole result is held while it runs: for
    // the few rows that depend on one object.
    bool ForEach(const QString &query, const std::function<bool(const Recordset &)> &each);
    // The same for the rows that select ("SELECT ... ") reads of rows,
    // however many: a batch of the ranges of their keys (KeyBatches) at a
    // time, so that no more than a batch is ever held, nor found by any one
    // query. The borders are those read ahead of the change
    // (RenameBordersAhead) where a caller read them; else rows short of a
    // batch are read whole by the one query, and beyond that the borders are
    // read here, a batch of keys at a time.
    bool ForEachInBatches(const QString &select, const RenameBordersAhead::Rows &rows,
                          const std::function<bool(const Recordset &)> &each);
    // Runs a statement of its own (an UPDATE or DELETE of dependent rows).
    bool Execute(const QString &statement);
    // Reads values of a dependent row as one step.
    bool Read(const std::function<void()> &read) { return Step(read); }

    bool Fail();
    bool Finish();

private:
    // Runs each for every row of rows, stopping at the first failure.
    bool EachRow(Recordset &rows, const std::function<bool(const Recordset &)> &each);
    // Runs each for every row of every batch of rows, a batch at a time.
    bool EachBatch(const QString &select, const QString &fromWhere, const KeyBatches &batches,
                   const std::function<bool(const Recordset &)> &each);

    class SharedWriter;

    // The new row from old's current row, its numbers checked.
    bool MakeRow(const QString &table, const Recordset &old,
                 const std::function<QStringList(const Recordset &)> &values, const QStringList &bareColumns = {});
    // Best effort on a path that has already failed and been answered: a
    // failure here changes nothing more and is not asked about again.
    void PutBack(const QString &table, const Recordset &old);

    QString routine_;
    ProcedureScope scope_;
    Database *db_ = nullptr;
    std::optional<CatalogChange> change_;
    // The row being moved, kept for the INSERT its failure shows.
    std::optional<RowWriter::Row> row_;
    // After the change, so that its prepared statements are let go first.
    std::unique_ptr<SharedWriter> writer_;
};
