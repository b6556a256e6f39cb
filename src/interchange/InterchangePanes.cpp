#include "interchange/InterchangePanes.h"

#include "shell/CNodes.h"
#include "shell/ExplorerTree.h"
#include "shell/NodeKey.h"
#include "shell/PaneRouter.h"

#include <QTreeWidgetItem>

namespace InterchangePanes {

void ShowWelcome(PaneRouter *router)
{
    if (router)
        router->PaneDisplay(QStringLiteral("frmWelcome"));
}

void ShowConnected(const QString &dsn)
{
    ExplorerTree *tree = Nodes().Treeview();
    QTreeWidgetItem *node = tree ? tree->Node(NodeKey::DataSource(dsn)) : nullptr;
    if (!node)
        return;
    tree->SetImage(node, QStringLiteral("Datasource"));
    tree->SetSelectedImage(node, QStringLiteral("Datasource"));
    tree->update();
}

}
