/*
 * Keeps a tree widget whose nodes are found by case-folded key through the index byKey_. Nodes
 * must be added, renamed and removed through this class, because the index, the cached last
 * relative, the drop highlight and the pending batch all hold plain item pointers. Between
 * BeginBatch and EndBatch new children of one parent are collected and attached together. Mouse
 * and key events are passed to installed handlers, and while a drag begun by Drag is on, they
 * steer the drag instead until FinishDrop ends it. Pictures come from the image list and are
 * cached as icons.
 */
#include "shell/ExplorerTree.h"

#include "core/dao/RuntimeError.h"
#include "shell/ImageList.h"
#include "shell/NodeKey.h"

#include <QCursor>
#include <QHeaderView>
#include <QStyle>
#include <QFontMetrics>
#include <algorithm>
#include <utility>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
enum Role { KeyRole = Qt::UserRole + 1, ImageRole, SelectedImageRole };

// Raised for a missing image key as well as for a missing node.
constexpr long ElementNotFound = 35601;
constexpr long KeyNotUnique = 35602;

[[noreturn]] void NotFound() { throw RuntimeError(ElementNotFound, QStringLiteral("Element not found")); }
[[noreturn]] void NotUnique() { throw RuntimeError(KeyNotUnique, QStringLiteral("Key is not unique in collection")); }

QString Folded(const QString &key) { return NodeKey::Folded(key); }
}

ExplorerTree::ExplorerTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The one column is as wide as the widest node shown (see Widen), so
    // that a node deep in the catalog is scrolled to rather than cut off.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    // The main window hears of every move over the tree, not only of drags.
    viewport()->setMouseTracking(true);
    connect(this, &QTreeWidget::itemExpanded, this, &ExplorerTree::OnUserExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &ExplorerTree::OnUserCollapsed);
    // The picture depends on which node is current, so a change redraws both the node left and the
    // node entered.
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
    // Checked only when a relative is given; for a root node the relationship is ignored.
    if (relationship != tvwChild && !relativeKey.isEmpty())
        throw RuntimeError(RuntimeErrorNumber::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
    // Everything that can raise comes before the item is created, so a refused node leaves neither
    // an item nor a key behind.
    const QString folded = Folded(key);
    if (byKey_.contains(folded))
        NotUnique();
    CheckImage(image);
    if (selectedImage != image)
        CheckImage(selectedImage);
    QTreeWidgetItem *relative = nullptr;
    if (!relativeKey.isEmpty()) {
        // Adding many children to one parent looks the parent up once. The cached key is compared
        // exactly; a different spelling merely goes through Node again. Forget, SetKey and
        // ClearNodes drop the cache so that it never points to a deleted or renamed node.
        if (!lastRelative_ || relativeKey != lastRelativeKey_) {
            lastRelative_ = Node(relativeKey);
            lastRelativeKey_ = relativeKey;
        }
        relative = lastRelative_;
    }
    auto *node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, KeyRole, key);
    node->setData(0, ImageRole, image);
    node->setData(0, SelectedImageRole, selectedImage);
    // A batched node has no parent until EndBatch, though its key can already be found through
    // byKey_.
    if (relative && relative == batchParent_)
        batch_.append(node);
    else if (relative)
        relative->addChild(node);
    else
        addTopLevelItem(node);
    byKey_.insert(folded, node);
    ApplyIcon(node);
    // Widen counts levels through parent(), which a pending node does not have yet, so EndBatch
    // measures it later.
    if (!batch_.contains(node))
        Widen({node});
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

// Takes a whole subtree out of the index without deleting the attached items. It reads the keys
// from the items, so it must run while they still exist.
void ExplorerTree::Forget(QTreeWidgetItem *node)
{
    for (int i = 0; i < node->childCount(); ++i)
        Forget(node->child(i));
    byKey_.remove(Folded(Key(node)));
    if (dropHighlight_ == node)
        dropHighlight_ = nullptr;
    if (lastRelative_ == node)
        lastRelative_ = nullptr;
    // Pending children are not attached to their parent, so deleting the parent would not delete
    // them; they are freed here. The list is emptied first so that it holds no deleted item.
    if (batchParent_ == node) {
        const QList<QTreeWidgetItem *> pending = std::exchange(batch_, {});
        batchParent_ = nullptr;
        for (QTreeWidgetItem *child : pending) {
            Forget(child);
            delete child;
        }
    }
}

void ExplorerTree::Remove(const QString &key)
{
    QTreeWidgetItem *node = Node(key);
    Forget(node);
    // The node may itself be waiting in the batch, where EndBatch would otherwise attach a deleted
    // item.
    batch_.removeOne(node);
    delete node;
}

void ExplorerTree::BeginBatch(QTreeWidgetItem *parent)
{
    // Attaches what an earlier batch still holds, so that a new batch does not lose it.
    EndBatch();
    batchParent_ = parent;
}

