/*
 * Registers the CSV export pane, then the CSV import pane.
 */
#include "interchange/Interchange.h"

#include "interchange/frmCSVExport.h"
#include "interchange/frmCSVImport.h"

void RegisterInterchangePanes()
{
    frmCSVExport::Register();
    frmCSVImport::Register();
}
