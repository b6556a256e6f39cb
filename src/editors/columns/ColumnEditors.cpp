/*
 * Registers the four column panes with the routing by calling each class's own Register function
 * in turn.
 */
#include "editors/columns/ColumnEditors.h"

#include "editors/columns/frmColumn.h"
#include "editors/columns/frmColumnReorder.h"
#include "editors/columns/frmColumns.h"
#include "editors/columns/frmSpecialCols.h"

void RegisterColumnEditors()
{
    frmColumn::Register();
    frmColumns::Register();
    frmSpecialCols::Register();
    frmColumnReorder::Register();
}
