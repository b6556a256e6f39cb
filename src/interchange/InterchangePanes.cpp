/*
 * Registers the CSV export and import panes, then the file-to-table wizard.
 */
#include "interchange/InterchangePanes.h"

#include "interchange/frmCSVExport.h"
#include "interchange/frmCSVImport.h"
#include "interchange/frmWizardFileToTable.h"

void RegisterInterchangePanes()
{
    frmCSVExport::Register();
    frmCSVImport::Register();
    frmWizardFileToTable::Register();
}
