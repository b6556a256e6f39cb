#include "shell/ObjectMenuCommands.h"

#include "shell/DataSourceCommands.h"
#include "shell/ExplorerContext.h"
#include "shell/ObjectMenus.h"

namespace ObjectMenuCommands {

// Every command is given to its item here, through ObjectMenus::SetCommand
// with the item's name.
void Install(ObjectMenus &menus, ExplorerContext &explorer)
{
    ExplorerContext *context = &explorer;
    menus.SetCommand(QStringLiteral("mnu_DSNExpandAll"), [context] { DataSourceCommands::ExpandAll(*context); });
    menus.SetCommand(QStringLiteral("mnu_DSNImport"),
                     [context] { DataSourceCommands::ImportCatalog(context->Router()); });
    menus.SetCommand(QStringLiteral("mnu_DSNExport"),
                     [context] { DataSourceCommands::ExportCatalog(context->Router()); });
}

}
