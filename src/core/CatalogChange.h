#pragma once

#include "core/dao/Database.h"
#include "core/errors/StandardHandler.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

// One catalog change made of several statements (a rename with all its
// cascades, a multi-row delete, a transfer, an import), standing or falling
// as a whole. The outermost unit on a database opens a transaction where the
// data source has them and commits it at its end; units created while it
// lives join it. Retry runs the failing statement again inside the unit;
// Ignore at any depth fails the whole unit: nothing more runs in it, the
// transaction is rolled back, and every level reports the failure to its
// caller, which then skips its own follow-up. Abort ends the program with
// nothing committed.
//
// Where the data source has no transactions, or the setting "CatalogChange"
// "Transactions" is 0, a re-keying inserts the new row before it deletes the
// old one whenever the key really changes, so that a failure loses no row.
// A key whose names change in letter case alone does not really change: a
// data source whose "=" ignores case takes the new row for the old one, so
// the old row goes first there too (RekeyCascade::KeyChanges tells).
//
// A data source that ends the transaction by itself undoes what the
// transaction held, which scope names for the error dialog; a unit that
// joins another holds what that one holds. The data layer looks for such an
// end after every failed statement, so that nothing runs after it. Where an
// end still goes unnoticed until the commit or the rollback, the statements
// after it have stood one by one: the unit fails, says so through the
// standard handler, and EndedUnseen() tells the caller. That is said
// however the unit ends: by Commit, or by going out of scope without it.
class CatalogChange {
public:
    explicit CatalogChange(Database &db, RuntimeError::Scope scope = RuntimeError::Scope::WholeChange);
    ~CatalogChange();
    CatalogChange(const CatalogChange &) = delete;
    CatalogChange &operator=(const CatalogChange &) = delete;

    bool IsOuter() const { return static_cast<bool>(owned_); }
    bool Transactional() const { return state_->transactional; }
    bool Failed() const { return state_->failed; }
    // Whether the data source had ended the transaction at a point that
    // went unnoticed, so that what ran after it may stand though the unit
    // failed.
    bool EndedUnseen() const { return state_->endedUnseen; }

    // Whether a re-keying must write the new row before removing the old.
    bool InsertFirst(bool keyChanges) const { return keyChanges && !Transactional(); }

    // Runs one step with the standard handler. After a failure anywhere in
    // the unit nothing runs any more; false means the unit has failed.
    template <typename Step>
    bool Run(const QString &routine, const LazyText &additional, Step &&step)
    {
        if (Failed())
            return false;
        state_->routine = routine;
        if (StandardHandler::RunStep(routine, additional, [&] { Noting(step); }))
            return true;
        Fail();
        return false;
    }

    // Marks the whole unit failed, e.g. when a nested change reported failure.
    void Fail() { state_->failed = true; }

    // Ends this level: the outer unit commits, or rolls back after a failure;
    // a nested unit leaves that to the outer one. True when the change stands.
    bool Commit(const QString &routine);

    // The setting that lets a data source count as one without transactions.
    static bool TransactionsEnabled();
    // Whether a change opened now on db would open a transaction of its own:
    // none is open there, no change is under way on it, and the data source
    // has them.
    static bool WouldOpenTransaction(Database &db);

private:
    struct State {
        Database *db = nullptr;
        RuntimeError::Scope scope = RuntimeError::Scope::WholeChange;
        bool transactional = false;
        bool ownsTransaction = false;
        bool failed = false;
        bool ended = false;
        bool endedUnseen = false;
        // The routine of the last step, which an end found as the unit goes
        // out of scope is reported under.
        QString routine;
    };

    // The outer units now open, one per database at most that has not
    // ended: the program runs on one thread, so a plain list is the whole
    // registry.
    static QList<State *> &OpenUnits();

    // Runs a step of the unit; a failure with which the data source ended
    // the transaction is told what the transaction held.
    template <typename Step>
    void Noting(Step &step)
    {
        try {
            step();
        } catch (RuntimeError &error) {
            Note(error);
            throw;
        }
    }
    void Note(RuntimeError &error);
    // Ends the unit by rolling back its own transaction. A failed rollback
    // asks nothing, except where it finds the transaction ended unnoticed:
    // that is reported under routine, unless it is empty.
    void Undo(const QString &routine = QString());

    std::unique_ptr<State> owned_;
    State *state_ = nullptr;
};
