/*
 * Reads a query's result through buffers bound to its columns. The constructor asks the driver for
 * each column's name, type and size and binds it; SQLFetch then fills the buffers and lengths in
 * place, and Next reads a cut value again in pieces. The statement has to outlive the object,
 * which keeps only its handle.
 */
#include "PlainRows.h"

#include "PlainCall.h"
#include "PlainStatement.h"

#include <algorithm>

namespace {

bool IsNumberType(SQLSMALLINT type)
{
    switch (type) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return true;
    default: return false;
    }
}

}

PlainRows::PlainRows(PlainStatement &statement) : statement_(statement.Handle())
{
    SQLSMALLINT count = 0;
    PlainCall::Check(SQLNumResultCols(statement_, &count), SQL_HANDLE_STMT, statement_, "SQLNumResultCols");
    // Sized once before binding: the driver keeps the addresses of each column's buffer and
    // length, so columns_ must not grow later.
    columns_.resize(static_cast<size_t>(count));
    for (SQLUSMALLINT number = 1; number <= count; ++number) {
        Column &column = columns_[number - 1];
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        PlainCall::Check(SQLDescribeCol(statement_, number, name, sizeof name, &nameLength, &type, &size, &digits,
                                        &nullable),
                         SQL_HANDLE_STMT, statement_, "SQLDescribeCol");
        column.name = reinterpret_cast<const char *>(name);
        column.number = IsNumberType(type);
        // A number's text needs no more than a few dozen bytes.
        const SQLULEN width = column.number ? 40 : std::clamp<SQLULEN>(size, 1, 65536);
        // One byte more for the terminating zero. A text size of 0 gives width 1 and a two-byte
        // buffer, so "abc" with length 3 goes through ReadLonger.
        column.buffer.resize(width + 1);
        PlainCall::Check(SQLBindCol(statement_, number, SQL_C_CHAR, column.buffer.data(),
                                    static_cast<SQLLEN>(column.buffer.size()), &column.length),
                         SQL_HANDLE_STMT, statement_, "SQLBindCol");
    }
}

bool PlainRows::Next()
{
    const SQLRETURN rc = SQLFetch(statement_);
    if (rc == SQL_NO_DATA)
        return false;
    PlainCall::Check(rc, SQL_HANDLE_STMT, statement_, "SQLFetch");
    for (size_t i = 0; i < columns_.size(); ++i) {
        Column &column = columns_[i];
        // The length is that of the value before cutting: a buffer of 41 bytes holds 40
        // characters, so 41 or more means a cut value.
        column.isLonger = rc == SQL_SUCCESS_WITH_INFO && column.length != SQL_NULL_DATA &&
                          (column.length == SQL_NO_TOTAL ||
                           column.length >= static_cast<SQLLEN>(column.buffer.size()));
        if (column.isLonger)
            ReadLonger(static_cast<SQLUSMALLINT>(i + 1), column);
    }
    return true;
}

void PlainRows::ReadLonger(SQLUSMALLINT number, Column &column)
{
    column.longer.clear();
    char piece[4096];
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN rc = SQLGetData(statement_, number, SQL_C_CHAR, piece, sizeof piece, &length);
        if (rc == SQL_NO_DATA)
            break;
        PlainCall::Check(rc, SQL_HANDLE_STMT, statement_, "SQLGetData");
        const bool whole = length != SQL_NO_TOTAL && length < static_cast<SQLLEN>(sizeof piece);
        // A cut piece carries 4095 bytes and a terminating zero. A value of 5000 bytes comes as
        // 4095, then 905, which is below 4096 and ends the loop.
        column.longer.append(piece, whole ? static_cast<size_t>(length) : sizeof piece - 1);
        if (whole)
            break;
    }
}

// The view points into the column's own storage, so it lasts only until the next call of Next. A
// Null gives an empty view; IsNull tells it from an empty text.
std::string_view PlainRows::Text(int column) const
{
    const Column &c = columns_[static_cast<size_t>(column)];
    if (c.length == SQL_NULL_DATA)
        return {};
    if (c.isLonger)
        return c.longer;
    return {c.buffer.data(), static_cast<size_t>(c.length)};
}
