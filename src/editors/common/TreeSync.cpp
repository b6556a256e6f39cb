/*
 * The functions that work on the tree directly fetch it from Nodes() on each call and test it for
 * null, while Remove and Select hand the key on to the registry and to modGUI.
 */
#include "editors/common/TreeSync.h"

#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/TreeNavigation.h"

#include <QTreeWidgetItem>

namespace TreeSync {

void RefreshFolder(const QString &folderKey)
{
    ExplorerTree *tree = Nodes().Treeview();
    QTreeWidgetItem *folder = tree ? tree->Find(folderKey) : nullptr;
    if (!folder)
        return;
    if (folder->childCount() > 0)
        tree->SetExpanded(folder, false);
    tree->SetExpanded(folder, true);
    tree->SelectChosen();
}

void Rekey(const QString &oldKey, const QString &newKey, const QString &name)
{
    // The key changes first: both lookups below go by newKey and would find nothing while the node
    // still stood under oldKey.
    Nodes().ChangeKey(oldKey, newKey);
    if (const CNodes::Entry entry = Nodes().Item(newKey))
        entry->SetNodeData(name);
    ExplorerTree *tree = Nodes().Treeview();
    if (QTreeWidgetItem *node = tree ? tree->Find(newKey) : nullptr)
        node->setText(0, name);
}

void Remove(const QString &key) { Nodes().Remove(key); }

void Select(const QString &key) { modGUI::SelectNodeByKey(key); }

void SelectShownNode()
{
    if (ExplorerTree *tree = Nodes().Treeview())
        tree->SelectChosen();
}

bool Exists(const QString &key)
{
    ExplorerTree *tree = Nodes().Treeview();
    return tree && tree->Exists(key);
}

}
