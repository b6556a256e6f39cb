#include "shell/explorer/ContextMenu.h"

#include "core/CatalogSchema.h"
#include "core/dao/ProgramErrors.h"
#include "shell/explorer/ExplorerContext.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKinds.h"
#include "shell/commands/ObjectMenus.h"

#include <QCursor>
#include <QMenu>

namespace modGUI {

namespace {

void SetVisible(ObjectMenus &menus, const QStringList &items, bool visible)
{
    for (const QString &item : items)
        menus.SetVisible(item, visible);
}

// A data source is connected unless its node still shows the unconnected
// picture.
bool IsConnected(ExplorerContext &explorer, const DragItem &item)
{
    if (!item.Node)
        ProgramError::Raise(ProgramError::ObjectRequired);
    return ExplorerTree::Image(explorer.Tree().Node(item.Node->Key)) != QLatin1String("DSN Ghost");
}

QMenu *DataSourceMenu(ExplorerContext &explorer, const DragItem &item)
{
    const QStringList connected{"mnu_DSNClear", "mnu_DSNDisconnect", "mnu_DSNExpandAll", "mnu_DSNExport",
                                "mnu_DSNImport"};
    const bool isConnected = IsConnected(explorer, item);
    SetVisible(explorer.Menus(), connected, isConnected);
    explorer.Menus().SetVisible(QStringLiteral("mnu_DSNConnect"), !isConnected);
    return explorer.Menus().Menu(QStringLiteral("mnu_DSN"));
}

// Below a Files or Databases folder the second name is the file or the
// database; "KEY" gets the menus of an ordinary file.
bool IsSystemObject(NodeKinds::SystemRule rule, const QString &name)
{
    switch (rule) {
    case NodeKinds::SystemRule::None: return false;
    case NodeKinds::SystemRule::SystemFile: return CatalogSchema::SystemFilesWithoutKey().contains(name);
    case NodeKinds::SystemRule::SystemDatabase: return name == QLatin1String(CatalogSchema::SystemDatabase);
    }
    return false;
}

}

QMenu *PrepareContextMenu(ExplorerContext &explorer, const DragItem &item)
{
    // Panes register apart from the menus: what is offered follows what is
    // registered at this moment.
    explorer.Menus().RefreshEnabled();
    if (item.NodeType == QLatin1String("DSN"))
        return DataSourceMenu(explorer, item);
    const NodeKinds::Kind *kind = NodeKinds::Find(item.NodeType);
    if (!kind || kind->menu.isEmpty())
        return nullptr;
    ObjectMenus &menus = explorer.Menus();
    SetVisible(menus, kind->menuShows, true);
    SetVisible(menus, kind->menuHides, false);
    if (IsSystemObject(kind->systemRule, item.Data.value(1))) {
        if (kind->systemHasNoMenu)
            return nullptr;
        SetVisible(menus, kind->systemHides, false);
    }
    return menus.Menu(kind->menu);
}

void ShowContextMenu(ExplorerContext &explorer, DragItem &item)
{
    explorer.SetMenuCommandRan(false);
    if (QMenu *menu = PrepareContextMenu(explorer, item))
        menu->exec(QCursor::pos());
}

}
