#include "core/CatalogChange.h"

#include "core/Settings.h"

#include <QList>
#include <exception>

QList<CatalogChange::State *> &CatalogChange::OpenUnits()
{
    static QList<State *> units;
    return units;
}

bool CatalogChange::TransactionsEnabled()
{
    return Settings::GetInt(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), 1) != 0;
}

bool CatalogChange::WouldOpenTransaction(Database &db)
{
    for (const State *open : OpenUnits())
        if (open->db == &db && !open->ended)
            return false;
    return !db.InTransaction() && TransactionsEnabled() && db.SupportsTransactions();
}

CatalogChange::CatalogChange(Database &db, RuntimeError::Scope scope)
{
    for (State *open : OpenUnits()) {
        // A unit that has ended is no longer joined: a change begun after
        // it, while it is still in scope, is a change of its own.
        if (open->db == &db && !open->ended) {
            state_ = open;
            return;
        }
    }
    owned_ = std::make_unique<State>();
    state_ = owned_.get();
    state_->db = &db;
    state_->scope = scope;
    if (db.InTransaction()) {
        // Someone else's transaction: the change runs inside it and leaves
        // its end to its owner.
        state_->transactional = true;
    } else if (TransactionsEnabled() && db.SupportsTransactions()) {
        try {
            db.BeginTrans();
            state_->transactional = true;
            state_->ownsTransaction = true;
        } catch (const std::exception &) {
            // A data source that refuses to open one is treated as one
            // without transactions; its statements still report their own
            // failures.
        }
    }
    OpenUnits().append(state_);
}

CatalogChange::~CatalogChange()
{
    if (!owned_)
        return;
    // A caller that leaves a failed change without Commit still has the end
    // of its transaction told; not while an exception unwinds the stack,
    // when nobody is there to ask.
    if (!state_->ended)
        Undo(std::uncaught_exceptions() > 0 ? QString() : state_->routine);
    OpenUnits().removeAll(state_);
}

void CatalogChange::Note(RuntimeError &error)
{
    if (error.EndedTransaction() == RuntimeError::TransactionEnd::No)
        return;
    error.SetTransactionScope(state_->scope);
    if (error.EndedTransaction() == RuntimeError::TransactionEnd::Unseen)
        state_->endedUnseen = true;
}

void CatalogChange::Undo(const QString &routine)
{
    state_->ended = true;
    if (!state_->ownsTransaction)
        return;
    try {
        state_->db->Rollback();
    } catch (RuntimeError &error) {
        // The change has failed already; only an end of the transaction
        // that nobody saw tells the user something new: what ran after it
        // stands.
        if (error.EndedTransaction() != RuntimeError::TransactionEnd::Unseen)
            return;
        Note(error);
        if (!routine.isEmpty())
            StandardHandler::AskRetry(routine, QStringLiteral("None"), error);
    } catch (const std::exception &) {
        // Closing the connection rolls back whatever is left open.
    }
}

bool CatalogChange::Commit(const QString &routine)
{
    if (!owned_ || state_->ended)
        return !state_->failed;
    if (state_->failed) {
        Undo(routine);
        return false;
    }
    if (state_->ownsTransaction) {
        Database &db = *state_->db;
        const auto commit = [&] { db.CommitTrans(); };
        if (!StandardHandler::RunStep(routine, [&] { Noting(commit); })) {
            state_->failed = true;
            Undo(routine);
            return false;
        }
    }
    state_->ended = true;
    return true;
}
