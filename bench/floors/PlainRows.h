#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <string_view>
#include <vector>

class PlainStatement;

// The rows of a query as a plain program reads them: every column bound
// once to a text buffer of the width the driver gives it, then one SQLFetch
// per row. A value longer than its buffer is read whole on its own.
class PlainRows {
public:
    // statement has run its query.
    explicit PlainRows(PlainStatement &statement);

    int Columns() const { return static_cast<int>(columns_.size()); }
    const std::string &Name(int column) const { return columns_[static_cast<size_t>(column)].name; }
    // Whether the column holds numbers rather than text.
    bool HoldsNumbers(int column) const { return columns_[static_cast<size_t>(column)].number; }

    // Moves to the next row; false past the last.
    bool Next();
    bool IsNull(int column) const { return columns_[static_cast<size_t>(column)].length == SQL_NULL_DATA; }
    std::string_view Text(int column) const;

private:
    struct Column {
        std::string name;
        bool number = false;
        std::vector<char> buffer;
        SQLLEN length = 0;
        // The whole of a value its buffer could not hold.
        std::string longer;
        bool isLonger = false;
    };
    void ReadLonger(SQLUSMALLINT number, Column &column);

    SQLHSTMT statement_;
    std::vector<Column> columns_;
};
