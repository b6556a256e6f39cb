#pragma once

#include "PlainStatement.h"

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PlainConnection;

// The rows of one table written as a plain program writes many: INSERTs
// prepared once that hold as many rows as the driver takes in one
// statement, each marker bound once to a buffer of its own, the rows'
// values copied in. Values are given as text, row by row, column by
// column; the column's type makes a number of a number's text. The caller
// holds the transaction.
class PlainInserts {
public:
    // The most markers per statement. The driver takes up to 32,766, yet
    // its statements of that many run slower per row than ones within 999,
    // the limit its older versions set.
    static constexpr int MostMarkers = 999;

    PlainInserts(PlainConnection &connection, std::string table, std::vector<std::string> columns);
    ~PlainInserts();
    PlainInserts(const PlainInserts &) = delete;
    PlainInserts &operator=(const PlainInserts &) = delete;

    void Add(std::string_view text);
    void AddNull();
    // Writes the rows still waiting.
    void Flush();

    int RowsWritten() const { return written_; }

private:
    struct Marker {
        std::vector<char> buffer;
        SQLLEN length = 0;
    };
    // A prepared INSERT of some rows and where each of its markers is bound.
    struct Batch {
        explicit Batch(PlainConnection &connection) : statement(connection) {}
        PlainStatement statement;
        int rows = 0;
        std::vector<const char *> boundTo;
        std::vector<SQLLEN> boundRoom;
    };
    Batch &BatchOf(int rows);
    Marker &NextMarker();

    PlainConnection &connection_;
    std::string table_;
    std::vector<std::string> columns_;
    int rowsPerStatement_;
    std::vector<Marker> markers_;
    size_t waiting_ = 0;
    int written_ = 0;
    std::unique_ptr<Batch> full_;
    std::unique_ptr<Batch> rest_;
};
