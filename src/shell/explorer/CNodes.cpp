/*
 * Creates, finds, re-keys and removes explorer nodes together with their registry entries. The
 * registry holds only the tree pointer and two counters; the records themselves sit in a
 * Registration on each tree node, so removing a node takes its entry along. All ways of adding
 * meet in AddUnder, and EntryOf turns a registration into a CNode when one is first wanted.
 * SetTreeview has to come first: without a tree, lookups find nothing and adding raises "Object
 * required" inside the handled step.
 */
#include "shell/explorer/CNodes.h"

#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/explorer/NodeKinds.h"

#include <algorithm>

namespace {
QString Folded(const QString &key) { return NodeKey::Folded(key); }

[[noreturn]] void ObjectRequired() { ProgramError::Raise(ProgramError::ObjectRequired); }

// A node that holds nothing and that no refill gives anything: a field,
// column, user or privilege, the Special Columns folder, a placeholder.
// Collapsed and expanded again it would end as it began, and the view would
// have looked for its row among all its siblings twice on the way.
bool StaysEmpty(QTreeWidgetItem *node, const ExplorerTree::Registration &registration)
{
    if (node->childCount() > 0)
        return false;
    const NodeKinds::Kind *kind = NodeKinds::Find(registration.nodeType);
    // A type that NodeKinds does not know counts as staying empty, just like a known type that is
    // not expandable.
    return !kind || !kind->expandable;
}
}

CNodes &Nodes()
{
    static CNodes registry;
    return registry;
}

void CNodes::SetTreeview(ExplorerTree *tree) { tree_ = tree; }

ExplorerTree *CNodes::Treeview() const { return tree_; }

// Null means no tree or no selection; a selected node without a registration is treated as an
// error instead.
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
    // Whether there is a relation travels as its own flag, so that AddUnder need not read an empty
    // key as "no relation".
    return EntryOf(AddUnder(relation ? relation->Key : QString(), relation != nullptr, relationship, nodeType,
                            nodeData, text, image, selectedImage));
}

CNodes::Entry CNodes::Add(QTreeWidgetItem *relation, int relationship, const QString &nodeType,
                          const QString &nodeData, const QString &text, const QString &image,
                          const QString &selectedImage)
{
    return EntryOf(AddUnder(ExplorerTree::Key(relation), relation != nullptr, relationship, nodeType, nodeData, text,
                            image, selectedImage));
}

// Without this overload a literal nullptr would be ambiguous between the CNode and the
// QTreeWidgetItem versions.
CNodes::Entry CNodes::Add(std::nullptr_t, int relationship, const QString &nodeType, const QString &nodeData,
                          const QString &text, const QString &image, const QString &selectedImage)
{
    return EntryOf(AddUnder(QString(), false, relationship, nodeType, nodeData, text, image, selectedImage));
}

QTreeWidgetItem *CNodes::AddNode(QTreeWidgetItem *relation, const QString &nodeType, const QString &nodeData,
                                 const QString &text, const QString &image)
{
    return AddUnder(ExplorerTree::Key(relation), relation != nullptr, ExplorerTree::tvwChild, nodeType, nodeData, text,
                    image, QString());
}

bool CNodes::AddPlaceholder(const CNode *relation)
{
    return AddUnder(relation ? relation->Key : QString(), relation != nullptr, ExplorerTree::tvwChild, QString(),
                    QString(), QString(), QString(), QString()) != nullptr;
}

bool CNodes::AddPlaceholder(QTreeWidgetItem *relation)
{
    return AddUnder(ExplorerTree::Key(relation), relation != nullptr, ExplorerTree::tvwChild, QString(), QString(),
                    QString(), QString(), QString()) != nullptr;
}

// Works out the key, fills a registration and hands both to the tree. Each step that can raise
// runs under StandardHandler, and a step that fails there makes the result null.
QTreeWidgetItem *CNodes::AddUnder(const QString &relationKey, bool hasRelation, int relationship,
                                  const QString &nodeType, const QString &nodeData, const QString &text,
                                  const QString &image, const QString &selectedImage)
{
    const QString routine = QStringLiteral("CNodes.Add");
    ProcedureScope scope(routine);

    // A placeholder is filed under its number alone.
    QString key;
    // Zero marks a node with a real key; the counter is raised before use, so the first
    // placeholder gets 1.
    std::int32_t number = 0;
    if (nodeType.isEmpty()) {
        number = ++placeholders_;
    } else if (nodeType == QLatin1String("DSN")) {
        key = NodeKey::DataSource(nodeData);
    } else {
        // Every type except a data source and a placeholder builds its key from that of its
        // relation, so a missing relation is caught before the key is made.
        if (!StandardHandler::RunStep(routine, [&] {
                if (!hasRelation)
                    ObjectRequired();
            }))
            return nullptr;
        key = NodeKey::Child(relationKey, nodeType, nodeData);
    }

    // The entry is filed with its tree node, so that a node the tree refuses
    // leaves no entry behind. It is made when it is first asked for: most
    // nodes of a long level go again unseen.
    ExplorerTree::Registration registration;
    // The number is used up even if the tree then refuses the node. Gaps do no harm, as Entries
    // only compares sequences.
    registration.sequence = ++nextSequence_;
    registration.nodeType = nodeType;
    registration.nodeData = nodeData;
    const QString shownWhenSelected = selectedImage.isEmpty() ? image : selectedImage;
    QTreeWidgetItem *node = nullptr;
    if (!StandardHandler::RunStep(routine, [&] {
            if (!tree_)
                ObjectRequired();
            const QString relative = hasRelation ? relationKey : QString();
            // Without an image no selected image is passed either, even if the caller gave one.
            // With the image "DSN Ghost" and no selected image, "DSN Ghost" serves for both.
            const QString selected = image.isEmpty() ? QString() : shownWhenSelected;
            node = number != 0
                       ? tree_->AddNumbered(relative, relationship, number, text, image, selected, registration)
                       : tree_->AddRegistered(relative, relationship, key, text, image, selected, registration);
        }))
        return nullptr;
    return node;
}

