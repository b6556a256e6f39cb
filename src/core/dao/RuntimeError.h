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
    // it, with its statement.
    enum class TransactionEnd { No, Here, Before };
    TransactionEnd EndedTransaction() const { return ended_; }
    void SetEndedTransaction(TransactionEnd end) { ended_ = end; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    long number_;
    QString description_;
    DaoErrors daoErrors_;
    QString statement_;
    TransactionEnd ended_ = TransactionEnd::No;
    QByteArray utf8_;
};
