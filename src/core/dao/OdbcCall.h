#pragma once

#include "core/dao/DaoError.h"

#include <QString>
#include <utility>
#include <sql.h>
#include <sqlext.h>

// Helpers for the one layer that calls the ODBC API.
namespace OdbcCall {

inline bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Every diagnostic record of a handle, as engine errors: the driver's native
// number and its message with the number behind it, "(#n)".
DaoErrors Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// Raises the run-time error of a failed ODBC call (3146) with the handle's
// diagnostics, and leaves them in the engine's error collection.
[[noreturn]] void Fail(SQLSMALLINT handleType, SQLHANDLE handle);

// Judges a return code: anything but success raises through Fail.
void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);

// Runs a clean-up call on leaving a scope, by return or by a raised error.
// Any call on a handle clears its diagnostics, so a clean-up of the handle
// goes here, to run after Check has read them.
template <typename CleanUp>
class OnLeaving {
public:
    explicit OnLeaving(CleanUp cleanUp) : cleanUp_(std::move(cleanUp)) {}
    ~OnLeaving() { cleanUp_(); }
    OnLeaving(const OnLeaving &) = delete;
    OnLeaving &operator=(const OnLeaving &) = delete;

private:
    CleanUp cleanUp_;
};

// Text to and from the driver, byte for byte (see DriverText); a length of
// -1 reads up to the first NUL, for the driver manager's fixed buffers.
QByteArray ToDriver(const QString &text);
QString FromDriver(const char *text, qsizetype length = -1);

}
