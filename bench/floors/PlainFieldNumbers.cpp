/*
 * Runs one prepared UPDATE per field inside a transaction, changing only the contents of the bound
 * buffers between runs. The number, the name and the name's length are overwritten in place for
 * each field, while the file stays the same throughout.
 */
#include "PlainFieldNumbers.h"

#include "PlainCall.h"
#include "PlainConnection.h"
#include "PlainStatement.h"

#include <algorithm>
#include <cstring>

namespace PlainFieldNumbers {

void Write(PlainConnection &connection, const std::string &update, const std::string &file,
           const std::vector<std::string> &names, const std::vector<long long> &numbers)
{
    SQLLEN fileLength = static_cast<SQLLEN>(file.size());
    connection.Begin();
    PlainStatement statement(connection);
    statement.Prepare(update);
    SQLBIGINT number = 0;
    SQLLEN numberLength = 0;
    PlainCall::Check(SQLBindParameter(statement.Handle(), 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                      &number, 0, &numberLength),
                     SQL_HANDLE_STMT, statement.Handle(), "SQLBindParameter");
    statement.BindText(2, file.c_str(), static_cast<SQLLEN>(file.size() + 1), &fileLength);
    // One buffer, bound once, holds each name in turn: all are known.
    size_t longest = 0;
    for (const std::string &name : names)
        longest = std::max(longest, name.size());
    // The extra byte keeps the buffer from being empty when there are no names; FIELD names "ID"
    // and "PRICE" give 6 bytes.
    std::vector<char> name(longest + 1);
    SQLLEN nameLength = 0;
    statement.BindText(3, name.data(), static_cast<SQLLEN>(name.size()), &nameLength);
    // numbers must hold at least as many entries as names, since both are read by the same index.
    for (size_t i = 0; i < names.size(); ++i) {
        std::memcpy(name.data(), names[i].data(), names[i].size());
        // The length tells the driver where the name stops, so bytes left from a longer name
        // before it are not read.
        nameLength = static_cast<SQLLEN>(names[i].size());
        number = numbers[i];
        statement.Execute();
    }
    connection.Commit();
}

}
