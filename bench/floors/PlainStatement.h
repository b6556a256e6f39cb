#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>

class PlainConnection;

// One statement handle: prepared once and run many times, or sent as text.
class PlainStatement {
public:
    explicit PlainStatement(PlainConnection &connection);
    ~PlainStatement();
    PlainStatement(const PlainStatement &) = delete;
    PlainStatement &operator=(const PlainStatement &) = delete;

    void Prepare(const std::string &sql);
    // Runs what was prepared with the values bound at the moment. A write
    // runs again as it stands, never closed in between: the driver would
    // parse a closed statement afresh. A query runs once.
    void Execute();
    void ExecuteDirect(const std::string &sql);
    // Binds marker (from 1) to a text the caller keeps, with its length
    // in *length.
    void BindText(SQLUSMALLINT marker, const char *text, SQLLEN room, SQLLEN *length);

    SQLHSTMT Handle() const { return statement_; }

private:
    SQLHSTMT statement_ = SQL_NULL_HSTMT;
};
