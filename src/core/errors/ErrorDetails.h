#pragma once

#include "core/dao/RuntimeError.h"

#include <QString>

// What the error dialog shows for one trapped error, worked out without any
// widget: the standard form, or the ODBC form for a failed ODBC call, with
// the passwords of the additional text hidden.
class ErrorDetails {
public:
    ErrorDetails(const QString &routine, const QString &additional, const RuntimeError &error);

    // A failure the driver reports as a lack of privileges is not shown as an
    // error: the user gets PrivilegesMessage() and the failure counts as
    // Ignore. Only the errors of this very failure are looked at.
    static bool IsPrivilegesFailure(const RuntimeError &error);
    static QString PrivilegesMessage();
    // Follows the description of an error with which the data source ended
    // the transaction by itself: what of the change that undid, and, for an
    // end found only as the transaction was to end, what may stand.
    static QString TransactionEndedMessage(
        RuntimeError::TransactionEnd end = RuntimeError::TransactionEnd::Here,
        RuntimeError::Scope scope = RuntimeError::Scope::WholeChange);

    bool IsODBC() const { return odbc_; }
    const QString &Caption() const { return caption_; }
    // The error number, or "ODBC Error".
    const QString &ErrorNumber() const { return errorNumber_; }
    // The error's description, or the ODBC error listing; for an error that
    // ended the transaction, followed by TransactionEndedMessage().
    const QString &Description() const { return description_; }
    // The additional text as given, or laid out for reading in the ODBC form.
    const QString &Additional() const { return additional_; }
    const QString &TrappedIn() const { return trappedIn_; }

private:
    bool odbc_;
    QString caption_;
    QString errorNumber_;
    QString description_;
    QString additional_;
    QString trappedIn_;
};
