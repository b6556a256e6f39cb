/*
 * Builds the shared workspace on the first call and returns that same one afterwards.
 */
#include "core/ODBCWorkspace.h"

Workspace &ODBCWorkspace()
{
    static Workspace workspace(QStringLiteral("Tolvaris Administrator"));
    return workspace;
}
