/*
 * Connects a data source by name and marks its tree node, falling back to the welcome pane when no
 * connection results. Callers tell failure by the empty name.
 */
#include "interchange/DataSourceOpening.h"

#include "core/Connections.h"
#include "core/errors/StandardHandler.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRouter.h"

#include <QTreeWidgetItem>

namespace DataSourceOpening {

void ShowWelcome(PaneRouter *router)
{
    if (router)
        router->PaneDisplay(QStringLiteral("frmWelcome"));
}

void ShowConnected(const QString &dsn)
{
    ExplorerTree *tree = Nodes().Treeview();
    QTreeWidgetItem *node = tree ? tree->Node(NodeKey::DataSource(dsn)) : nullptr;
    // With no tree or no such node there is nothing to mark.
    if (!node)
        return;
    tree->SetImage(node, QStringLiteral("Datasource"));
    tree->SetSelectedImage(node, QStringLiteral("Datasource"));
    tree->update();
}

QString OpenDataSource(const QString &routine, const QString &dsn, PaneRouter *router)
{
    CConnection *connection = nullptr;
    // A failed step and a null connection are treated alike.
    if (!StandardHandler::RunStep(routine, [&] { connection = Connections().Item(dsn); }) || !connection) {
        ShowWelcome(router);
        return {};
    }
    return connection->db().Name();
}

}
