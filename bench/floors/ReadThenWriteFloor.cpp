#include "ReadThenWriteFloor.h"

#include "PlainConnection.h"
#include "PlainRows.h"
#include "PlainStatement.h"

namespace ReadThenWriteFloor {

long Run(PlainConnection &connection, const std::vector<std::string> &queries,
         const std::vector<std::string> &statements)
{
    long read = 0;
    // Read before the transaction and sent as text: the stand-in's driver
    // hands a query's rows over as they are fetched only outside a
    // transaction and for a statement without markers.
    for (const std::string &query : queries) {
        PlainStatement rows(connection);
        rows.ExecuteDirect(query);
        PlainRows each(rows);
        while (each.Next())
            ++read;
    }
    connection.Begin();
    for (const std::string &statement : statements)
        connection.Execute(statement);
    connection.Commit();
    return read;
}

std::string Literal(const std::string &text)
{
    std::string literal = "'";
    for (const char c : text)
        literal += c == '\'' ? std::string("''") : std::string(1, c);
    return literal + "'";
}

}
