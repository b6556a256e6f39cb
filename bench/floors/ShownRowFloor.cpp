/*
 * Builds a SELECT that takes the key's column names as they stand and its values through markers,
 * runs it and copies the first row found into a map.
 */
#include "ShownRowFloor.h"

#include "PlainRows.h"
#include "PlainStatement.h"

namespace ShownRowFloor {

std::map<std::string, std::string> ReadRow(PlainConnection &connection, const std::string &table, const Key &key)
{
    std::string sql = "SELECT * FROM " + table;
    for (size_t i = 0; i < key.size(); ++i)
        sql += (i == 0 ? " WHERE " : " AND ") + key[i].first + " = ?";
    PlainStatement statement(connection);
    statement.Prepare(sql);
    // Sized before the loop, since each element's address is bound and read at Execute.
    std::vector<SQLLEN> lengths(key.size());
    for (size_t i = 0; i < key.size(); ++i) {
        lengths[i] = static_cast<SQLLEN>(key[i].second.size());
        statement.BindText(static_cast<SQLUSMALLINT>(i + 1), key[i].second.c_str(),
                           static_cast<SQLLEN>(key[i].second.size() + 1), &lengths[i]);
    }
    statement.Execute();
    PlainRows rows(statement);
    std::map<std::string, std::string> row;
    // No row leaves the map empty, while a found row has an entry for each column, even a Null
    // one.
    if (!rows.Next())
        return row;
    for (int column = 0; column < rows.Columns(); ++column)
        row[rows.Name(column)] = rows.IsNull(column) ? std::string() : std::string(rows.Text(column));
    return row;
}

}
