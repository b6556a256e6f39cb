/*
 * Lets the file, field and field-reorder panes, single records and grids alike, enter themselves
 * in the pane registry.
 */
#include "editors/files/FileEditors.h"

#include "editors/files/frmField.h"
#include "editors/files/frmFieldReorder.h"
#include "editors/files/frmFields.h"
#include "editors/files/frmFile.h"
#include "editors/files/frmFiles.h"

void RegisterFileEditors()
{
    frmFile::Register();
    frmFiles::Register();
    frmField::Register();
    frmFields::Register();
    frmFieldReorder::Register();
}
