/*
 * Empties the catalog tables of all but the catalog's own rows, with eight DELETEs between one
 * Begin and one Commit on the caller's connection.
 */
#include "ClearFloor.h"

#include "PlainConnection.h"

#include <string>

namespace ClearFloor {

void ClearCatalog(PlainConnection &connection)
{
    // Of the system files, KEY alone goes with the rest.
    const char *const userFiles = " WHERE FILE_NAME NOT IN ('CNTRL', 'COLUMN', 'DB', 'DBPRV', 'DRIVER', 'FIELD', "
                                  "'FILE', 'LOCDT', 'SQLDT', 'TABLE', 'TBLPRV', 'USER')";
    connection.Begin();
    connection.Execute("DELETE FROM KX_COLUMN WHERE DATABASE_NAME <> 'KX'");
    connection.Execute("DELETE FROM KX_DB WHERE DATABASE_NAME <> 'KX'");
    // A row stays only when both halves match, ADMIN on KX: ADMIN's privilege on another database
    // goes, and so does another user's on KX.
    connection.Execute("DELETE FROM KX_DBPRV WHERE USER_NAME <> 'ADMIN' OR DATABASE_NAME <> 'KX'");
    connection.Execute(std::string("DELETE FROM KX_FIELD") + userFiles);
    connection.Execute(std::string("DELETE FROM KX_FILE") + userFiles);
    connection.Execute("DELETE FROM KX_TABLE WHERE DATABASE_NAME <> 'KX'");
    connection.Execute("DELETE FROM KX_TBLPRV");
    connection.Execute("DELETE FROM KX_USER WHERE USER_NAME <> 'ADMIN'");
    connection.Commit();
}

}
