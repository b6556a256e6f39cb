#include "shell/explorer/TreeNavigation.h"

#include "gui/CMouseSleeper.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"

#include <QTreeWidgetItem>

namespace modGUI {

namespace {

// Runs one step of the walk; whatever fails, the walk goes on.
template <typename Step>
void Tolerant(Step &&step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// Collapsing and expanding reads the node's children from the catalog again.
void ReadAgain(ExplorerTree *tree, QTreeWidgetItem *node)
{
    tree->SetExpanded(node, false);
    tree->SetExpanded(node, true);
}

}

void SelectNodeByKey(const QString &key)
{
    ExplorerTree *tree = Nodes().Treeview();
    if (!tree)
        return;
    // One wait from the first level read to the last: no click runs
    // between two of them.
    const CMouseSleeper hourglass;

    QString previous;
    for (const QString &prefix : NodeKey::Prefixes(key)) {
        Tolerant([&] {
            if (QTreeWidgetItem *node = tree->Find(prefix)) {
                tree->MoveSelection(node);
                return;
            }
            // A node created in the catalog since its parent was last read.
            if (QTreeWidgetItem *parent = tree->Find(previous))
                ReadAgain(tree, parent);
        });
        Tolerant([&] {
            QTreeWidgetItem *node = tree->Find(prefix);
            if (node && !node->isExpanded())
                tree->SetExpanded(node, true);
        });
        previous = prefix;
    }

    if (key.isEmpty() || key.at(0) < QLatin1Char('A'))
        return;
    Tolerant([&] {
        QTreeWidgetItem *node = tree->Find(key);
        if (!node)
            return;
        // A first child named by a number other than 0 has the node read
        // again by collapsing it; any other node is refilled directly.
        bool number = false;
        const double value = node->childCount() > 0 ? node->child(0)->text(0).trimmed().toDouble(&number) : 0;
        if (number && value != 0)
            ReadAgain(tree, node);
        else
            tree->SetExpanded(node, true);
    });
}

void SelectPaneNode(const QString &form, const QStringList &values)
{
    Tolerant([&] {
        QString key;
        if (values.size() < 2)
            return;
        if (form == QLatin1String("frmFile")) {
            key = NodeKey::Path(QStringLiteral("fi"), values.mid(0, 2));
        } else if (form == QLatin1String("frmColumns") || form == QLatin1String("frmColumn")) {
            key = NodeKey::Path(QStringLiteral("TA"), values.mid(0, 2));
        }
        SelectNodeByKey(key);
    });
}

}
