#include "editors/databases/DatabaseEditors.h"

#include "editors/databases/frmDatabase.h"
#include "editors/databases/frmTable.h"
#include "editors/databases/frmTableData.h"

void RegisterDatabaseEditors()
{
    frmDatabase::Register();
    frmTable::Register();
    frmTableData::Register();
}
