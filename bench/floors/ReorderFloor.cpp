#include "ReorderFloor.h"

#include "PlainCall.h"
#include "PlainConnection.h"
#include "PlainRows.h"
#include "PlainStatement.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace ReorderFloor {

int MoveFieldUp(PlainConnection &connection, const std::string &file, int place)
{
    SQLLEN fileLength = static_cast<SQLLEN>(file.size());
    const SQLLEN fileRoom = static_cast<SQLLEN>(file.size() + 1);
    std::vector<std::string> names;
    {
        PlainStatement select(connection);
        select.Prepare("SELECT FIELD_NAME FROM KX_FIELD WHERE FILE_NAME = ? ORDER BY FIELD_NUMBER");
        select.BindText(1, file.c_str(), fileRoom, &fileLength);
        select.Execute();
        PlainRows rows(select);
        while (rows.Next())
            names.emplace_back(rows.Text(0));
    }
    if (place > 0 && place < static_cast<int>(names.size()))
        std::swap(names[static_cast<size_t>(place)], names[static_cast<size_t>(place - 1)]);

    connection.Begin();
    PlainStatement update(connection);
    update.Prepare("UPDATE KX_FIELD SET FIELD_NUMBER = ? WHERE FILE_NAME = ? AND FIELD_NAME = ?");
    SQLBIGINT number = 0;
    SQLLEN numberLength = 0;
    PlainCall::Check(SQLBindParameter(update.Handle(), 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &number,
                                      0, &numberLength),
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
        number = static_cast<SQLBIGINT>(i + 1);
        update.Execute();
    }
    connection.Commit();
    return static_cast<int>(names.size());
}

}
