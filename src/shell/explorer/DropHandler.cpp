/*
 * Holds one program-wide drop handler pointer without owning it; a later Install replaces it.
 */
#include "shell/explorer/DropHandler.h"

namespace {

DropHandler *&installed()
{
    static DropHandler *current = nullptr;
    return current;
}

}

DropHandler *DropHandler::Current() { return installed(); }

void DropHandler::Install(DropHandler *handler) { installed() = handler; }
