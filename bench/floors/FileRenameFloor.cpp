#include "FileRenameFloor.h"

#include "PlainConnection.h"
#include "PlainStatement.h"

namespace FileRenameFloor {

void Rename(PlainConnection &connection, const std::string &oldFile, const std::string &newFile)
{
    SQLLEN newLength = static_cast<SQLLEN>(newFile.size());
    SQLLEN oldLength = static_cast<SQLLEN>(oldFile.size());
    connection.Begin();
    for (const char *table : {"KX_FILE", "KX_TABLE", "KX_FIELD"}) {
        PlainStatement update(connection);
        update.Prepare(std::string("UPDATE ") + table + " SET FILE_NAME = ? WHERE FILE_NAME = ?");
        update.BindText(1, newFile.c_str(), static_cast<SQLLEN>(newFile.size() + 1), &newLength);
        update.BindText(2, oldFile.c_str(), static_cast<SQLLEN>(oldFile.size() + 1), &oldLength);
        update.Execute();
    }
    connection.Commit();
}

}
