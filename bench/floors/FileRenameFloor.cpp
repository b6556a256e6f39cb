#include "FileRenameFloor.h"

#include "PlainConnection.h"
#include "PlainRows.h"
#include "PlainStatement.h"

namespace FileRenameFloor {

namespace {

void Update(PlainConnection &connection, const std::string &oldFile, const std::string &newFile)
{
    SQLLEN newLength = static_cast<SQLLEN>(newFile.size());
    SQLLEN oldLength = static_cast<SQLLEN>(oldFile.size());
    for (const char *table : {"KX_FILE", "KX_TABLE", "KX_FIELD"}) {
        PlainStatement update(connection);
        update.Prepare(std::string("UPDATE ") + table + " SET FILE_NAME = ? WHERE FILE_NAME = ?");
        update.BindText(1, newFile.c_str(), static_cast<SQLLEN>(newFile.size() + 1), &newLength);
        update.BindText(2, oldFile.c_str(), static_cast<SQLLEN>(oldFile.size() + 1), &oldLength);
        update.Execute();
    }
}

}

void Rename(PlainConnection &connection, const std::string &oldFile, const std::string &newFile)
{
    connection.Begin();
    Update(connection, oldFile, newFile);
    connection.Commit();
}

long RenameAfterReadingFields(PlainConnection &connection, const std::string &oldFile, const std::string &newFile)
{
    long read = 0;
    {
        // Read before the transaction and sent as text: the stand-in's
        // driver hands a query's rows over as they are fetched only outside
        // a transaction and for a statement without markers; otherwise it
        // builds them all first.
        std::string literal;
        for (const char c : oldFile)
            literal += c == '\'' ? std::string("''") : std::string(1, c);
        PlainStatement fields(connection);
        fields.ExecuteDirect("SELECT * FROM KX_FIELD WHERE FILE_NAME = '" + literal + "'");
        PlainRows rows(fields);
        while (rows.Next())
            ++read;
    }
    Rename(connection, oldFile, newFile);
    return read;
}

}