void ExplorerTree::EndBatch()
{
    if (batchParent_ && !batch_.isEmpty()) {
        // One call for the whole list lets the widget insert the rows together instead of one by
        // one.
        batchParent_->addChildren(batch_);
        Widen(batch_);
    }
    batch_.clear();
    batchParent_ = nullptr;
}

void ExplorerTree::ClearNodes()
{
    // Pending nodes do not belong to the widget yet, so clear() below would not free them.
    qDeleteAll(batch_);
    batch_.clear();
    batchParent_ = nullptr;
    byKey_.clear();
    lastRelative_ = nullptr;
    dropHighlight_ = nullptr;
    clear();
    // Widen only ever raises this width; removing nodes one by one does not narrow the column.
    contentWidth_ = 0;
    FitColumn();
}

// Measures only the nodes just added, all children of one parent, so that
// a large level costs one pass over its own names and no more.
void ExplorerTree::Widen(const QList<QTreeWidgetItem *> &nodes)
{
    if (nodes.isEmpty())
        return;
    // With two ancestors and a decorated root this gives 1 + 2 = 3 levels. At an indentation of
    // 20, an icon of 16 and a widest name of 100, the width needed is 3 * 20 + 16 + 100 + 12 =
    // 188.
    int levels = rootIsDecorated() ? 1 : 0;
    for (const QTreeWidgetItem *parent = nodes.first()->parent(); parent; parent = parent->parent())
        ++levels;
    // Bold names (the user ADMIN) are the widest a name can be drawn.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (const QTreeWidgetItem *node : nodes)
        widest = std::max(widest, metrics.horizontalAdvance(node->text(0)));
    const int icon = iconSize().isValid() ? iconSize().width() : style()->pixelMetric(QStyle::PM_SmallIconSize);
    constexpr int Margins = 12;
    const int needed = levels * indentation() + icon + widest + Margins;
    if (needed > contentWidth_) {
        contentWidth_ = needed;
        FitColumn();
    }
}

void ExplorerTree::FitColumn()
{
    // Never narrower than the viewport, so that short names still leave a column that fills the
    // view.
    if (columnCount() > 0)
        header()->resizeSection(0, std::max(contentWidth_, viewport()->width()));
}

void ExplorerTree::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    FitColumn();
}

// A null node gives an empty key. Image and SelectedImage have no such test and need a real node.
QString ExplorerTree::Key(const QTreeWidgetItem *node) { return node ? node->data(0, KeyRole).toString() : QString(); }

void ExplorerTree::SetKey(QTreeWidgetItem *node, const QString &newKey)
{
    // The node may be its own holder, so a change of letter case alone, such as "Abc" to "ABC", is
    // allowed.
    QTreeWidgetItem *holder = Find(newKey);
    if (holder && holder != node)
        NotUnique();
    // The old key is read from the node, so its index entry must go before the new key is stored.
    byKey_.remove(Folded(Key(node)));
    if (lastRelative_ == node)
        lastRelative_ = nullptr;
    node->setData(0, KeyRole, newKey);
    byKey_.insert(Folded(newKey), node);
}

QString ExplorerTree::Image(const QTreeWidgetItem *node) { return node->data(0, ImageRole).toString(); }

QString ExplorerTree::SelectedImage(const QTreeWidgetItem *node) { return node->data(0, SelectedImageRole).toString(); }

void ExplorerTree::CheckImage(const QString &image) const
{
    // An empty key means no picture, and without an image list there is nothing to check against;
    // both pass.
    if (!image.isEmpty() && images_)
        IconOf(image);
}

const QIcon &ExplorerTree::IconOf(const QString &image) const
{
    // The reference returned points into the cache and may become invalid when another icon is
    // inserted, so callers use it at once.
    auto found = icons_.constFind(image);
    if (found == icons_.constEnd()) {
        if (!images_->Contains(image))
            NotFound();
        found = icons_.insert(image, images_->Icon(image));
    }
    return *found;
}

void ExplorerTree::SetImage(QTreeWidgetItem *node, const QString &image)
{
    // Checked before anything is stored, so an unknown image leaves the node as it was.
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
    // Without a selected image the node keeps its normal picture while current.
    const QString selected = SelectedImage(node).isEmpty() ? image : SelectedImage(node);
    const QString shown = node == currentItem() ? selected : image;
    // An image accepted before an image list was set has not been checked. If the list lacks it,
    // the node is drawn without a picture instead of raising in the middle of a selection change.
    const bool known = icons_.contains(shown) || images_->Contains(shown);
    node->setIcon(0, known ? IconOf(shown) : QIcon());
}

