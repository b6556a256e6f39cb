/*
 * Gathers values one by one and writes them as INSERT statements of many rows. Add and AddNull
 * fill the next marker in column order, and a full set is flushed when one more value arrives.
 * Flush gets a prepared statement for the number of rows from BatchOf, binds what has moved and
 * runs it. The caller must flush after the last row, since the destructor writes nothing.
 */
#include "PlainInserts.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

// The rows are as many as fit the marker limit, but at least one: a limit of 100 and 7 columns
// would give 14 rows and 98 markers. columns must not be empty, as its size is the divisor.
// markers_ keeps its size from here on, so the bound lengths stay where they are.
PlainInserts::PlainInserts(PlainConnection &connection, std::string table, std::vector<std::string> columns)
    : connection_(connection), table_(std::move(table)), columns_(std::move(columns)),
      rowsPerStatement_(std::max<int>(1, MostMarkers / static_cast<int>(columns_.size()))),
      markers_(static_cast<size_t>(rowsPerStatement_) * columns_.size())
{
    for (Marker &marker : markers_)
        marker.buffer.resize(64);
}

PlainInserts::~PlainInserts() = default;

PlainInserts::Marker &PlainInserts::NextMarker()
{
    if (waiting_ == markers_.size())
        Flush();
    return markers_[waiting_++];
}

void PlainInserts::Add(std::string_view text)
{
    Marker &marker = NextMarker();
    // Room at least doubles, so growth is rare: from 64 bytes, a text of 100 gets 128 and one of
    // 200 gets 201.
    if (text.size() + 1 > marker.buffer.size())
        marker.buffer.resize(std::max(text.size() + 1, 2 * marker.buffer.size()));
    std::memcpy(marker.buffer.data(), text.data(), text.size());
    marker.buffer[text.size()] = '\0';
    marker.length = static_cast<SQLLEN>(text.size());
}

void PlainInserts::AddNull() { NextMarker().length = SQL_NULL_DATA; }

PlainInserts::Batch &PlainInserts::BatchOf(int rows)
{
    // The full-size statement is kept for reuse, while rest_ holds just the latest smaller size
    // and is prepared anew when the row count differs.
    std::unique_ptr<Batch> &batch = rows == rowsPerStatement_ ? full_ : rest_;
    if (batch && batch->rows == rows)
        return *batch;
    batch = std::make_unique<Batch>(connection_);
    batch->rows = rows;
    std::string sql = "INSERT INTO " + table_ + " (";
    std::string row = "(";
    for (size_t i = 0; i < columns_.size(); ++i) {
        sql += (i ? ", " : "") + columns_[i];
        row += i ? ",?" : "?";
    }
    sql += ") VALUES ";
    row += ')';
    for (int i = 0; i < rows; ++i)
        sql += (i ? "," : "") + row;
    batch->statement.Prepare(sql);
    batch->boundTo.assign(static_cast<size_t>(rows) * columns_.size(), nullptr);
    batch->boundRoom.assign(batch->boundTo.size(), 0);
    return *batch;
}

void PlainInserts::Flush()
{
    if (waiting_ == 0)
        return;
    // Values are matched to columns by position alone, so a partial row is refused before anything
    // is sent.
    if (waiting_ % columns_.size() != 0)
        throw std::logic_error("a row of " + table_ + " is not complete");
    const int rows = static_cast<int>(waiting_ / columns_.size());
    Batch &batch = BatchOf(rows);
    // A marker is bound again only when its buffer had to grow.
    for (size_t i = 0; i < waiting_; ++i) {
        Marker &marker = markers_[i];
        const SQLLEN room = static_cast<SQLLEN>(marker.buffer.size());
        // Each batch remembers its own bindings because both bind the same markers, and a buffer
        // may have grown while the other batch was in use.
        if (batch.boundTo[i] != marker.buffer.data() || batch.boundRoom[i] != room) {
            batch.statement.BindText(static_cast<SQLUSMALLINT>(i + 1), marker.buffer.data(), room, &marker.length);
            batch.boundTo[i] = marker.buffer.data();
            batch.boundRoom[i] = room;
        }
    }
    batch.statement.Execute();
    written_ += rows;
    // Reset only after the statement has run; if it throws, the values still count as waiting.
    waiting_ = 0;
}
