#include "shell/CNodes.h"

#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "shell/ExplorerTree.h"
#include "shell/NodeKey.h"

namespace {
QString Folded(const QString &key) { return NodeKey::Folded(key); }

[[noreturn]] void ObjectRequired() { throw RuntimeError(RuntimeErrorNumber::ObjectRequired, QStringLiteral("Object required")); }
}

CNodes &Nodes()
{
    static CNodes registry;
    return registry;
}

void CNodes::SetTreeview(ExplorerTree *tree) { tree_ = tree; }

ExplorerTree *CNodes::Treeview() const { return tree_; }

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

CNodes::Entry CNodes::AddUnder(const QString &relationKey, bool hasRelation, int relationship,
                               const QString &nodeType, const QString &nodeData, const QString &text,
                               const QString &image, const QString &selectedImage)
{
    const QString routine = QStringLiteral("CNodes.Add");
    ProcedureScope scope(routine);

    QString key;
    if (nodeType.isEmpty()) {
        ++placeholders_;
        key = QStringLiteral("K") + QString::number(placeholders_);
    } else if (nodeType == QLatin1String("DSN")) {
        key = NodeKey::DataSource(nodeData);
    } else {
        if (!StandardHandler::RunStep(routine, [&] {
                if (!hasRelation)
                    ObjectRequired();
            }))
            return nullptr;
        key = NodeKey::Child(relationKey, nodeType, nodeData);
    }

    auto entry = std::make_shared<CNode>(key, nodeType, nodeData);
    const QString folded = Folded(key);
    if (!StandardHandler::RunStep(routine, [&] {
            if (index_.contains(folded))
                throw RuntimeError(RuntimeErrorNumber::KeyAlreadyAssociated,
                                   QStringLiteral("This key is already associated with an element of this collection"));
            Insert(entry, folded);
        }))
        return nullptr;

    const QString shownWhenSelected = selectedImage.isEmpty() ? image : selectedImage;
    if (!StandardHandler::RunStep(routine, [&] {
            if (!tree_)
                ObjectRequired();
            if (image.isEmpty())
                tree_->Add(hasRelation ? relationKey : QString(), relationship, key, text);
            else
                tree_->Add(hasRelation ? relationKey : QString(), relationship, key, text, image, shownWhenSelected);
        }))
        return nullptr;
    return entry;
}

void CNodes::Insert(const Entry &entry, const QString &folded)
{
    const std::uint64_t sequence = ++nextSequence_;
    entries_.emplace(sequence, entry);
    index_.insert(folded, sequence);
}

void CNodes::Erase(const QString &key)
{
    const auto found = index_.constFind(Folded(key));
    if (found == index_.constEnd())
        return;
    entries_.erase(*found);
    index_.erase(found);
}

CNodes::Entry CNodes::Item(const QString &key) const
{
    const auto found = index_.constFind(Folded(key));
    if (found == index_.constEnd())
        return nullptr;
    return entries_.at(*found);
}

CNodes::Entry CNodes::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    auto it = entries_.begin();
    std::advance(it, position - 1);
    return it->second;
}

CNodes::Entry CNodes::Item(const QTreeWidgetItem *node) const
{
    return node ? Item(ExplorerTree::Key(node)) : nullptr;
}

QList<CNodes::Entry> CNodes::Entries() const
{
    QList<Entry> all;
    all.reserve(Count());
    for (const auto &[sequence, entry] : entries_)
        all.append(entry);
    return all;
}

void CNodes::RemoveTreeNode(QTreeWidgetItem *node)
{
    while (node->childCount() > 0)
        RemoveTreeNode(node->child(0));
    const QString key = ExplorerTree::Key(node);
    Erase(key);
    if (tree_ && tree_->Find(key) == node)
        tree_->Remove(key);
    else
        delete node;
}

void CNodes::Remove(const QString &key)
{
    QTreeWidgetItem *node = tree_ ? tree_->Find(key) : nullptr;
    if (node) {
        while (node->childCount() > 0)
            RemoveTreeNode(node->child(0));
    }
    Erase(key);
    if (node)
        tree_->Remove(key);
}

void CNodes::Remove(const CNode *node)
{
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
    while (parent->childCount() > 0) {
        QTreeWidgetItem *first = parent->child(0);
        RemoveChildren(first);
        RemoveTreeNode(first);
    }
}

void CNodes::Clear()
{
    entries_.clear();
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
    if (index_.contains(Folded(newKey)))
        return;
    Insert(std::make_shared<CNode>(newKey, old->NodeType(), old->NodeData()), Folded(newKey));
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
    tree_->SetExpanded(node, false);
    tree_->SetExpanded(node, true);
    for (int i = 0; i < node->childCount(); ++i) {
        const Entry child = Item(node->child(i));
        if (!child)
            ObjectRequired();
        ExpandChildren(child.get(), status);
    }
    if (status)
        status(QStringLiteral("Ready"));
}
