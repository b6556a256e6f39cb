/*
 * Carries out the import, export and expand commands of a data source. Import and export differ
 * only in the names they hand to OpenCatalogPane, which uses the router's current item; ExpandAll
 * uses the selected entry of the node collection instead. The work runs inside
 * StandardHandler::RunStep under a routine name.
 */
#include "shell/DataSourceCommands.h"

#include "core/AppInfo.h"
#include "core/errors/ProgramErrors.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "shell/CNodes.h"
#include "shell/ExplorerContext.h"
#include "shell/ExplorerTree.h"
#include "shell/PaneRouter.h"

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
        // first() on an empty list is undefined in Qt, so an empty item is turned into a proper
        // error before it is read.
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
    // Set before the question, so it counts as a command run even when the user answers No.
    explorer.SetMenuCommandRan(true);
    const int answer = Prompt::Current().MsgBox(
        QStringLiteral("This process could take some time.\r\nAre you sure you wish to Expand All?"), Prompt::YesNo,
        Prompt::Question, AppInfo::Title(), Prompt::DefaultButton1);
    if (answer != Prompt::Yes)
        return;
    // The expansion reports its own failures level by level; what escapes it
    // still must not leave the menu's click.
    StandardHandler::RunStep(QStringLiteral("mdiMain.mnu_DSNExpandAll_Click"), [&] {
        // Kept in a local so that the expansion and the lookup after it use the same entry,
        // whatever is selected by then.
        const CNodes::Entry source = Nodes().SelectedItem();
        PaneRouter &router = explorer.Router();
        Nodes().ExpandChildren(source.get(), [&router](const QString &text) { router.Status(text); });
        ExplorerTree &tree = explorer.Tree();
        QTreeWidgetItem *node = tree.Node(source->Key);
        // A single child left after the expansion is taken as the sign of a source that did not
        // connect; with two or more the node stays open.
        if (node && node->childCount() == 1)
            tree.SetExpanded(node, false);
    });
}

}
