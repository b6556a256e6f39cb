#pragma once

#include <QHash>
#include <QPointer>
#include <QTreeWidget>
#include <functional>

class ImageList;

// The explorer tree: a tree widget whose nodes are reached by their node
// keys, so that the rest of the program never handles tree items by
// position. Keys are unique regardless of letter case. Node images are keys
// of the tree's image list; a node may show another picture while selected.
//
// Expanding or collapsing a node from code runs the tree's expand or
// collapse handler at once, before the call returns, also when the node was
// already in that state; the user's clicks run the same handlers.
class ExplorerTree : public QTreeWidget {
    Q_OBJECT
public:
    // The relationship of a new node to its relative: its last child.
    static constexpr int tvwChild = 4;

    using NodeHandler = std::function<void(QTreeWidgetItem *node)>;

    explicit ExplorerTree(QWidget *parent = nullptr);

    void SetImageList(const ImageList *images) { images_ = images; }
    const ImageList *Images() const { return images_; }

    // Adds a node as the last child of the node keyed relativeKey, or at the
    // end of the root level when relativeKey is empty. An empty image gives
    // no picture. Raises 35602 for a key already in the tree, 35601 for a
    // relative that is not.
    QTreeWidgetItem *Add(const QString &relativeKey, int relationship, const QString &key, const QString &text,
                         const QString &image = {}, const QString &selectedImage = {});

    // The node of a key; raises "Element not found" (35601) when there is none.
    QTreeWidgetItem *Node(const QString &key) const;
    // The node of a key, or nullptr.
    QTreeWidgetItem *Find(const QString &key) const;
    bool Exists(const QString &key) const { return Find(key) != nullptr; }
    // Removes the node with every node below it; raises 35601 when there is none.
    void Remove(const QString &key);
    void ClearNodes();

    static QString Key(const QTreeWidgetItem *node);
    // Gives a node a new key; raises 35602 when another node has it.
    void SetKey(QTreeWidgetItem *node, const QString &newKey);

    static QString Image(const QTreeWidgetItem *node);
    static QString SelectedImage(const QTreeWidgetItem *node);
    void SetImage(QTreeWidgetItem *node, const QString &image);
    void SetSelectedImage(QTreeWidgetItem *node, const QString &image);

    // Expands or collapses a node and runs the matching handler.
    void SetExpanded(QTreeWidgetItem *node, bool expanded);

    QTreeWidgetItem *SelectedItem() const { return currentItem(); }
    void SetSelectedItem(QTreeWidgetItem *node);
    QTreeWidgetItem *DropHighlight() const { return dropHighlight_; }
    void SetDropHighlight(QTreeWidgetItem *node);
    // The node at a point of the tree's viewport, or nullptr.
    QTreeWidgetItem *HitTest(const QPoint &point) const { return itemAt(point); }

    void SetExpandHandler(NodeHandler handler) { expandHandler_ = std::move(handler); }
    void SetCollapseHandler(NodeHandler handler) { collapseHandler_ = std::move(handler); }

private:
    static QString Folded(const QString &key) { return key.toCaseFolded(); }
    void Forget(QTreeWidgetItem *node);
    // Raises "Element not found" for an image key the image list lacks.
    void CheckImage(const QString &image) const;
    void ApplyIcon(QTreeWidgetItem *node);
    void OnUserExpanded(QTreeWidgetItem *node);
    void OnUserCollapsed(QTreeWidgetItem *node);

    const ImageList *images_ = nullptr;
    QHash<QString, QTreeWidgetItem *> byKey_;
    QTreeWidgetItem *dropHighlight_ = nullptr;
    NodeHandler expandHandler_;
    NodeHandler collapseHandler_;
    bool settingState_ = false;
};
