/*
 * Puts the explorer together and lists the data sources at its root. The constructor creates tree,
 * menus and context, then the expansion and event handlers that work on that context, and finally
 * connects the tree's events to them. Attach makes this tree the one behind Nodes(), and it must
 * run before ListDataSources, which adds its nodes through that registry.
 */
#include "shell/explorer/Explorer.h"

#include "core/Connections.h"
#include "core/ODBCWorkspace.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerContext.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/commands/ObjectMenuCommands.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/kit/ShellImages.h"
#include "shell/explorer/TreeEvents.h"
#include "shell/explorer/TreeExpansion.h"

namespace {
const QString DriverDescription = QStringLiteral("Tolvaris ODBC");
}

Explorer::Explorer(QWidget *treeParent, QWidget *menuOwner, PaneRouter &router)
{
    tree_ = new ExplorerTree(treeParent);
    tree_->setObjectName(QStringLiteral("tvwExplorer"));
    tree_->SetImageList(&ShellImages::Small());
    menus_ = new ObjectMenus(menuOwner);
    context_ = std::make_unique<ExplorerContext>(*tree_, router, *menus_);
    expansion_ = std::make_unique<TreeExpansion>(*context_);
    events_ = std::make_unique<TreeEvents>(*context_);
    // Commands are looked up by item name, so the menus must already be built here, and the
    // context the commands work on must exist.
    ObjectMenuCommands::Install(*menus_, *context_);
    ConnectHandlers();
}

// The tree outlives the handlers by a moment while the window comes down.
Explorer::~Explorer()
{
    // Detaches only its own tree, so an explorer attached in the meantime keeps the registry.
    if (Nodes().Treeview() == tree_)
        Nodes().SetTreeview(nullptr);
    // The handlers capture this object and the raw TreeEvents pointer; left in place, a late event
    // would call into destroyed objects.
    tree_->SetExpandHandler({});
    tree_->SetCollapseHandler({});
    tree_->SetMouseDownHandler({});
    tree_->SetMouseMoveHandler({});
    tree_->SetMouseUpHandler({});
    tree_->SetDragOverHandler({});
    tree_->SetDragDropHandler({});
    tree_->SetKeyPressHandler({});
}

// The tree's events reach their handlers here; the handlers hold the logic.
void Explorer::ConnectHandlers()
{
    TreeEvents *events = events_.get();
    tree_->SetExpandHandler([this](QTreeWidgetItem *node) { Expand(node); });
    tree_->SetCollapseHandler([this](QTreeWidgetItem *node) { Collapse(node); });
    tree_->SetMouseDownHandler([events](int button, int shift, int x, int y) {
        events->tvwExplorer_MouseDown(button, shift, x, y);
    });
    tree_->SetMouseMoveHandler([events](int button, int shift, int x, int y) {
        events->tvwExplorer_MouseMove(button, shift, x, y);
    });
    tree_->SetMouseUpHandler([events](int button, int shift, int x, int y) {
        events->tvwExplorer_MouseUp(button, shift, x, y);
    });
    tree_->SetDragOverHandler([events](QWidget *source, int x, int y, int state) {
        events->tvwExplorer_DragOver(source, x, y, state);
    });
    tree_->SetDragDropHandler([events](QWidget *source, int x, int y, int) { events->tvwExplorer_DragDrop(source, x, y); });
    // The key code is passed by reference, so the handler can change it for the tree.
    tree_->SetKeyPressHandler([events](int &keyAscii) { events->tvwExplorer_KeyPress(keyAscii); });
}

DragItem &Explorer::CurrentItem() { return context_->CurrentItem(); }

DragItem Explorer::NodeToDragItem(QTreeWidgetItem *node) const { return context_->NodeToDragItem(node); }

void Explorer::DisplayNode() { context_->DisplayNode(); }

void Explorer::Expand(QTreeWidgetItem *node) { expansion_->Expand(node); }

void Explorer::Collapse(QTreeWidgetItem *node) { events_->tvwExplorer_Collapse(node); }

void Explorer::Attach() { Nodes().SetTreeview(tree_); }

// Runs three handled steps, and a false from either of the first two ends the listing. The old
// nodes are cleared first, so they are gone even if a later step fails.
bool Explorer::ListDataSources()
{
    const QString routine = QStringLiteral("mdiMain.FetchTreeviewRoot");
    ProcedureScope scope(routine);
    if (!StandardHandler::RunStep(routine, [&] { Nodes().Clear(); }))
        return false;
    if (!StandardHandler::RunStep(routine, [&] { Connections().Clear(); }))
        return false;
    // A name the driver manager lists twice (as a user and as a system data
    // source) is listed once; a name it had to cut does not end the list.
    return StandardHandler::RunStep(routine, [&] {
        for (const Workspace::DataSource &source : ODBCWorkspace().DataSources()) {
            const QString name = source.name.trimmed();
            // The description must match exactly, including case, once surrounding blanks are
            // trimmed.
            if (source.description.trimmed() != DriverDescription)
                continue;
            // Keys ignore letter case, so after "Sales" a source named "SALES" is skipped too.
            if (Nodes().Item(NodeKey::DataSource(name)))
                continue;
            // The "DSN Ghost" picture also carries state: the context menu reads it to tell that a
            // source is unconnected and offers Connect.
            const CNodes::Entry node = Nodes().Add(nullptr, ExplorerTree::tvwChild, QStringLiteral("DSN"), name, name,
                                                   QStringLiteral("DSN Ghost"), QStringLiteral("DSN Ghost"));
            // The empty type makes this a placeholder child, so the source can be expanded before
            // anything below it is read. If adding the source failed and was ignored, the loop
            // simply goes on to the next one.
            if (node)
                Nodes().Add(node.get(), ExplorerTree::tvwChild, QString(), QString(), QString());
        }
    });
}
