/*
 * Keeps a registry of node entries, indexed by the folded form of their keys, in step with the
 * items of an explorer tree. Adding builds a key, enters the node in the registry and then in the
 * tree, and takes the entry back if the tree step fails. Lookups by tree item go through the
 * item's key, so registry and tree are joined by keys alone. Removing a node drops the entries of
 * its descendants too. The tree has to be set before nodes are added, selected or expanded, while
 * lookups and removals also work without one.
 */
#include "shell/CNodes.h"

#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "shell/ExplorerTree.h"
#include "shell/NodeKey.h"
#include "core/errors/ProgramErrors.h"

#include <algorithm>

namespace {
QString Folded(const QString &key) { return NodeKey::Folded(key); }

[[noreturn]] void ObjectRequired() { ProgramError::Raise(ProgramError::ObjectRequired); }
}

CNodes &Nodes()
{
    static CNodes registry;
    return registry;
}

void CNodes::SetTreeview(ExplorerTree *tree) { tree_ = tree; }

ExplorerTree *CNodes::Treeview() const { return tree_; }

// Null means that there is no tree or no selection; a selected item without an entry is an error
// instead.
CNodes::Entry CNodes::SelectedItem() const
{
    if (!tree_ || !tree_->SelectedItem())
        return nullptr;
    Entry entry = Item(tree_->SelectedItem());
    if (!entry)
        ObjectRequired();
    return entry;
}

void CNodes::SetSelectedItem(const CNode *node)
{
    if (!node)
        ObjectRequired();
    tree_->SetSelectedItem(tree_->Node(node->Key));
}

CNodes::Entry CNodes::Add(const CNode *relation, int relationship, const QString &nodeType, const QString &nodeData,
                          const QString &text, const QString &image, const QString &selectedImage)
{
    return AddUnder(relation ? relation->Key : QString(), relation != nullptr, relationship, nodeType, nodeData, text,
                    image, selectedImage);
}

CNodes::Entry CNodes::Add(QTreeWidgetItem *relation, int relationship, const QString &nodeType,
                          const QString &nodeData, const QString &text, const QString &image,
                          const QString &selectedImage)
{
    return AddUnder(ExplorerTree::Key(relation), relation != nullptr, relationship, nodeType, nodeData, text, image,
                    selectedImage);
}

CNodes::Entry CNodes::Add(std::nullptr_t, int relationship, const QString &nodeType, const QString &nodeData,
                          const QString &text, const QString &image, const QString &selectedImage)
{
    return AddUnder(QString(), false, relationship, nodeType, nodeData, text, image, selectedImage);
}

// The public overloads all end here. They pass hasRelation separately because an empty relationKey
// alone could not tell a missing relation from one whose key is empty.
CNodes::Entry CNodes::AddUnder(const QString &relationKey, bool hasRelation, int relationship,
                               const QString &nodeType, const QString &nodeData, const QString &text,
                               const QString &image, const QString &selectedImage)
{
    const QString routine = QStringLiteral("CNodes.Add");
    ProcedureScope scope(routine);

    QString key;
    QString folded;
    if (nodeType.isEmpty()) {
        // A node without a type gets a key from a running counter, so the first is K1 and the
        // second K2, whatever its data or relation. The counter is not turned back when a later
        // step fails.
        ++placeholders_;
        const QString number = QString::number(placeholders_);
        key = u'K' + number;
        folded = u'k' + number;
    } else if (nodeType == QLatin1String("DSN")) {
        key = NodeKey::DataSource(nodeData);
    } else {
        // Any other type builds its key from the relation's key, so it cannot do without a
        // relation; the two branches above can.
        if (!StandardHandler::RunStep(routine, [&] {
                if (!hasRelation)
                    ObjectRequired();
            }))
            return nullptr;
        key = NodeKey::Child(relationKey, nodeType, nodeData);
    }

    auto entry = std::make_shared<CNode>(key, nodeType, nodeData);
    if (folded.isNull())
        folded = Folded(key);
    // The registry goes first, so a duplicate key is refused before the tree is touched.
    if (!StandardHandler::RunStep(routine, [&] {
            if (!Insert(entry, folded))
                ProgramError::Raise(ProgramError::KeyAlreadyAssociated);
        }))
        return nullptr;

    const QString shownWhenSelected = selectedImage.isEmpty() ? image : selectedImage;
    if (!StandardHandler::RunStep(routine, [&] {
            if (!tree_)
                ObjectRequired();
            // Without an image the node gets none at all, even if selectedImage was given.
            if (image.isEmpty())
                tree_->AddFolded(hasRelation ? relationKey : QString(), relationship, key, folded, text, {}, {});
            else
                tree_->AddFolded(hasRelation ? relationKey : QString(), relationship, key, folded, text, image,
                                 shownWhenSelected);
        })) {
        // A node the tree refused is no node: the registry forgets it too.
        EraseFolded(folded);
        return nullptr;
    }
    return entry;
}

