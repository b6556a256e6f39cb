#include "shell/ExplorerTree.h"

#include "core/dao/RuntimeError.h"
#include "shell/ImageList.h"

namespace {
enum Role { KeyRole = Qt::UserRole + 1, ImageRole, SelectedImageRole };

constexpr long ElementNotFound = 35601;
constexpr long KeyNotUnique = 35602;

[[noreturn]] void NotFound() { throw RuntimeError(ElementNotFound, QStringLiteral("Element not found")); }
[[noreturn]] void NotUnique() { throw RuntimeError(KeyNotUnique, QStringLiteral("Key is not unique in collection")); }
}

ExplorerTree::ExplorerTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemExpanded, this, &ExplorerTree::OnUserExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &ExplorerTree::OnUserCollapsed);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *now, QTreeWidgetItem *before) {
        if (before)
            ApplyIcon(before);
        if (now)
            ApplyIcon(now);
    });
}

QTreeWidgetItem *ExplorerTree::Add(const QString &relativeKey, int relationship, const QString &key,
                                   const QString &text, const QString &image, const QString &selectedImage)
{
    if (relationship != tvwChild && !relativeKey.isEmpty())
        throw RuntimeError(RuntimeErrorNumber::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
    if (Find(key))
        NotUnique();
    CheckImage(image);
    CheckImage(selectedImage);
    QTreeWidgetItem *relative = relativeKey.isEmpty() ? nullptr : Node(relativeKey);
    auto *node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, KeyRole, key);
    node->setData(0, ImageRole, image);
    node->setData(0, SelectedImageRole, selectedImage);
    if (relative)
        relative->addChild(node);
    else
        addTopLevelItem(node);
    byKey_.insert(Folded(key), node);
    ApplyIcon(node);
    return node;
}

QTreeWidgetItem *ExplorerTree::Node(const QString &key) const
{
    QTreeWidgetItem *node = Find(key);
    if (!node)
        NotFound();
    return node;
}

QTreeWidgetItem *ExplorerTree::Find(const QString &key) const { return byKey_.value(Folded(key), nullptr); }

void ExplorerTree::Forget(QTreeWidgetItem *node)
{
    for (int i = 0; i < node->childCount(); ++i)
        Forget(node->child(i));
    byKey_.remove(Folded(Key(node)));
    if (dropHighlight_ == node)
        dropHighlight_ = nullptr;
}

void ExplorerTree::Remove(const QString &key)
{
    QTreeWidgetItem *node = Node(key);
    Forget(node);
    delete node;
}

void ExplorerTree::ClearNodes()
{
    byKey_.clear();
    dropHighlight_ = nullptr;
    clear();
}

QString ExplorerTree::Key(const QTreeWidgetItem *node) { return node ? node->data(0, KeyRole).toString() : QString(); }

void ExplorerTree::SetKey(QTreeWidgetItem *node, const QString &newKey)
{
    QTreeWidgetItem *holder = Find(newKey);
    if (holder && holder != node)
        NotUnique();
    byKey_.remove(Folded(Key(node)));
    node->setData(0, KeyRole, newKey);
    byKey_.insert(Folded(newKey), node);
}

QString ExplorerTree::Image(const QTreeWidgetItem *node) { return node->data(0, ImageRole).toString(); }

QString ExplorerTree::SelectedImage(const QTreeWidgetItem *node) { return node->data(0, SelectedImageRole).toString(); }

void ExplorerTree::CheckImage(const QString &image) const
{
    if (!image.isEmpty() && images_ && !images_->Contains(image))
        NotFound();
}

void ExplorerTree::SetImage(QTreeWidgetItem *node, const QString &image)
{
    CheckImage(image);
    node->setData(0, ImageRole, image);
    ApplyIcon(node);
}

void ExplorerTree::SetSelectedImage(QTreeWidgetItem *node, const QString &image)
{
    CheckImage(image);
    node->setData(0, SelectedImageRole, image);
    ApplyIcon(node);
}

// A node added without an image has no picture at all, whatever its
// selected image says.
void ExplorerTree::ApplyIcon(QTreeWidgetItem *node)
{
    const QString image = Image(node);
    if (image.isEmpty() || !images_) {
        node->setIcon(0, QIcon());
        return;
    }
    const QString selected = SelectedImage(node).isEmpty() ? image : SelectedImage(node);
    const QString shown = node == currentItem() ? selected : image;
    node->setIcon(0, images_->Contains(shown) ? images_->Icon(shown) : QIcon());
}

void ExplorerTree::SetExpanded(QTreeWidgetItem *node, bool expanded)
{
    settingState_ = true;
    node->setExpanded(expanded);
    settingState_ = false;
    const NodeHandler &handler = expanded ? expandHandler_ : collapseHandler_;
    if (handler)
        handler(node);
}

void ExplorerTree::SetSelectedItem(QTreeWidgetItem *node)
{
    setCurrentItem(node);
    if (node)
        node->setSelected(true);
}

void ExplorerTree::SetDropHighlight(QTreeWidgetItem *node)
{
    if (dropHighlight_)
        dropHighlight_->setBackground(0, QBrush());
    dropHighlight_ = node;
    if (node)
        node->setBackground(0, palette().highlight());
}

void ExplorerTree::OnUserExpanded(QTreeWidgetItem *node)
{
    if (!settingState_ && expandHandler_)
        expandHandler_(node);
}

void ExplorerTree::OnUserCollapsed(QTreeWidgetItem *node)
{
    if (!settingState_ && collapseHandler_)
        collapseHandler_(node);
}