void ExplorerTree::SetExpanded(QTreeWidgetItem *node, bool expanded)
{
    // Qt emits its expanded or collapsed signal inside setExpanded, and only when the state really
    // changes. The flag silences the slots meanwhile, so the direct call below runs the handler
    // exactly once. It is reset before that call, so the handler can itself expand or collapse
    // other nodes.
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
    // The old node is cleared before the new one is painted, so passing the same node twice leaves
    // it highlighted.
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

// The values add up as bits: left and right together give 1 | 2 = 3.
int ExplorerTree::ButtonMask(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

// Bits again: Shift with Alt gives 1 | 4 = 5.
int ExplorerTree::ShiftMask(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// The main window learns of a press while the selection is still the one
// from before it.
void ExplorerTree::mousePressEvent(QMouseEvent *event)
{
    // A further press during a drag is swallowed, so it neither moves the selection nor reaches
    // the press handler.
    if (dragMode_) {
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    if (mouseDownHandler_)
        mouseDownHandler_(ButtonMask(event->button()), ShiftMask(event->modifiers()), at.x(), at.y());
    QTreeWidget::mousePressEvent(event);
}

// With a button held the selection stays where the press put it, so that
// only a drag carries a node anywhere.
void ExplorerTree::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (dragMode_) {
        const bool over = viewport()->rect().contains(at);
        if (!over && !pointerOver_)
            return;
        // The first move inside reports 0, further moves inside 2, and the move that leaves 1.
        // After that nothing is reported until the pointer comes back in.
        const int state = !over ? 1 : pointerOver_ ? 2 : 0;
        pointerOver_ = over;
        if (dragOverHandler_)
            dragOverHandler_(this, at.x(), at.y(), state);
        return;
    }
    // A move event names no single button, so the mask is taken from all the buttons held down.
    if (mouseMoveHandler_)
        mouseMoveHandler_(ButtonMask(event->buttons()), ShiftMask(event->modifiers()), at.x(), at.y());
    // Tested again because the move handler may just have started a drag.
    if (dragMode_ || event->buttons() != Qt::NoButton)
        return;
    QTreeWidget::mouseMoveEvent(event);
}

void ExplorerTree::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (dragMode_) {
        // During a drag the release of any button is the drop, and the release handler is not told
        // of it.
        FinishDrop(at);
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
    if (mouseUpHandler_)
        mouseUpHandler_(ButtonMask(event->button()), ShiftMask(event->modifiers()), at.x(), at.y());
}

void ExplorerTree::keyPressEvent(QKeyEvent *event)
{
    int keyAscii = 0;
    // Both Enter keys report 13; other keys report the first character they type, and keys without
    // text report nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        keyAscii = 13;
    else if (!event->text().isEmpty())
        keyAscii = event->text().at(0).unicode();
    if (keyAscii != 0 && keyPressHandler_) {
        keyPressHandler_(keyAscii);
        // A handler that sets the code to 0 has used up the key, and the tree's own handling is
        // skipped.
        if (keyAscii == 0) {
            event->accept();
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void ExplorerTree::Drag(int action)
{
    if (action == BeginDrag) {
        if (dragMode_)
            return;
        dragMode_ = true;
        // Decides whether the first move of the drag counts as entering the tree (0) or as staying
        // over it (2).
        pointerOver_ = viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos()));
        ShowDragPointer();
        return;
    }
    if (action != EndDrag || !dragMode_)
        return;
    // Ending a drag from code acts like a release at the pointer's present position.
    FinishDrop(viewport()->mapFromGlobal(QCursor::pos()));
}

// A drop inside the tree goes to the drop handler; one outside it only
// clears the highlight.
void ExplorerTree::FinishDrop(const QPoint &at)
{
    const bool over = viewport()->rect().contains(at);
    // The drag is over before the drop handler runs, so whatever the handler opens or starts meets
    // normal mouse handling.
    EndDragMode();
    if (over && dragDropHandler_)
        dragDropHandler_(this, at.x(), at.y(), 2);
    else if (!over)
        SetDropHighlight(nullptr);
}

void ExplorerTree::EndDragMode()
{
    dragMode_ = false;
    pointerOver_ = false;
    viewport()->unsetCursor();
}

void ExplorerTree::SetDragIcon(const QPixmap &icon)
{
    dragIcon_ = icon;
    if (dragMode_)
        ShowDragPointer();
}

void ExplorerTree::ShowDragPointer()
{
    viewport()->setCursor(dragIcon_.isNull() ? QCursor(Qt::DragMoveCursor) : QCursor(dragIcon_));
}

// A persistent index becomes invalid when its row is removed, where a kept item pointer would
// dangle; Referenced then returns nullptr.
QPersistentModelIndex ExplorerTree::Reference(QTreeWidgetItem *node) const
{
    return node ? QPersistentModelIndex(indexFromItem(node)) : QPersistentModelIndex();
}

QTreeWidgetItem *ExplorerTree::Referenced(const QPersistentModelIndex &reference) const
{
    return reference.isValid() ? itemFromIndex(reference) : nullptr;
}