CNodes::Entry CNodes::EntryOf(QTreeWidgetItem *node)
{
    ExplorerTree::Registration *registration = ExplorerTree::RegistrationOf(node);
    if (!registration)
        return nullptr;
    // The entry is stored on first use, so later calls return the same object. From then on the
    // entry holds the current node data: SetNodeData does not write back to the registration.
    if (!registration->entry)
        registration->entry =
            std::make_shared<CNode>(ExplorerTree::Key(node), registration->nodeType, registration->nodeData);
    return registration->entry;
}

int CNodes::Count() const { return tree_ ? tree_->RegisteredCount() : 0; }

CNodes::Entry CNodes::Item(const QString &key) const { return tree_ ? EntryOf(tree_->Find(key)) : nullptr; }

// Position 1 is the first entry added. Each call sorts all registered nodes and makes their
// entries, so a loop over many positions should take Entries once instead.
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
    if (!tree_)
        return {};
    QList<QTreeWidgetItem *> ordered = tree_->RegisteredNodes();
    // Sorted by sequence because the order wanted is that of adding, not the one the tree hands
    // its nodes out in. A node given a different key counts as added last.
    std::sort(ordered.begin(), ordered.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return ExplorerTree::RegistrationOf(a)->sequence < ExplorerTree::RegistrationOf(b)->sequence;
    });
    QList<Entry> all;
    all.reserve(ordered.size());
    for (QTreeWidgetItem *node : ordered)
        all.append(EntryOf(node));
    return all;
}

void CNodes::Remove(const QString &key)
{
    if (tree_ && tree_->Find(key))
        tree_->Remove(key);
}

void CNodes::Remove(const CNode *node)
{
    // The key is copied because removing the node may destroy the very CNode that holds it, while
    // the tree still works with the reference.
    if (node)
        Remove(QString(node->Key));
}

void CNodes::Remove(QTreeWidgetItem *node)
{
    if (node)
        Remove(ExplorerTree::Key(node));
}

// The level leaves tree and registry in one sweep, as the entries go with
// their nodes.
void CNodes::RemoveChildren(QTreeWidgetItem *parent)
{
    // Unlike Remove, a null parent raises here. Without a tree the children are detached and
    // deleted directly, and each takes its own subtree with it.
    if (!parent)
        ObjectRequired();
    if (tree_)
        tree_->RemoveChildren(parent);
    else
        qDeleteAll(parent->takeChildren());
}

void CNodes::Clear()
{
    if (tree_)
        tree_->ClearNodes();
}

void CNodes::ChangeKey(const QString &oldKey, const QString &newKey)
{
    QTreeWidgetItem *node = tree_ ? tree_->Find(oldKey) : nullptr;
    const Entry old = EntryOf(node);
    if (!old)
        return;
    // A new spelling of the same key keeps the entry and only respells it.
    if (Folded(oldKey) == Folded(newKey)) {
        // Changed in place, so whoever holds this entry sees the new spelling, and its place in
        // the order stays.
        old->Key = newKey;
        tree_->SetKey(node, newKey);
        return;
    }
    // This check must follow the one for a mere respelling: keys are compared regardless of case,
    // so "abc" to "ABC" would find the node itself and be refused.
    if (tree_->Find(newKey))
        return;
    tree_->SetKey(node, newKey);
    ExplorerTree::Registration *registration = ExplorerTree::RegistrationOf(node);
    // A fresh entry is made, so one held from before keeps the old key. Type and data come from
    // the old entry, which includes changes made through SetNodeData. The new sequence moves the
    // node to the end of Entries.
    registration->entry = std::make_shared<CNode>(newKey, old->NodeType(), old->NodeData());
    registration->sequence = ++nextSequence_;
}

// Goes depth first, one level per call. For a parent P with a single empty child C, status hears
// "Expanding P", "Expanding C", "Ready", "Ready".
void CNodes::ExpandChildren(const CNode *parent, const StatusLine &status)
{
    if (!parent)
        ObjectRequired();
    if (status)
        status(QStringLiteral("Expanding ") + parent->Key);
    QTreeWidgetItem *node = tree_->Node(parent->Key);
    // Collapsing and expanding come before the loop because expansion may rebuild the level; the
    // children must be read only afterwards.
    tree_->SetExpanded(node, false);
    tree_->SetExpanded(node, true);
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem *child = node->child(i);
        const ExplorerTree::Registration *registration = ExplorerTree::RegistrationOf(child);
        if (!registration)
            ObjectRequired();
        if (StaysEmpty(child, *registration)) {
            // The walk still tells of it, as of every node it passes.
            if (status) {
                status(QStringLiteral("Expanding ") + ExplorerTree::Key(child));
                status(QStringLiteral("Ready"));
            }
            continue;
        }
        // The temporary Entry lives until the whole call returns, so the raw pointer stays valid
        // even if the registration lets go of the entry meanwhile.
        ExpandChildren(EntryOf(child).get(), status);
    }
    if (status)
        status(QStringLiteral("Ready"));
}
