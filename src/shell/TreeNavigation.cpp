#include "shell/TreeNavigation.h"

#include "shell/ExplorerTree.h"
#include "shell/mdiMain.h"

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
    mdiMain *main = mdiMain::Instance();
    if (!main)
        return;
    ExplorerTree *tree = main->tvwExplorer();

    QString previous;
    for (qsizetype end = key.indexOf(QLatin1Char(':')); end >= 0; end = key.indexOf(QLatin1Char(':'), end + 1)) {
        const QString prefix = key.left(end + 1);
        Tolerant([&] {
            if (QTreeWidgetItem *node = tree->Find(prefix)) {
                tree->SetSelectedItem(node);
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
            main->tvwExplorer_Expand(node);
    });
}

void SelectPaneNode(const QString &form, const QStringList &values)
{
    Tolerant([&] {
        QString key;
        if (values.size() < 2)
            return;
        if (form == QLatin1String("frmFile")) {
            key = QStringLiteral("DSN=") + values.value(0) + QStringLiteral(":FI=") + values.value(0) +
                  QStringLiteral(":fi=") + values.value(1) + QLatin1Char(':');
        } else if (form == QLatin1String("frmColumns") || form == QLatin1String("frmColumn")) {
            key = QStringLiteral("DSN=") + values.value(0) + QStringLiteral(":DB=") + values.value(0) +
                  QStringLiteral(":db=") + values.value(1) + QStringLiteral(":TA=") + values.value(1) +
                  QLatin1Char(':');
        }
        SelectNodeByKey(key);
    });
}

}
