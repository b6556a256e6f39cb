/*
 * Hands the registration of each copy dialog to that dialog's class.
 */
#include "transfer/CopyDialogs.h"

#include "transfer/frmDBCopy.h"
#include "transfer/frmFileCopy.h"
#include "transfer/frmTableCopy.h"

void RegisterCopyDialogs()
{
    frmDBCopy::Register();
    frmTableCopy::Register();
    frmFileCopy::Register();
}
