#include "shell/commands/DataSourceCommands.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/errors/CallStack.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "gui/CMouseSleeper.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerContext.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRouter.h"
#include "shell/explorer/TreeExpansion.h"

#include <QTreeWidgetItem>

namespace DataSourceCommands {

namespace {

// The pane acts on the data source last pressed in the tree.
void OpenCatalogPane(PaneRouter &router, const QString &routine, const QString &form, const QString &command)
{
    StandardHandler::RunStep(routine, [&] {
        const DragItem &item = router.CurrentItem();
        if (item.NodeType != QLatin1String("DSN")) {
            Prompt::Current().MsgBox(QStringLiteral("Please select a Datasource before selecting '") + command +
                                         QLatin1Char('\''),
                                     Prompt::OkOnly, Prompt::Information, AppInfo::Title());
            return;
        }
        if (item.Data.isEmpty())
            ProgramError::Raise(ProgramError::SubscriptOutOfRange);
        router.PaneDisplay(form, {item.Data.first()});
    });
}

}

void ImportCatalog(PaneRouter &router)
{
    OpenCatalogPane(router, QStringLiteral("mdiMain.mnuFileImportCSV_Click"), QStringLiteral("frmCSVImport"),
                    QStringLiteral("Import Catalog"));
}

void ExportCatalog(PaneRouter &router)
{
    OpenCatalogPane(router, QStringLiteral("mdiMain.mnuFileExportCSV_Click"), QStringLiteral("frmCSVExport"),
                    QStringLiteral("Export Catalog"));
}

void ExpandAll(ExplorerContext &explorer)
{
    explorer.SetMenuCommandRan(true);
    const int answer = Prompt::Current().MsgBox(
        QStringLiteral("This process could take some time.\r\nAre you sure you wish to Expand All?"), Prompt::YesNo,
        Prompt::Question, AppInfo::Title(), Prompt::DefaultButton1);
    if (answer != Prompt::Yes)
        return;
    // The expansion reports its own failures level by level; what escapes it
    // still must not leave the menu's click. One wait, the data source's
    // folders closed at the end included.
    const CMouseSleeper hourglass;
    StandardHandler::RunStep(QStringLiteral("mdiMain.mnu_DSNExpandAll_Click"), [&] {
        const CNodes::Entry source = Nodes().SelectedItem();
        TreeExpansion(explorer).ExpandAll(source.get());
        ExplorerTree &tree = explorer.Tree();
        QTreeWidgetItem *node = tree.Node(source->Key);
        if (node && node->childCount() == 1)
            tree.SetExpanded(node, false);
    });
}

namespace {
const QString Unconnected = QStringLiteral("DSN Ghost");
}

void Connect(ExplorerContext &explorer)
{
    // The expansion connects, shows the data source's pane and reports its
    // own failures.
    const DragItem &item = explorer.CurrentItem();
    if (item.Data.isEmpty())
        return;
    QTreeWidgetItem *node = explorer.Tree().Find(NodeKey::DataSource(item.Data.first()));
    if (!node)
        return;
    TreeExpansion(explorer).Expand(node);
}

// The connection closes, the data source's nodes go and every pane but
// the welcome pane: one wait, which a tree opened far makes long.
void Disconnect(ExplorerContext &explorer)
{
    const QString routine = QStringLiteral("mdiMain.mnu_DSNDisconnect_Click");
    ProcedureScope scope(routine);
    explorer.SetMenuCommandRan(true);
    const CMouseSleeper hourglass;
    ExplorerTree &tree = explorer.Tree();
    PaneRouter &router = explorer.Router();
    // The data source of the current item, which the menu was popped for;
    // its node tells by its picture whether it is connected.
    QString dataSource;
    QTreeWidgetItem *node = nullptr;
    if (!StandardHandler::RunStep(routine, [&] {
            const DragItem &item = explorer.CurrentItem();
            if (item.Data.isEmpty())
                ProgramError::Raise(ProgramError::SubscriptOutOfRange);
            dataSource = item.Data.first();
            node = tree.Find(NodeKey::DataSource(dataSource));
        }))
        return;
    if (!node || ExplorerTree::SelectedImage(node) == Unconnected)
        return;
    // A connection that a refresh closed meanwhile has nothing left to close.
    if (!StandardHandler::RunStep(routine, [&] {
            if (Connections().Exists(dataSource))
                Connections().Remove(dataSource);
        }))
        return;
    if (!StandardHandler::RunStep(routine, [&] {
            tree.SetSelectedImage(node, Unconnected);
            tree.SetImage(node, Unconnected);
            tree.SetExpanded(node, false);
        }))
        return;
    if (!StandardHandler::RunStep(routine, [&] { router.UnloadAllForms(); }))
        return;
    StandardHandler::RunStep(routine, [&] { router.PaneDisplay(QStringLiteral("frmWelcome")); });
}

}
