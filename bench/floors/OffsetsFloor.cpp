/*
 * Lays a file's fields end to end by giving each the sum of the lengths before it. The new offsets
 * are worked out in memory first, then handed to PlainFieldNumbers::Write, which updates the rows
 * in one transaction.
 */
#include "OffsetsFloor.h"

#include "PlainConnection.h"
#include "PlainFieldNumbers.h"
#include "PlainRows.h"
#include "PlainStatement.h"

#include <cstdlib>
#include <vector>

namespace OffsetsFloor {

int RecalculateOffsets(PlainConnection &connection, const std::string &file)
{
    SQLLEN fileLength = static_cast<SQLLEN>(file.size());
    // The fields are read whole before any moves: the offsets they are
    // ordered by change under the UPDATEs.
    std::vector<std::string> names;
    std::vector<long long> offsets;
    {
        // The block ends the query's statement before the updates begin.
        PlainStatement select(connection);
        select.Prepare("SELECT FIELD_NAME, LENGTH FROM KX_FIELD WHERE FILE_NAME = ? ORDER BY OFFSET");
        select.BindText(1, file.c_str(), static_cast<SQLLEN>(file.size() + 1), &fileLength);
        select.Execute();
        PlainRows rows(select);
        long long offset = 0;
        while (rows.Next()) {
            names.emplace_back(rows.Text(0));
            // The offset is stored before this field's length is added: lengths 4, 10 and 2 give
            // offsets 0, 4 and 14.
            offsets.push_back(offset);
            offset += std::strtoll(std::string(rows.Text(1)).c_str(), nullptr, 10);
        }
    }
    PlainFieldNumbers::Write(connection, "UPDATE KX_FIELD SET OFFSET = ? WHERE FILE_NAME = ? AND FIELD_NAME = ?", file,
                             names, offsets);
    return static_cast<int>(names.size());
}

}
