#pragma once

class ExplorerContext;
class ObjectMenus;

// The one place that gives the object menus' items their commands. An item
// whose command is not given here stays disabled.
namespace ObjectMenuCommands {
void Install(ObjectMenus &menus, ExplorerContext &explorer);
}
