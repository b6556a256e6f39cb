/*
 * Opens and closes an ODBC connection and groups statements into transactions by switching
 * autocommit. The constructor takes the environment, then the connection handle, then connects;
 * the destructor undoes this in reverse. Begin turns autocommit off, and Commit ends the
 * transaction and turns it on again.
 */
#include "PlainConnection.h"

#include "PlainCall.h"
#include "PlainStatement.h"

PlainConnection::PlainConnection(const std::string &dataSource)
{
    // There is no environment yet to ask for diagnostics, so the null handle is passed to Check.
    PlainCall::Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_), SQL_HANDLE_ENV, SQL_NULL_HANDLE,
                     "SQLAllocHandle");
    // A constructor that throws gets no destructor call, so the handles taken so far are freed
    // here.
    try {
        // ODBC wants the version set before a connection handle is allocated from the environment.
        PlainCall::Check(SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                                       0),
                         SQL_HANDLE_ENV, environment_, "SQLSetEnvAttr");
        PlainCall::Check(SQLAllocHandle(SQL_HANDLE_DBC, environment_, &connection_), SQL_HANDLE_ENV, environment_,
                         "SQLAllocHandle");
        std::string connect = "DSN=" + dataSource + ";";
        SQLCHAR out[1024];
        SQLSMALLINT outLength = 0;
        PlainCall::Check(SQLDriverConnect(connection_, nullptr, reinterpret_cast<SQLCHAR *>(connect.data()),
                                          static_cast<SQLSMALLINT>(connect.size()), out, sizeof out, &outLength,
                                          SQL_DRIVER_NOPROMPT),
                         SQL_HANDLE_DBC, connection_, "SQLDriverConnect");
    } catch (...) {
        if (connection_ != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, connection_);
        SQLFreeHandle(SQL_HANDLE_ENV, environment_);
        throw;
    }
}

PlainConnection::~PlainConnection()
{
    // The order matters: ODBC frees a connection handle only once disconnected, and the
    // environment only once its connections are freed.
    SQLDisconnect(connection_);
    SQLFreeHandle(SQL_HANDLE_DBC, connection_);
    SQLFreeHandle(SQL_HANDLE_ENV, environment_);
}

void PlainConnection::SetAutocommit(SQLULEN on)
{
    // The attribute is an integer, so the value itself travels in the pointer argument and not its
    // address.
    PlainCall::Check(SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(on),
                                       SQL_IS_UINTEGER),
                     SQL_HANDLE_DBC, connection_, "SQLSetConnectAttr");
}

void PlainConnection::Begin() { SetAutocommit(SQL_AUTOCOMMIT_OFF); }

void PlainConnection::Commit()
{
    // A failed commit throws here, before autocommit is switched back on.
    PlainCall::Check(SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_COMMIT), SQL_HANDLE_DBC, connection_, "SQLEndTran");
    SetAutocommit(SQL_AUTOCOMMIT_ON);
}

void PlainConnection::Execute(const std::string &sql)
{
    PlainStatement statement(*this);
    statement.ExecuteDirect(sql);
}
