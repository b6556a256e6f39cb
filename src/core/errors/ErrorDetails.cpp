/*
 * Turns a trapped error into the strings a dialog shows, all worked out in the constructor and
 * only read afterwards. The ODBC form lists the driver's errors through FetchODBCErrors and lays
 * out the statement; the other form takes number and description from the error itself. In both,
 * the values to hide are first collected from the raw additional text and then masked in the
 * error's messages as well.
 */
#include "core/errors/ErrorDetails.h"

#include "core/AppInfo.h"
#include "core/FormatSQL.h"
#include "core/errors/FetchODBCErrors.h"
#include "core/errors/PasswordMask.h"

ErrorDetails::ErrorDetails(const QString &routine, const QString &additional, const RuntimeError &error)
    : odbc_(error.Number() == DaoErrorNumber::OdbcCallFailed), trappedIn_(routine)
{
    // The driver's messages may echo a value of the failing statement.
    const QStringList secrets = PasswordLiterals(additional);
    // Comes after the collecting above, which needs the raw text: once masked, the text no longer
    // shows the values to look for.
    const QString shown = MaskPasswords(additional);
    if (odbc_) {
        caption_ = AppInfo::Title() + QStringLiteral(" - Unexpected ODBC Error");
        errorNumber_ = QStringLiteral("ODBC Error");
        description_ = MaskPasswords(FetchODBCErrors(error.Errors()), secrets);
        // The listing already ends with a line break, so one more makes the blank line for which
        // the standard form below has to write two.
        if (error.EndedTransaction() != RuntimeError::TransactionEnd::No)
            description_ += QStringLiteral("\r\n") +
                            TransactionEndedMessage(error.EndedTransaction(), error.TransactionScope()) +
                            QStringLiteral("\r\n");
        // The layout is made from the masked text, and its result is masked again with the values
        // collected from the raw one.
        additional_ = MaskPasswords(modDatabase::FormatSQL(shown), secrets);
    } else {
        caption_ = AppInfo::Title() + QStringLiteral(" - Unexpected Error");
        errorNumber_ = QString::number(error.Number());
        description_ = MaskPasswords(error.Description(), secrets);
        if (error.EndedTransaction() != RuntimeError::TransactionEnd::No)
            description_ += QStringLiteral("\r\n\r\n") +
                            TransactionEndedMessage(error.EndedTransaction(), error.TransactionScope());
        additional_ = shown;
    }
    trappedIn_ = MaskPasswords(routine);
}

bool ErrorDetails::IsPrivilegesFailure(const RuntimeError &error)
{
    // Only the first error counts, and "Privileges" with a capital does not match. The empty check
    // has to come first, as first() needs an element.
    return !error.Errors().isEmpty() &&
           error.Errors().first().Description.contains(QStringLiteral("privileges"), Qt::CaseSensitive);
}

QString ErrorDetails::PrivilegesMessage()
{
    return QStringLiteral("The current user has insufficient privileges to complete this action.");
}

QString ErrorDetails::TransactionEndedMessage(RuntimeError::TransactionEnd end, RuntimeError::Scope scope)
{
    // End and scope pick one of four texts. Unseen gets the cautious wording; any other end, the
    // default Here included, falls through to the wording that all was undone. An end of No is not
    // told apart here, so callers test for it first, as the constructor does.
    const bool deletion = scope == RuntimeError::Scope::SourceDeletion;
    if (end == RuntimeError::TransactionEnd::Unseen) {
        // Nobody can tell which statements the end came after: those after
        // it were written each on its own, outside any transaction.
        return deletion ? QStringLiteral("The data source ended the transaction by itself before the deletion in "
                                         "the source was done: it undid what was deleted before that point, and the "
                                         "deletes after it may have been run one by one. The copy in the target "
                                         "stands.")
                        : QStringLiteral("The data source ended the transaction by itself before the change was "
                                         "done: it undid what was written before that point, and the statements "
                                         "after it may have been written one by one.");
    }
    // A Move's copy in the target has been committed before its source's
    // deletes run as a change of their own.
    return deletion ? QStringLiteral("The data source ended the transaction by itself and undid the deletion in "
                                     "the source: nothing was deleted there, and the copy in the target stands.")
                    : QStringLiteral("The data source ended the transaction by itself and undid the whole change: "
                                     "nothing of it was written.");
}
