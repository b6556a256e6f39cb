/*
 * Turns a failed ODBC return code into an exception whose text names the call and carries each
 * diagnostic record of the handle.
 */
#include "PlainCall.h"

#include <stdexcept>
#include <string>

namespace PlainCall {

void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char *call)
{
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO)
        return;
    std::string text = std::string(call) + " failed";
    // Records are numbered from 1, and the loop ends at the first number without one. A null
    // handle yields none, which leaves just the call's name in the text.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[SQL_MAX_MESSAGE_LENGTH + 1] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN found =
            SQLGetDiagRec(handleType, handle, record, state, &native, message, sizeof message, &length);
        if (found != SQL_SUCCESS && found != SQL_SUCCESS_WITH_INFO)
            break;
        text += std::string(": [") + reinterpret_cast<const char *>(state) + "] " +
                reinterpret_cast<const char *>(message);
    }
    throw std::runtime_error(text);
}

}
