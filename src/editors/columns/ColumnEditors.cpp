#include "editors/columns/ColumnEditors.h"

#include "editors/columns/frmColumnReorder.h"
#include "editors/columns/frmSpecialCols.h"

void RegisterColumnEditors()
{
    frmSpecialCols::Register();
    frmColumnReorder::Register();
}
