/*
 * Reads a file's field names in the order of their numbers, then either fills a list widget or
 * writes a new order back. Both paths run the same query, so a row of the filled list is also the
 * place MoveFieldUp takes.
 */
#include "ReorderFloor.h"

#include "PlainConnection.h"
#include "PlainFieldNumbers.h"
#include "PlainRows.h"
#include "PlainStatement.h"

#include <QListWidget>
#include <QStringList>

#include <utility>
#include <vector>

namespace ReorderFloor {

namespace {

const char NamesInOrder[] = "SELECT FIELD_NAME FROM KX_FIELD WHERE FILE_NAME = ? ORDER BY FIELD_NUMBER";

}

int ListFieldNames(PlainConnection &connection, const std::string &file, QListWidget &list)
{
    // Bound by address, so it has to live until Execute has run.
    SQLLEN fileLength = static_cast<SQLLEN>(file.size());
    PlainStatement select(connection);
    select.Prepare(NamesInOrder);
    select.BindText(1, file.c_str(), static_cast<SQLLEN>(file.size() + 1), &fileLength);
    select.Execute();
    PlainRows rows(select);
    QStringList names;
    while (rows.Next()) {
        const std::string_view name = rows.Text(0);
        names << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    list.addItems(names);
    return static_cast<int>(names.size());
}

int MoveFieldUp(PlainConnection &connection, const std::string &file, int place)
{
    SQLLEN fileLength = static_cast<SQLLEN>(file.size());
    std::vector<std::string> names;
    {
        // This block ends the select and frees its handle before the updates start on the same
        // connection.
        PlainStatement select(connection);
        select.Prepare(NamesInOrder);
        select.BindText(1, file.c_str(), static_cast<SQLLEN>(file.size() + 1), &fileLength);
        select.Execute();
        PlainRows rows(select);
        while (rows.Next())
            names.emplace_back(rows.Text(0));
    }
    // Place 0 or one outside the list moves nothing, yet the fields are still numbered afresh.
    if (place > 0 && place < static_cast<int>(names.size()))
        std::swap(names[static_cast<size_t>(place)], names[static_cast<size_t>(place - 1)]);

    // The name at i gets i + 1: A, B, C with place 2 becomes A, C, B, numbered 1, 2, 3, which also
    // closes gaps in the old numbers.
    std::vector<long long> numbers(names.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = static_cast<long long>(i + 1);
    PlainFieldNumbers::Write(connection, "UPDATE KX_FIELD SET FIELD_NUMBER = ? WHERE FILE_NAME = ? AND FIELD_NAME = ?",
                             file, names, numbers);
    return static_cast<int>(names.size());
}

}
