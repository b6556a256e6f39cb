#pragma once

#include <sql.h>
#include <sqlext.h>

// What a plain program does with the return code of an ODBC call: a
// failure, judged by the code alone (the driver manager may report one with
// a warning's state), ends the floor with the driver's own messages.
namespace PlainCall {

void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char *call);

}
