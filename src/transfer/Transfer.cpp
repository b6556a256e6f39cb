#include "transfer/Transfer.h"

#include "transfer/TransferDropHandler.h"

void RegisterTransfer()
{
    static TransferDropHandler handler;
    DropHandler::Install(&handler);
}
