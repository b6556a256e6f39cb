#include "OffsetsFloor.h"

#include "PlainCall.h"
#include "PlainConnection.h"
#include "PlainRows.h"
#include "PlainStatement.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace OffsetsFloor {

int RecalculateOffsets(PlainConnection &connection, const std::string &file)
{
    SQLLEN fileLength = static_cast<SQLLEN>(file.size());
    const SQLLEN fileRoom = static_cast<SQLLEN>(file.size() + 1);
    // The fields are read whole before any moves: the offsets they are
    // ordered by change under the UPDATEs.
    std::vector<std::string> names;
    std::vector<long long> offsets;
    {
        PlainStatement select(connection);
        select.Prepare("SELECT FIELD_NAME, LENGTH FROM KX_FIELD WHERE FILE_NAME = ? ORDER BY OFFSET");
        select.BindText(1, file.c_str(), fileRoom, &fileLength);
        select.Execute();
        PlainRows rows(select);
        long long offset = 0;
        while (rows.Next()) {
            names.emplace_back(rows.Text(0));
            offsets.push_back(offset);
            offset += std::strtoll(std::string(rows.Text(1)).c_str(), nullptr, 10);
        }
    }
    connection.Begin();
    PlainStatement update(connection);
    update.Prepare("UPDATE KX_FIELD SET OFFSET = ? WHERE FILE_NAME = ? AND FIELD_NAME = ?");
    SQLBIGINT offset = 0;
    SQLLEN offsetLength = 0;
    PlainCall::Check(SQLBindParameter(update.Handle(), 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &offset,
                                      0, &offsetLength),
                     SQL_HANDLE_STMT, update.Handle(), "SQLBindParameter");
    update.BindText(2, file.c_str(), fileRoom, &fileLength);
    // One buffer, bound once, holds each name in turn: all are known.
    size_t longest = 0;
    for (const std::string &name : names)
        longest = std::max(longest, name.size());
    std::vector<char> name(longest + 1);
    SQLLEN nameLength = 0;
    update.BindText(3, name.data(), static_cast<SQLLEN>(name.size()), &nameLength);
    for (size_t i = 0; i < names.size(); ++i) {
        std::memcpy(name.data(), names[i].data(), names[i].size());
        nameLength = static_cast<SQLLEN>(names[i].size());
        offset = offsets[i];
        update.Execute();
    }
    connection.Commit();
    return static_cast<int>(names.size());
}

}
