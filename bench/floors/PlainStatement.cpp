/*
 * Owns one ODBC statement handle from constructor to destructor and runs SQL through it. Bound
 * texts are read at Execute, not at BindText, so the caller's buffers and lengths must still be in
 * place then.
 */
#include "PlainStatement.h"

#include "PlainCall.h"
#include "PlainConnection.h"

PlainStatement::PlainStatement(PlainConnection &connection)
{
    // A failed allocation leaves no statement handle to ask, so the error is looked up on the
    // connection.
    PlainCall::Check(SQLAllocHandle(SQL_HANDLE_STMT, connection.Handle(), &statement_), SQL_HANDLE_DBC,
                     connection.Handle(), "SQLAllocHandle");
}

PlainStatement::~PlainStatement() { SQLFreeHandle(SQL_HANDLE_STMT, statement_); }

void PlainStatement::Prepare(const std::string &sql)
{
    PlainCall::Check(SQLPrepare(statement_, reinterpret_cast<SQLCHAR *>(const_cast<char *>(sql.data())),
                                static_cast<SQLINTEGER>(sql.size())),
                     SQL_HANDLE_STMT, statement_, "SQLPrepare");
}

void PlainStatement::Execute()
{
    const SQLRETURN rc = SQLExecute(statement_);
    // An UPDATE or DELETE that touches no row gives SQL_NO_DATA, which is no failure here.
    if (rc != SQL_NO_DATA)
        PlainCall::Check(rc, SQL_HANDLE_STMT, statement_, "SQLExecute");
}

void PlainStatement::ExecuteDirect(const std::string &sql)
{
    const SQLRETURN rc = SQLExecDirect(statement_, reinterpret_cast<SQLCHAR *>(const_cast<char *>(sql.data())),
                                       static_cast<SQLINTEGER>(sql.size()));
    if (rc != SQL_NO_DATA)
        PlainCall::Check(rc, SQL_HANDLE_STMT, statement_, "SQLExecDirect");
}

void PlainStatement::BindText(SQLUSMALLINT marker, const char *text, SQLLEN room, SQLLEN *length)
{
    // room counts the terminating zero: 6 gives a column size of 5. An empty text has room 1 and
    // still declares a size of 1.
    PlainCall::Check(SQLBindParameter(statement_, marker, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                      static_cast<SQLULEN>(room > 1 ? room - 1 : 1), 0,
                                      const_cast<char *>(text), room, length),
                     SQL_HANDLE_STMT, statement_, "SQLBindParameter");
}
