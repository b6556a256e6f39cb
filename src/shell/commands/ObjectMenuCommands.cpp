#include "shell/commands/ObjectMenuCommands.h"

#include "shell/commands/DataSourceCommands.h"
#include "shell/explorer/ExplorerContext.h"
#include "shell/commands/MaintenanceCommands.h"
#include "shell/commands/ObjectCommands.h"
#include "shell/commands/ObjectMenus.h"

namespace ObjectMenuCommands {

// Every command is given to its item here, through ObjectMenus::SetCommand
// with the item's name. A command that opens a pane or dialog of another
// part of the program names that form, so that its item is offered only
// once the form is registered.
void Install(ObjectMenus &menus, ExplorerContext &explorer)
{
    ExplorerContext *context = &explorer;
    // A command whose item was pressed before its data source was closed
    // (disconnected, or the list refreshed) does nothing.
    const auto live = [&menus, context](const QString &item, void (*command)(ExplorerContext &),
                                        const QString &form = {}) {
        menus.SetCommand(
            item,
            [context, command] {
                if (ObjectCommands::CurrentItemIsLive(*context))
                    command(*context);
            },
            form);
    };

    menus.SetCommand(QStringLiteral("mnu_DSNExpandAll"), [context] { DataSourceCommands::ExpandAll(*context); });
    menus.SetCommand(QStringLiteral("mnu_DSNImport"),
                     [context] { DataSourceCommands::ImportCatalog(context->Router()); });
    menus.SetCommand(QStringLiteral("mnu_DSNExport"),
                     [context] { DataSourceCommands::ExportCatalog(context->Router()); });
    live(QStringLiteral("mnu_DSNConnect"), &DataSourceCommands::Connect);
    live(QStringLiteral("mnu_DSNDisconnect"), &DataSourceCommands::Disconnect);
    live(QStringLiteral("mnu_DSNClear"), &MaintenanceCommands::ClearCatalog);
    live(QStringLiteral("mnu_FieldRecalculate"), &MaintenanceCommands::RecalculateOffsets);

    for (const ObjectCommands::RoutingCommand &command : ObjectCommands::RoutingCommands()) {
        menus.SetCommand(
            command.item,
            [context, &command] {
                if (ObjectCommands::CurrentItemIsLive(*context))
                    ObjectCommands::Route(*context, command);
            },
            command.form);
    }

    live(QStringLiteral("mnu_FieldReorder"), &ObjectCommands::FieldReorder, ObjectCommands::FieldReorderDialog);
    live(QStringLiteral("mnu_ColumnReorder"), &ObjectCommands::ColumnReorder, ObjectCommands::ColumnReorderDialog);
    live(QStringLiteral("mnu_DBCopy"), &ObjectCommands::DatabaseCopy, ObjectCommands::DatabaseCopyDialog);
    live(QStringLiteral("mnu_TableCopy"), &ObjectCommands::TableCopy, ObjectCommands::TableCopyDialog);
    live(QStringLiteral("mnu_FileCopy"), &ObjectCommands::FileCopy, ObjectCommands::FileCopyDialog);
    live(QStringLiteral("mnu_FileFileToTableWizard"), &ObjectCommands::FileFileToTableWizard,
         ObjectCommands::FileToTableWizard);
    live(QStringLiteral("mnu_DBExpandAll"), &ObjectCommands::DatabaseExpandAll);
    live(QStringLiteral("mnu_FileExpandAll"), &ObjectCommands::FileExpandAll);
    live(QStringLiteral("mnu_TableExpandAll"), &ObjectCommands::TableExpandAll);
}

}
