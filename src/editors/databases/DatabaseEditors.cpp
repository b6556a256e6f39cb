#include "editors/databases/DatabaseEditors.h"

#include "editors/databases/frmDatabase.h"
#include "editors/databases/frmTable.h"

void RegisterDatabaseEditors()
{
    frmDatabase::Register();
    frmTable::Register();
}
