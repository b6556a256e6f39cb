#include "shell/ObjectMenuCommands.h"

#include "shell/ObjectMenus.h"

namespace ObjectMenuCommands {

// Every command is given to its item here, through ObjectMenus::SetCommand
// with the item's name. No object command exists yet, so every item shows
// disabled.
void Install(ObjectMenus &) {}

}