// Indexing creates a slot only for a new key, so an unchanged size shows a duplicate, whose entry
// stays as it was. This takes one lookup instead of two.
bool CNodes::Insert(const Entry &entry, const QString &folded)
{
    const qsizetype before = index_.size();
    Slot &slot = index_[folded];
    if (index_.size() == before)
        return false;
    slot.sequence = ++nextSequence_;
    slot.entry = entry;
    return true;
}

void CNodes::Erase(const QString &key) { EraseFolded(Folded(key)); }

void CNodes::EraseFolded(const QString &folded) { index_.remove(folded); }

CNodes::Entry CNodes::Item(const QString &key) const
{
    const auto found = index_.constFind(Folded(key));
    return found == index_.constEnd() ? nullptr : found->entry;
}

// Positions count from 1 in order of insertion: position 1 is Entries().at(0). Out of range gives
// null. Each call sorts the whole registry, so use Entries() for a loop.
CNodes::Entry CNodes::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return Entries().at(position - 1);
}

CNodes::Entry CNodes::Item(const QTreeWidgetItem *node) const
{
    return node ? Item(ExplorerTree::Key(node)) : nullptr;
}

QList<CNodes::Entry> CNodes::Entries() const
{
    QList<const Slot *> ordered;
    ordered.reserve(index_.size());
    for (const Slot &slot : index_)
        ordered.append(&slot);
    // The index does not keep the order of insertion; the sequence numbers restore it.
    std::sort(ordered.begin(), ordered.end(), [](const Slot *a, const Slot *b) { return a->sequence < b->sequence; });
    QList<Entry> all;
    all.reserve(ordered.size());
    for (const Slot *slot : ordered)
        all.append(slot->entry);
    return all;
}

void CNodes::Remove(const QString &key)
{
    QTreeWidgetItem *node = tree_ ? tree_->Find(key) : nullptr;
    // Descendants go while the node can still be found in the tree, or their entries would be left
    // behind. A key without a tree item loses just its own entry.
    if (node)
        RemoveChildren(node);
    Erase(key);
    if (node)
        tree_->Remove(key);
}

void CNodes::Remove(const CNode *node)
{
    // The key is copied because erasing the entry may destroy the node that holds it, and the key
    // is needed afterwards for the tree.
    if (node)
        Remove(QString(node->Key));
}

void CNodes::Remove(QTreeWidgetItem *node)
{
    if (node)
        Remove(ExplorerTree::Key(node));
}

void CNodes::RemoveChildren(QTreeWidgetItem *parent)
{
    if (!parent)
        ObjectRequired();
    if (tree_) {
        // The tree hands back keys already folded, hence EraseFolded and not Erase.
        tree_->RemoveChildren(parent, [this](const QString &folded) { EraseFolded(folded); });
        return;
    }
    // Without a tree the detached items belong to this method. Each one's key is read for the
    // registry before all are deleted at the end.
    const QList<QTreeWidgetItem *> children = parent->takeChildren();
    for (QTreeWidgetItem *child : children) {
        RemoveChildren(child);
        Erase(ExplorerTree::Key(child));
    }
    qDeleteAll(children);
}

void CNodes::Clear()
{
    index_.clear();
    if (tree_)
        tree_->ClearNodes();
}

void CNodes::ChangeKey(const QString &oldKey, const QString &newKey)
{
    const Entry old = Item(oldKey);
    if (!old)
        return;
    QTreeWidgetItem *node = tree_ ? tree_->Find(oldKey) : nullptr;
    // A new spelling of the same key keeps the entry and only respells it.
    if (Folded(oldKey) == Folded(newKey)) {
        old->Key = newKey;
        if (node)
            tree_->SetKey(node, newKey);
        return;
    }
    // The new key is claimed before the old one is given up, so if it is already taken nothing
    // changes. The renamed node gets a new entry and a new sequence number, which moves it to the
    // end of Entries(); pointers to the old entry do not follow the rename.
    if (!Insert(std::make_shared<CNode>(newKey, old->NodeType(), old->NodeData()), Folded(newKey)))
        return;
    if (!node)
        return;
    tree_->SetKey(node, newKey);
    Erase(oldKey);
}

void CNodes::ExpandChildren(const CNode *parent, const StatusLine &status)
{
    if (!parent)
        ObjectRequired();
    if (status)
        status(QStringLiteral("Expanding ") + parent->Key);
    QTreeWidgetItem *node = tree_->Node(parent->Key);
    // Closing first makes even an open node pass from closed to open.
    tree_->SetExpanded(node, false);
    tree_->SetExpanded(node, true);
    // The count is read afresh on each turn, after the node was expanded, so children that appear
    // meanwhile are visited too.
    for (int i = 0; i < node->childCount(); ++i) {
        const Entry child = Item(node->child(i));
        if (!child)
            ObjectRequired();
        ExpandChildren(child.get(), status);
    }
    if (status)
        status(QStringLiteral("Ready"));
}
