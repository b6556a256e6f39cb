#include "shell/ObjectMenuCommands.h"

#include "core/AppInfo.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "shell/CNodes.h"
#include "shell/ExplorerTree.h"
#include "shell/MainMenu.h"
#include "shell/ObjectMenus.h"
#include "shell/mdiMain.h"

#include <QTreeWidgetItem>

namespace ObjectMenuCommands {

namespace {

// Re-reads and opens the data source that was right-clicked, and everything
// below it. A data source that could not be connected is left closed.
void mnu_DSNExpandAll_Click(mdiMain &main)
{
    mdiMain::SetMenuCommandRan(true);
    const int answer = Prompt::Current().MsgBox(
        QStringLiteral("This process could take some time.\r\nAre you sure you wish to Expand All?"), Prompt::YesNo,
        Prompt::Question, AppInfo::Title(), Prompt::DefaultButton1);
    if (answer != Prompt::Yes)
        return;
    // The expansion reports its own failures level by level; what escapes it
    // still must not leave the menu's click.
    StandardHandler::RunStep(QStringLiteral("mdiMain.mnu_DSNExpandAll_Click"), [&] {
        const CNodes::Entry source = Nodes().SelectedItem();
        Nodes().ExpandChildren(source.get());
        ExplorerTree *tree = main.tvwExplorer();
        QTreeWidgetItem *node = tree->Node(source->Key);
        if (node && node->childCount() == 1)
            tree->SetExpanded(node, false);
    });
}

}

// Every command is given to its item here, through ObjectMenus::SetCommand
// with the item's name; the commands run on the window that owns the menus.
void Install(ObjectMenus &menus)
{
    auto *main = qobject_cast<mdiMain *>(menus.parent());
    if (!main)
        return;
    menus.SetCommand(QStringLiteral("mnu_DSNExpandAll"), [main] { mnu_DSNExpandAll_Click(*main); });
    menus.SetCommand(QStringLiteral("mnu_DSNImport"), [main] { main->MainCommands().mnuFileImportCSV_Click(); });
    menus.SetCommand(QStringLiteral("mnu_DSNExport"), [main] { main->MainCommands().mnuFileExportCSV_Click(); });
}

}
