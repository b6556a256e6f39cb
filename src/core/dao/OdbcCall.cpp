#include "core/dao/OdbcCall.h"

#include "core/dao/DBEngine.h"
#include "core/dao/DriverText.h"
#include "core/dao/RuntimeError.h"

namespace OdbcCall {

DaoErrors Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    DaoErrors errors;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[SQL_MAX_MESSAGE_LENGTH + 1] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc =
            SQLGetDiagRec(handleType, handle, record, state, &native, message, sizeof message, &length);
        if (!Succeeded(rc))
            break;
        // Messages are for reading only, so a stray byte may show as U+FFFD here.
        // Joined, not filled into a pattern: the driver's text may echo a
        // name or a password that holds "%1", which a pattern would fill too.
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(message));
        errors.append({static_cast<long>(native),
                       text + QStringLiteral(" (#") + QString::number(native) + QLatin1Char(')'),
                       QString::fromLatin1(reinterpret_cast<const char *>(state))});
    }
    return errors;
}

void Fail(SQLSMALLINT handleType, SQLHANDLE handle)
{
    DaoErrors errors = handle != SQL_NULL_HANDLE ? Diagnostics(handleType, handle) : DaoErrors();
    errors.append({DaoErrorNumber::OdbcCallFailed, QStringLiteral("ODBC--call failed.")});
    DBEngine::SetErrors(errors);
    throw RuntimeError(DaoErrorNumber::OdbcCallFailed, QStringLiteral("ODBC--call failed."), errors);
}

void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle)
{
    if (!Succeeded(rc))
        Fail(handleType, handle);
}

QByteArray ToDriver(const QString &text) { return DriverText::Encode(text); }

QString FromDriver(const char *text, qsizetype length)
{
    return DriverText::Decode(text, length < 0 ? qstrlen(text) : length);
}

}
