/*
 * Installs one drop handler that lasts as long as the program, then registers the three copy
 * dialogs.
 */
#include "transfer/Transfer.h"

#include "transfer/TransferDropHandler.h"
#include "transfer/frmDBCopy.h"
#include "transfer/frmFileCopy.h"
#include "transfer/frmTableCopy.h"

void RegisterTransfer()
{
    static TransferDropHandler handler;
    DropHandler::Install(&handler);
    frmDBCopy::Register();
    frmTableCopy::Register();
    frmFileCopy::Register();
}
