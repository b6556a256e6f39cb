#pragma once

#include "core/dao/DaoError.h"

#include <QString>
#include <exception>

// A run-time error as the error dialog receives it: a number, a description
// and, for a failed data-access operation, the engine's errors of that very
// failure, and the statement that failed when the data layer ran one. Every
// failure in the program is raised as one of these.
class RuntimeError : public std::exception {
public:
    RuntimeError(long number, QString description, DaoErrors daoErrors = {});

    long Number() const { return number_; }
    const QString &Description() const { return description_; }
    const DaoErrors &Errors() const { return daoErrors_; }
    // The SQL whose run raised the error; empty when no statement ran.
    const QString &Statement() const { return statement_; }
    void SetStatement(const QString &sql) { statement_ = sql; }

    // Whether the data source ended, by itself, the transaction the
    // statement ran in, undoing all of it: Here when this very statement
    // made it do so, Before when the statement was not run because the
    // transaction had ended already; then the error is the one that ended
    // it, with its statement. Unseen when the transaction, about to be
    // committed or rolled back, was found gone: the data source had ended
    // it at a point that went unnoticed, undoing what ran before that
    // point, and the statements after it ran one by one, each standing on
    // its own. The error is then the refused commit or rollback.
    enum class TransactionEnd { No, Here, Before, Unseen };
    TransactionEnd EndedTransaction() const { return ended_; }
    void SetEndedTransaction(TransactionEnd end) { ended_ = end; }
    // What the transaction the data source ended held: a whole change, or
    // only the deletion in the source that a Move runs once its copy in the
    // target stands.
    enum class Scope { WholeChange, SourceDeletion };
    Scope TransactionScope() const { return scope_; }
    void SetTransactionScope(Scope scope) { scope_ = scope; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    long number_;
    QString description_;
    DaoErrors daoErrors_;
    QString statement_;
    TransactionEnd ended_ = TransactionEnd::No;
    Scope scope_ = Scope::WholeChange;
    QByteArray utf8_;
};
