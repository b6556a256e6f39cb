#pragma once

#include "core/dao/OdbcHandle.h"
#include "core/dao/PreparedStatement.h"
#include "core/dao/Recordset.h"
#include "core/dao/RowCursor.h"
#include "core/dao/RuntimeError.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// An open data source: one ODBC connection. Statements run one by one; a
// caller that wants several of them to stand or fall together opens a
// transaction where the data source supports one.
class Database {
public:
    Database(std::shared_ptr<OdbcHandle> environment, OdbcHandle connection, QString name);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The data-source name that was asked for.
    const QString &Name() const { return name_; }
    bool IsOpen() const { return static_cast<bool>(connection_); }
    void Close();

    // Runs one INSERT, UPDATE or DELETE and gives the rows it changed, -1
    // when the data source does not tell. A statement that touches no row
    // succeeds and gives 0: whether that is a failure is the caller's call.
    qint64 Execute(const QString &sql);
    // Parses a statement with "?" markers once, to be run many times with
    // bound values; the way to write many rows of one shape.
    PreparedStatement Prepare(const QString &sql);
    // The columns of a query's result (name, type number, size), as a
    // snapshot of it describes them, learned from the statement prepared and
    // never run: no row is read, nor built by a driver that builds a whole
    // result as its statement runs, whatever the size of the tables it reads.
    // Empty when the driver tells a result only once its statement has run
    // (it answers no column before, or refuses to describe it); a statement
    // the driver cannot prepare raises.
    FieldInfos Describe(const QString &sql);
    // Runs a query and returns its whole result as a snapshot.
    Recordset OpenRecordset(const QString &sql);
    // The same, the snapshot holding only the columns named in kept (any
    // letter case), in the result's order: for a caller that walks many
    // rows of a wide result and needs a few of its columns.
    Recordset OpenRecordset(const QString &sql, const QStringList &kept);
    // The same where the result holds no more than limit rows; nullopt, the
    // rows read let go, when it holds more: for a caller that reads a small
    // result whole and a large one some other way. The data source is asked
    // to find no more than a row past limit (see OpenFirstRows).
    std::optional<Recordset> OpenRecordsetWithin(const QString &sql, qsizetype limit);
    // Runs a query and reads its result forward, a row at a time, holding
    // only the current row: for a caller that passes every row of a result
    // of any size on.
    RowCursor OpenCursor(const QString &sql);
    // The same, the cursor reading only the columns named in kept (any
    // letter case), in the result's order.
    RowCursor OpenCursor(const QString &sql, const QStringList &kept);
    // The same for the first rows (one or more) of the result, for a caller
    // that walks a large result a part at a time: the data source is asked
    // to find no more of them (SQL_ATTR_MAX_ROWS), so that a driver that
    // builds a query's whole result as it runs builds only that part. A
    // driver that does not take the request finds more, and the cursor ends
    // after rows all the same.
    RowCursor OpenFirstRows(const QString &sql, qsizetype rows);

    bool SupportsTransactions();
    void BeginTrans();
    // A commit that finds no transaction, as the data source ended it by
    // itself unnoticed, ends it here and raises its refusal marked
    // RuntimeError::TransactionEnd::Unseen; any other failed commit leaves
    // the transaction open.
    void CommitTrans();
    // Ends the transaction, undoing it; one the data source has ended by
    // itself is ended here too, so that the next one starts afresh. When
    // that end went unnoticed until now, the rollback's refusal is raised,
    // marked RuntimeError::TransactionEnd::Unseen, after the transaction is
    // ended.
    void Rollback();
    bool InTransaction() const { return inTransaction_; }
    // Whether a statement of the transaction now open can be undone alone,
    // to a savepoint set before it: the data source took the one set as
    // the transaction began.
    bool TakesSavepoints() const { return inTransaction_ && marked_; }

    // Savepoints inside the transaction, for a caller that must undo part of
    // it. SetSavepoint raises when the data source refuses one.
    void SetSavepoint(const QString &name);
    // Undoes what ran since the savepoint and lets go of it; false when the
    // data source refused the undo, and what ran stays. When the data source
    // has ended the whole transaction, the failure that ended it is raised
    // instead, unless it has been raised already.
    bool UndoToSavepoint(const QString &name);
    // Lets go of the savepoint, keeping what ran since; false when the data
    // source refused, which the transaction's end makes good.
    bool ReleaseSavepoint(const QString &name);

    // Whether the data source has ended the transaction by itself, undoing
    // all of it (a trigger's rollback, a full disk, a deadlock, a lost
    // connection). Until Rollback no statement runs any more: each raises
    // the failure that ended it (RuntimeError::TransactionEnd::Before), so
    // that nothing more of the change is written outside a transaction.
    bool TransactionEnded() const { return ended_.has_value(); }

private:
    friend class PreparedStatement;
    friend class RowCursor;

    OdbcHandle NewStatement();
    // A new statement that has parsed sql, not yet run.
    OdbcHandle Prepared(const QString &sql);
    // most, where not negative, is the number of rows the data source is
    // asked to find at most.
    OdbcHandle Run(const QString &sql, bool &hasResult, qsizetype most = -1);
    // The result whole; nullopt when limit (not negative) is passed.
    std::optional<Recordset> Fetch(const QString &sql, const QStringList *kept, qsizetype limit = -1);
    RowCursor Cursor(const QString &sql, const QStringList *kept, qsizetype most = -1);
    void EndTransaction(SQLSMALLINT completion);
    // Runs body, a statement's run; its failure carries the statement and
    // is noted.
    template <typename Body>
    auto Attaching(const QString &sql, Body &&body) -> decltype(body());

    // A statement of the transaction failed: whether the data source ended
    // the transaction with it is found out here, while no savepoint of a
    // caller is set, or by the caller's undo to its savepoint. An error
    // that ended it is marked and kept.
    void NoteFailure(RuntimeError &error);
    void RaiseIfEnded() const;
    void Ended(RuntimeError &error);
    // Whether the transaction the driver counts as open is still open at
    // the data source, after a failed statement of it.
    bool TransactionStands();
    // Whether the data source has no transaction open; when so, it has one
    // now, begun by hand.
    bool TransactionGone();
    // Whether the savepoint set as the transaction began is still there.
    bool MarkStands();
    // A statement of the transaction's own upkeep: not noted, not stopped;
    // false when it failed.
    bool RunUpkeep(const QString &sql);

    std::shared_ptr<OdbcHandle> environment_;
    OdbcHandle connection_;
    QString name_;
    bool inTransaction_ = false;
    // A savepoint set as the transaction begins, where the data source has
    // them: a data source that ends the transaction takes it along, which
    // tells the end where the driver does not.
    bool marked_ = false;
    // Savepoints of callers now set.
    int savepoints_ = 0;
    // The last failure of the transaction while a caller's savepoint was
    // set, for the undo to that savepoint to name.
    std::optional<RuntimeError> lastFailure_;
    std::optional<RuntimeError> ended_;
};
