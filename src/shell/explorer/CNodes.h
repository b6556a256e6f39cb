#pragma once

#include "shell/explorer/CNode.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class ExplorerTree;
class QTreeWidgetItem;

// The node registry: one CNode per node of the explorer tree, under the
// node's key, compared regardless of letter case. Nodes are created,
// re-keyed and removed only through it, so that tree and registry change
// together; the entries are filed with the tree's nodes, under the tree's
// own table of keys, so that a key is looked up once for both. Keys are made
// by NodeKey; a placeholder child, which only gives its parent an expand
// button, is keyed "K" + a counter that only ever grows.
class CNodes {
public:
    using Entry = std::shared_ptr<CNode>;

    void SetTreeview(ExplorerTree *tree);
    ExplorerTree *Treeview() const;

    // The entry of the tree's selected node, or null when none is selected.
    // A selected node that is not registered raises "Object required".
    Entry SelectedItem() const;
    void SetSelectedItem(const CNode *node);

    // Adds an entry and its tree node as the last child of the relation (an
    // entry, a tree node, or none for a data source at the root). Returns
    // the new entry, or null when the user answered Ignore to a failure.
    Entry Add(const CNode *relation, int relationship, const QString &nodeType, const QString &nodeData,
              const QString &text, const QString &image = {}, const QString &selectedImage = {});
    Entry Add(QTreeWidgetItem *relation, int relationship, const QString &nodeType, const QString &nodeData,
              const QString &text, const QString &image = {}, const QString &selectedImage = {});
    Entry Add(std::nullptr_t, int relationship, const QString &nodeType, const QString &nodeData,
              const QString &text, const QString &image = {}, const QString &selectedImage = {});
    // As Add, with the relationship 4 and the image shown when selected, for
    // a caller that needs the tree node: the entry is made when someone asks
    // for it. Null when the user answered Ignore to a failure.
    QTreeWidgetItem *AddNode(QTreeWidgetItem *relation, const QString &nodeType, const QString &nodeData,
                             const QString &text, const QString &image);
    // As Add with an empty type, node data and text: a placeholder child of
    // the relation, for a caller that needs no entry back. False when the
    // user answered Ignore to a failure.
    bool AddPlaceholder(const CNode *relation);
    bool AddPlaceholder(QTreeWidgetItem *relation);

    // The entry under a key, at a position (from 1, in the order added) or of
    // a tree node; null when there is none. Never raises.
    Entry Item(const QString &key) const;
    Entry Item(int position) const;
    Entry Item(const QTreeWidgetItem *node) const;
    int Count() const;
    // Every entry in the order added.
    QList<Entry> Entries() const;

    // Removes the node with every node below it from tree and registry.
    // Nothing, and anything not found, is ignored.
    void Remove(const QString &key);
    void Remove(const CNode *node);
    void Remove(QTreeWidgetItem *node);
    // Removes every node below a tree node, deepest first.
    void RemoveChildren(QTreeWidgetItem *parent);
    // Empties registry and tree; the placeholder counter goes on.
    void Clear();

    // Gives the entry and the tree node of OldKey the key NewKey; the nodes
    // below keep their keys until the node is refilled. A key that is
    // already taken, or one not found, changes nothing.
    void ChangeKey(const QString &oldKey, const QString &newKey);

    // Collapses and re-expands the node and every node below it, so that the
    // tree's expansion builds each level afresh; status hears which node is
    // being expanded. A node that holds nothing and that no refill fills (a
    // field, column, user, privilege or Special Columns) is only told of: it
    // would end as it began, and each opening of it costs the view a search
    // among its siblings, which would make a long level cost the square of
    // its length.
    using StatusLine = std::function<void(const QString &)>;
    void ExpandChildren(const CNode *parent, const StatusLine &status = {});

private:
    // The new tree node, or null after a failure answered with Ignore.
    QTreeWidgetItem *AddUnder(const QString &relationKey, bool hasRelation, int relationship,
                              const QString &nodeType, const QString &nodeData, const QString &text,
                              const QString &image, const QString &selectedImage);
    // The entry of a registered node, made now for a placeholder that has
    // none yet; null for a node the registry does not know.
    static Entry EntryOf(QTreeWidgetItem *node);

    QPointer<ExplorerTree> tree_;
    std::uint64_t nextSequence_ = 0;
    std::int32_t placeholders_ = 0;
};

// The registry of the run.
CNodes &Nodes();
