#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>

// A connection to a data source as a plain program opens one: an ODBC 3
// environment of its own and the data source's name handed to
// SQLDriverConnect, the driver's settings read from its entry.
class PlainConnection {
public:
    explicit PlainConnection(const std::string &dataSource);
    ~PlainConnection();
    PlainConnection(const PlainConnection &) = delete;
    PlainConnection &operator=(const PlainConnection &) = delete;

    // Everything run between Begin and Commit stands or falls together.
    void Begin();
    void Commit();
    // One statement without a result, sent as text.
    void Execute(const std::string &sql);

    SQLHDBC Handle() const { return connection_; }

private:
    void SetAutocommit(SQLULEN on);

    SQLHENV environment_ = SQL_NULL_HENV;
    SQLHDBC connection_ = SQL_NULL_HDBC;
};
