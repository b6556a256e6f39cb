/*
 * Calls the static Register of five pane classes in turn, so a further pane class needs its own
 * call added here.
 */
#include "editors/databases/DatabaseEditors.h"

#include "editors/databases/frmDatabase.h"
#include "editors/databases/frmDatabases.h"
#include "editors/databases/frmTable.h"
#include "editors/databases/frmTableData.h"
#include "editors/databases/frmTables.h"

void RegisterDatabaseEditors()
{
    frmDatabase::Register();
    frmDatabases::Register();
    frmTable::Register();
    frmTableData::Register();
    frmTables::Register();
}
