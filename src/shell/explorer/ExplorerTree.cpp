#include "shell/explorer/ExplorerTree.h"

#include "core/FlagScope.h"
#include "core/dao/RuntimeError.h"
#include "gui/CMouseSleeper.h"
#include "shell/kit/ImageList.h"
#include "shell/explorer/ItemPool.h"
#include "shell/explorer/NodeKey.h"
#include "core/dao/ProgramErrors.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStyle>
#include <QStyleHints>
#include <QtMath>
#include <algorithm>
#include <deque>
#include <limits>
#include <utility>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

[[noreturn]] void NotFound() { ProgramError::Raise(ProgramError::ElementNotFound); }
[[noreturn]] void NotUnique() { ProgramError::Raise(ProgramError::KeyNotUnique); }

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
    // A click does not hand the tree the focus on its way in: the press
    // takes it itself, once it knows the node it was made on (see Press).
    setFocusPolicy(Qt::TabFocus);
    names_ = NameWidths(NameFont());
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
    return AddRegistered(relativeKey, relationship, key, text, image, selectedImage, {});
}

QTreeWidgetItem *ExplorerTree::AddRegistered(const QString &relativeKey, int relationship, const QString &key,
                                             const QString &text, const QString &image,
                                             const QString &selectedImage, Registration registration)
{
    if (const std::int32_t number = KeyNumber(key))
        return AddKeyed(relativeKey, relationship, key, QString(), number, text, image, selectedImage,
                        std::move(registration));
    return AddKeyed(relativeKey, relationship, key, FiledKey::Of(key).text, 0, text, image, selectedImage,
                    std::move(registration));
}

QTreeWidgetItem *ExplorerTree::AddNumbered(const QString &relativeKey, int relationship, std::int32_t number,
                                           const QString &text, const QString &image, const QString &selectedImage,
                                           Registration registration)
{
    if (number <= 0)
        ProgramError::Raise(ProgramError::InvalidProcedureCall);
    return AddKeyed(relativeKey, relationship, QString(), QString(), number, text, image, selectedImage,
                    std::move(registration));
}

QTreeWidgetItem *ExplorerTree::AddKeyed(const QString &relativeKey, int relationship, const QString &key,
                                        const QString &filed, std::int32_t number, const QString &text,
                                        const QString &image, const QString &selectedImage,
                                        Registration registration)
{
    if (relationship != tvwChild && !relativeKey.isEmpty())
        ProgramError::Raise(ProgramError::InvalidProcedureCall);
    const auto taken = [&] {
        if (registration.sequence != 0)
            ProgramError::Raise(ProgramError::KeyAlreadyAssociated);
        NotUnique();
    };
    // A named key is looked up once, for a free place that it fills once the
    // node stands. A number is filed with its node.
    const FiledKey filedKey = number != 0 ? FiledKey{} : FiledKey::Hashed(filed);
    std::size_t place = NamedNodes::Taken;
    if (number != 0) {
        if (byNumber_.Value(number))
            taken();
    } else {
        place = byKey_.Claim(filedKey.hash, IsKey(filedKey));
        if (place == NamedNodes::Taken)
            taken();
    }
    const QIcon *icon = !image.isEmpty() && images_ ? &IconOf(image) : nullptr;
    if (selectedImage != image)
        CheckImage(selectedImage);
    QTreeWidgetItem *relative = relativeKey.isEmpty() ? nullptr : Relative(relativeKey);
    if (registration.sequence != 0)
        ++registered_;
    const bool folded = number == 0 && filed.constData() != key.constData() && filed != key;
    auto *node =
        new KeyedItem(text, key, folded, number, Pictures::Of(image, selectedImage), std::move(registration));
    node->filedHash = filedKey.hash;
    if (number != 0)
        byNumber_.Insert(number, node);
    else
        byKey_.Put(place, filedKey.hash, node);
    // A new node is never the selected one: it shows its image.
    if (icon)
        node->SetPicture(*icon);
    if (relative && relative == batchParent_) {
        batch_.append(node);
        batchWidest_ = std::max(batchWidest_, names_.Of(text));
    } else if (relative && !relative->treeWidget()) {
        // Below a node of the batch: measured with the batch, one level
        // deeper for every step down.
        relative->addChild(node);
        if (!text.isEmpty()) {
            int below = 1;
            for (const QTreeWidgetItem *up = relative; up->parent(); up = up->parent())
                ++below;
            batchWidest_ = std::max(batchWidest_, below * indentation() + names_.Of(text));
        }
    } else {
        if (relative)
            relative->addChild(node);
        else
            addTopLevelItem(node);
        Widen(node, names_.Of(text));
    }
    // A numbered node, a placeholder mostly, is hardly ever a relative: its
    // key is not spelled for the chance.
    lastAdded_ = number != 0 ? nullptr : node;
    if (number == 0)
        lastAddedKey_ = key;
    return node;
}

const ExplorerTree::Pictures *ExplorerTree::Pictures::Of(const QString &image, const QString &selectedImage)
{
    if (image.isEmpty() && selectedImage.isEmpty())
        return nullptr;
    // Kept for the program's life: nodes point to them. Nodes come in runs
    // with the same pair.
    static std::deque<Pictures> kept;
    static const Pictures *last = nullptr;
    const auto same = [&](const Pictures &pictures) {
        return pictures.image == image && pictures.selectedImage == selectedImage;
    };
    if (last && same(*last))
        return last;
    const auto found = std::find_if(kept.cbegin(), kept.cend(), same);
    last = found != kept.cend() ? &*found : &kept.emplace_back(Pictures{image, selectedImage});
    return last;
}

QString ExplorerTree::KeyedItem::Filed() const { return folded ? Folded(key) : key; }

// Kept until the program ends, so that a node deleted late in its ending
// still has a pool to go back to.
ItemPool &ExplorerTree::KeyedItem::Pool()
{
    static ItemPool *pool = new ItemPool(sizeof(KeyedItem));
    return *pool;
}

void *ExplorerTree::KeyedItem::operator new(std::size_t size)
{
    return size <= Pool().Size() ? Pool().Take() : ::operator new(size);
}

void ExplorerTree::KeyedItem::operator delete(void *block, std::size_t size)
{
    if (size <= Pool().Size())
        Pool().Give(block);
    else
        ::operator delete(block);
}

QVariant ExplorerTree::KeyedItem::data(int column, int role) const
{
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
        return text_.isEmpty() ? QVariant() : QVariant(text_);
    if (column == 0 && role == Qt::DecorationRole)
        return picture_.isNull() ? QVariant() : QVariant(picture_);
    return QTreeWidgetItem::data(column, role);
}

void ExplorerTree::KeyedItem::setData(int column, int role, const QVariant &value)
{
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        QString text = value.toString();
        if (text.isNull() == text_.isNull() && text == text_)
            return;
        text_ = std::move(text);
        emitDataChanged();
        return;
    }
    if (column == 0 && role == Qt::DecorationRole) {
        SetPicture(value.value<QIcon>());
        return;
    }
    QTreeWidgetItem::setData(column, role, value);
}

void ExplorerTree::KeyedItem::SetPicture(const QIcon &picture)
{
    if (picture.cacheKey() == picture_.cacheKey())
        return;
    picture_ = picture;
    emitDataChanged();
}

QString ExplorerTree::NumberedKey(std::int32_t number) { return u'K' + QString::number(number); }

ExplorerTree::FiledKey ExplorerTree::FiledKey::Of(const QString &key)
{
    for (const QChar c : key)
        if (c.unicode() >= 0x80)
            return {Folded(key)};
    return {key};
}

namespace {
constexpr char16_t AsciiLower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}
}

// Compared from the end: keys met in one bucket are mostly siblings, which
// share their parent's key and differ only in their names at the end.
ExplorerTree::FiledKey ExplorerTree::FiledKey::Hashed(const QString &text) { return {text, Hash(text, Seed())}; }

bool ExplorerTree::FiledKey::Same(const QString &a, const QString &b) noexcept
{
    if (a.size() != b.size())
        return false;
    const auto *x = reinterpret_cast<const char16_t *>(a.constData());
    const auto *y = reinterpret_cast<const char16_t *>(b.constData());
    if (x == y)
        return true;
    for (qsizetype i = a.size(); i-- > 0;)
        if (x[i] != y[i] && AsciiLower(x[i]) != AsciiLower(y[i]))
            return false;
    return true;
}

// FNV-1a over the units, ASCII letters lower-cased, with the table's seed
// mixed in first and the result mixed once more, so that the seed and every
// unit reach every bit of the hash.
size_t ExplorerTree::FiledKey::Hash(const QString &text, size_t seed) noexcept
{
    std::uint64_t hash = 0xcbf29ce484222325ULL ^ static_cast<std::uint64_t>(seed);
    const auto *unit = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        hash ^= AsciiLower(unit[i]);
        hash *= 0x100000001b3ULL;
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ULL;
    hash ^= hash >> 33;
    return static_cast<size_t>(hash);
}

std::int32_t ExplorerTree::KeyNumber(const QString &key)
{
    constexpr qsizetype MostDigits = 10;
    if (key.size() < 2 || key.size() > MostDigits + 1 || (key[0] != u'K' && key[0] != u'k') || key[1] == u'0')
        return 0;
    std::int64_t number = 0;
    for (qsizetype i = 1; i < key.size(); ++i) {
        const char16_t unit = key[i].unicode();
        if (unit < u'0' || unit > u'9')
            return 0;
        number = number * 10 + (unit - u'0');
    }
    return number <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(number) : 0;
}

// New children come in runs under one parent, each followed by its own
// placeholder: the parent of the run and the node just added are the
// relatives asked for nearly every time.
QTreeWidgetItem *ExplorerTree::Relative(const QString &relativeKey)
{
    if (lastAdded_ && relativeKey == lastAddedKey_)
        return lastAdded_;
    if (!lastRelative_ || relativeKey != lastRelativeKey_) {
        lastRelative_ = Node(relativeKey);
        lastRelativeKey_ = relativeKey;
    }
    return lastRelative_;
}

QTreeWidgetItem *ExplorerTree::Node(const QString &key) const
{
    QTreeWidgetItem *node = Find(key);
    if (!node)
        NotFound();
    return node;
}

QTreeWidgetItem *ExplorerTree::Find(const QString &key) const
{
    if (const std::int32_t number = KeyNumber(key))
        return byNumber_.Value(number);
    const FiledKey filed = FiledKey::Hashed(FiledKey::Of(key).text);
    return byKey_.Value(filed.hash, IsKey(filed));
}

void ExplorerTree::Forget(QTreeWidgetItem *node)
{
    for (int i = 0; i < node->childCount(); ++i)
        Forget(node->child(i));
    if (!toOpen_.isEmpty())
        toOpen_.remove(node);
    if (KeyedItem *keyed = Keyed(node)) {
        // The kept hash finds the key without reading it again.
        if (keyed->number != 0)
            byNumber_.Remove(keyed->number);
        else
            byKey_.Remove(keyed->filedHash, node);
        if (keyed->registration.sequence != 0)
            --registered_;
    }
    if (dropHighlight_ == node)
        dropHighlight_ = nullptr;
    if (lastRelative_ == node)
        lastRelative_ = nullptr;
    if (lastAdded_ == node)
        lastAdded_ = nullptr;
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
    StepAsideFrom(node);
    Forget(node);
    batch_.removeOne(node);
    // The node leaves the view before it is deleted: when it or a node below
    // it is the current one, the view moves the current item on, and what
    // hears of that reads the node it left, which must still be whole.
    if (QTreeWidgetItem *parent = node->parent())
        parent->removeChild(node);
    else if (const int index = indexOfTopLevelItem(node); index >= 0)
        takeTopLevelItem(index);
    delete node;
}

void ExplorerTree::PrefetchRemoval(const QTreeWidgetItem *node) const
{
    const KeyedItem *keyed = Keyed(node);
    if (!keyed)
        return;
    if (keyed->number == 0)
        byKey_.Prefetch(keyed->filedHash);
    __builtin_prefetch(keyed->key.constData());
    __builtin_prefetch(keyed->registration.nodeData.constData());
}

// The children leave the view in one step; one at a time, every removal
// would make the view lay out its rows again. Each is then forgotten and
// deleted in one visit, while it is at hand: a long level does not fit the
// processor's caches, and every further pass over it would fetch it again.
// The view's list of them is let go first, into a list that keeps its room
// between removals: a large block freed after the many small blocks of the
// nodes would have the allocator sort through all of those.
void ExplorerTree::RemoveChildren(QTreeWidgetItem *parent)
{
    removing_.clear();
    {
        const QList<QTreeWidgetItem *> taken = parent->takeChildren();
        removing_.assign(taken.cbegin(), taken.cend());
    }
    // What a node's removal reads lies far apart in a large tree; it is
    // asked for a few nodes ahead, so that it arrives while others are freed.
    constexpr std::size_t Ahead = 8;
    for (std::size_t i = 0; i < removing_.size(); ++i) {
        if (i + Ahead < removing_.size())
            PrefetchRemoval(removing_[i + Ahead]);
        Forget(removing_[i]);
        delete removing_[i];
    }
    removing_.clear();
}

ExplorerTree::Registration *ExplorerTree::RegistrationOf(QTreeWidgetItem *node)
{
    KeyedItem *keyed = Keyed(node);
    return keyed && keyed->registration.sequence != 0 ? &keyed->registration : nullptr;
}

QList<QTreeWidgetItem *> ExplorerTree::RegisteredNodes() const
{
    QList<QTreeWidgetItem *> nodes;
    nodes.reserve(registered_);
    byKey_.ForEach([&](QTreeWidgetItem *node) {
        if (RegistrationOf(node))
            nodes.append(node);
    });
    byNumber_.ForEach([&](QTreeWidgetItem *node) {
        if (RegistrationOf(node))
            nodes.append(node);
    });
    return nodes;
}

void ExplorerTree::BeginBatch(QTreeWidgetItem *parent)
{
    EndBatch();
    batchParent_ = parent;
    batchWidest_ = 0;
}

void ExplorerTree::EndBatch()
{
    if (batchParent_ && !batch_.isEmpty()) {
        batchParent_->addChildren(batch_);
        Widen(batch_.first(), batchWidest_);
    }
    batch_.clear();
    batchParent_ = nullptr;
}

void ExplorerTree::ClearNodes()
{
    qDeleteAll(batch_);
    batch_.clear();
    batchParent_ = nullptr;
    toOpen_.clear();
    byKey_.Clear();
    byNumber_.Clear();
    registered_ = 0;
    lastRelative_ = nullptr;
    lastAdded_ = nullptr;
    dropHighlight_ = nullptr;
    // The nodes listed anew stand for nothing a pane shows yet, even where a
    // key is spelled as before.
    chosen_ = QPersistentModelIndex();
    chosenKey_.clear();
    clear();
    contentWidth_ = 0;
    FitColumn();
}

int ExplorerTree::NameWidths::Of(const QString &name)
{
    if (name.isEmpty())
        return 0;
    if (!metrics_) {
        metrics_.emplace(font_);
        ascii_.fill(-1);
    }
    qreal width = 0;
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        if (unit >= ascii_.size())
            return qCeil(metrics_->horizontalAdvance(name));
        if (ascii_[unit] < 0)
            ascii_[unit] = metrics_->horizontalAdvance(c);
        width += ascii_[unit];
    }
    return qCeil(width);
}

void ExplorerTree::changeEvent(QEvent *event)
{
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        names_ = NameWidths(NameFont());
}

// Bold names (the user ADMIN) are the widest a name can be drawn.
QFont ExplorerTree::NameFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

// node stands for its level, all children of one parent; widest is the
// widest of their names measured from that level.
void ExplorerTree::Widen(const QTreeWidgetItem *node, int widest)
{
    int levels = rootIsDecorated() ? 1 : 0;
    for (const QTreeWidgetItem *parent = node->parent(); parent; parent = parent->parent())
        ++levels;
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
    if (columnCount() > 0)
        header()->resizeSection(0, std::max(contentWidth_, viewport()->width()));
}

void ExplorerTree::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    FitColumn();
}

const ExplorerTree::KeyedItem *ExplorerTree::Keyed(const QTreeWidgetItem *node)
{
    return node && node->type() == KeyedItem::Type ? static_cast<const KeyedItem *>(node) : nullptr;
}

ExplorerTree::KeyedItem *ExplorerTree::Keyed(QTreeWidgetItem *node)
{
    return node && node->type() == KeyedItem::Type ? static_cast<KeyedItem *>(node) : nullptr;
}

QString ExplorerTree::Key(const QTreeWidgetItem *node)
{
    const KeyedItem *keyed = Keyed(node);
    if (!keyed)
        return {};
    return keyed->key.isNull() && keyed->number != 0 ? NumberedKey(keyed->number) : keyed->key;
}

QString ExplorerTree::FoldedKey(const QTreeWidgetItem *node)
{
    const KeyedItem *keyed = Keyed(node);
    if (!keyed)
        return {};
    return keyed->number != 0 ? u'k' + QString::number(keyed->number) : Folded(keyed->key);
}

void ExplorerTree::SetKey(QTreeWidgetItem *node, const QString &newKey)
{
    QTreeWidgetItem *holder = Find(newKey);
    if (holder && holder != node)
        NotUnique();
    KeyedItem *keyed = Keyed(node);
    if (!keyed)
        NotFound();
    if (keyed->number != 0)
        byNumber_.Remove(keyed->number);
    else
        byKey_.Remove(keyed->filedHash, node);
    if (lastRelative_ == node)
        lastRelative_ = nullptr;
    if (lastAdded_ == node)
        lastAdded_ = nullptr;
    // The chosen node keeps being found under its new key once its folder
    // is read again.
    if (Referenced(chosen_) == node)
        chosenKey_ = newKey;
    keyed->key = newKey;
    keyed->number = KeyNumber(newKey);
    if (keyed->number != 0) {
        keyed->folded = false;
        byNumber_.Insert(keyed->number, node);
    } else {
        const FiledKey filed = FiledKey::Hashed(FiledKey::Of(newKey).text);
        keyed->folded = filed.text != newKey;
        keyed->filedHash = filed.hash;
        const std::size_t place = byKey_.Claim(filed.hash, IsKey(filed));
        if (place == NamedNodes::Taken)
            NotUnique();
        byKey_.Put(place, filed.hash, node);
    }
}

QString ExplorerTree::Image(const QTreeWidgetItem *node)
{
    const KeyedItem *keyed = Keyed(node);
    return keyed && keyed->pictures ? keyed->pictures->image : QString();
}

QString ExplorerTree::SelectedImage(const QTreeWidgetItem *node)
{
    const KeyedItem *keyed = Keyed(node);
    return keyed && keyed->pictures ? keyed->pictures->selectedImage : QString();
}

void ExplorerTree::CheckImage(const QString &image) const
{
    if (!image.isEmpty() && images_)
        IconOf(image);
}

const QIcon &ExplorerTree::IconOf(const QString &image) const
{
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
    CheckImage(image);
    if (KeyedItem *keyed = Keyed(node))
        keyed->pictures = Pictures::Of(image, SelectedImage(node));
    ApplyIcon(node);
}

void ExplorerTree::SetSelectedImage(QTreeWidgetItem *node, const QString &image)
{
    CheckImage(image);
    if (KeyedItem *keyed = Keyed(node))
        keyed->pictures = Pictures::Of(Image(node), image);
    ApplyIcon(node);
}

// A node added without an image has no picture at all, whatever its
// selected image says.
void ExplorerTree::ApplyIcon(QTreeWidgetItem *node)
{
    KeyedItem *keyed = Keyed(node);
    const QString image = Image(node);
    if (image.isEmpty() || !images_) {
        node->setIcon(0, QIcon());
        return;
    }
    const QString selected = SelectedImage(node).isEmpty() ? image : SelectedImage(node);
    const QString shown = node == currentItem() ? selected : image;
    const bool known = icons_.contains(shown) || images_->Contains(shown);
    keyed->SetPicture(known ? IconOf(shown) : QIcon());
}

// The view is told nothing until the handler has refilled the node: the
// change of state alone would have it lay out and paint the old level, and
// then the new one again. A node opened or closed from code is a step of
// some longer work (a folder read again, a walk to a node, a data source
// let go): the handler lets the window paint, and a click that came in
// meanwhile must not run between the steps.
void ExplorerTree::SetExpanded(QTreeWidgetItem *node, bool expanded)
{
    const CMouseSleeper hourglass;
    const HeldDrawing held(this);
    settingState_ = true;
    if (openingHeld_ > 0 && expanded) {
        toOpen_.insert(node);
    } else {
        toOpen_.remove(node);
        node->setExpanded(expanded);
    }
    settingState_ = false;
    const NodeHandler &handler = expanded ? expandHandler_ : collapseHandler_;
    if (handler)
        handler(node);
}

void ExplorerTree::HoldOpening(bool held)
{
    if (held) {
        ++openingHeld_;
        return;
    }
    if (openingHeld_ == 0 || --openingHeld_ > 0)
        return;
    const HeldDrawing drawing(this);
    // With a layout of the whole tree pending, the view only notes each
    // node opened, where it would look for each among the rows it has laid
    // out and lay out its rows.
    scheduleDelayedItemsLayout();
    settingState_ = true;
    for (QTreeWidgetItem *node : std::exchange(toOpen_, {}))
        node->setExpanded(true);
    settingState_ = false;
}

ExplorerTree::HeldDrawing::HeldDrawing(ExplorerTree *tree) : tree_(tree), wasOn_(tree->updatesEnabled())
{
    tree->setUpdatesEnabled(false);
}

// Drawing ends as it was before, whatever the handler did with it meanwhile.
ExplorerTree::HeldDrawing::~HeldDrawing()
{
    if (tree_ && tree_->updatesEnabled() != wasOn_)
        tree_->setUpdatesEnabled(wasOn_);
}

void ExplorerTree::SetSelectedItem(QTreeWidgetItem *node)
{
    chosen_ = Reference(node);
    chosenKey_ = node ? Key(node) : QString();
    MoveSelection(node);
}

void ExplorerTree::MoveSelection(QTreeWidgetItem *node)
{
    setCurrentItem(node);
    if (node)
        node->setSelected(true);
}

void ExplorerTree::Choose(const QString &key)
{
    QTreeWidgetItem *node = key.isEmpty() ? nullptr : Find(key);
    chosen_ = Reference(node);
    chosenKey_ = key;
    if (node)
        MoveSelection(node);
}

QTreeWidgetItem *ExplorerTree::Chosen() const
{
    QTreeWidgetItem *node = Referenced(chosen_);
    if (!node && !chosenKey_.isEmpty())
        node = Find(chosenKey_);
    return node;
}

// A press selects its node as the button goes down, so that the node can
// be dragged, and the item view may select or clear as the button comes
// up. What a sequence's handlers did not select does not stay: a press on
// empty space, a slide onto a node, a click that showed nothing. Nor does
// what a command selected on its way to the pane it showed.
void ExplorerTree::SelectChosen()
{
    QTreeWidgetItem *node = Chosen();
    if (node && (node != currentItem() || selectedItems() != QList<QTreeWidgetItem *>{node})) {
        chosen_ = Reference(node);
        MoveSelection(node);
    }
}

void ExplorerTree::StepAsideFrom(const QTreeWidgetItem *removed)
{
    const auto within = [removed](const QTreeWidgetItem *node) {
        for (; node; node = node->parent())
            if (node == removed)
                return true;
        return false;
    };
    if (!within(currentItem()))
        return;
    QTreeWidgetItem *chosen = Chosen();
    if (chosen && !within(chosen)) {
        MoveSelection(chosen);
    } else {
        setCurrentItem(nullptr);
        clearSelection();
    }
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

int ExplorerTree::ButtonMask(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int ExplorerTree::ShiftMask(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

bool ExplorerTree::event(QEvent *event)
{
    if (event->type() == QEvent::WindowBlocked && pressing_)
        blocked_ = true;
    return QTreeWidget::event(event);
}

// The events of the mouse that come while a press is handled wait for it
// to end, and then come in their order: a release is never reported before
// its press, nor a second press inside the first.
bool ExplorerTree::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        if (pressing_) {
            waiting_.emplace_back(static_cast<QMouseEvent *>(event)->clone());
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QTreeWidget::viewportEvent(event);
}

void ExplorerTree::mousePressEvent(QMouseEvent *event)
{
    // The item view passes on a double click made on another node than
    // the press before it as a press of its own.
    if (pressing_) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    Press(event);
}

// The second press of a double click comes as the double click, and its
// release is reported as any other.
void ExplorerTree::mouseDoubleClickEvent(QMouseEvent *event) { Press(event); }

ExplorerTree::PressedPlace ExplorerTree::PlaceOf(const QPoint &at) const
{
    PressedPlace place;
    QTreeWidgetItem *node = itemAt(at);
    if (!node)
        return place;
    place.node = Reference(node);
    place.key = Key(node);
    place.withinRow = at - visualItemRect(node).topLeft();
    place.onNode = true;
    return place;
}

// The window system makes a double click of a press at the spot of the
// one before, within the interval. The first may have moved the tree
// since: the person pointed at the node the first press was made on.
bool ExplorerTree::SecondOfDoubleClick(const QMouseEvent &press) const
{
    return press.type() == QEvent::MouseButtonDblClick && press.button() == lastPress_.button &&
           press.timestamp() >= lastPress_.moment &&
           press.timestamp() - lastPress_.moment <= ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

QPoint ExplorerTree::WhereNow(const PressedPlace &place, const QPoint &at)
{
    QTreeWidgetItem *node = nullptr;
    if (place.onNode) {
        node = Referenced(place.node);
        // A folder read again holds nodes made anew under the same keys.
        if (!node && !place.key.isEmpty())
            node = Find(place.key);
    }
    if (node) {
        if (!viewport()->rect().contains(visualItemRect(node)))
            scrollToItem(node);
        const QRect row = visualItemRect(node);
        if (row.isValid())
            return row.topLeft() + place.withinRow;
    }
    if (!itemAt(at))
        return at;
    // Empty space as the person saw it, where a node has moved since: a
    // point a whole viewport above the rows shown, where no node is.
    return QPoint(at.x(), -viewport()->height());
}

bool ExplorerTree::Releases(const QMouseEvent *release, const QMouseEvent *press)
{
    return release && release->type() == QEvent::MouseButtonRelease && release->button() == press->button() &&
           release->timestamp() >= press->timestamp();
}

// Taking the focus may end an edit in the pane that has it: a grid commits
// its row, which may read the tree's folders again and move or remove the
// nodes under the pointer, or refuses the row with a message. A message is
// a window of its own; a release made while it is up goes to it, never to
// the tree.
bool ExplorerTree::TakeFocusFor(const QMouseEvent *press, const QMouseEvent *early)
{
    blocked_ = false;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (!blocked_ || Releases(early, press))
        return true;
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [press](const std::unique_ptr<QMouseEvent> &event) { return Releases(event.get(), press); });
}

// The node pressed is learned before anything can run: the tree as the
// person saw it when the button went down, or the node of the press a
// double click repeats. Then the press takes the focus, and lands where
// that node stands after whatever taking it did. A press whose release a
// message took ends there, the tree left on the node whose pane shows.
// A drag still on at a press is one whose release never reached the tree:
// it ends, and drops nothing.
void ExplorerTree::Press(QMouseEvent *event)
{
    if (dragMode_) {
        EndDragMode();
        SetDropHighlight(nullptr);
    }
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    const bool repeated = SecondOfDoubleClick(*event);
    const PressedPlace place = repeated ? lastPress_.place : PlaceOf(event->position().toPoint());
    const std::unique_ptr<QMouseEvent> early = std::move(earlyRelease_);
    pressOpen_ = false;
    pressStopped_ = false;
    QPoint shift;
    {
        const FlagScope pressing(pressing_);
        if (!TakeFocusFor(event, early.get())) {
            pressStopped_ = true;
        } else {
            // The second press of a double click on a node is no press of
            // its own.
            const bool again = repeated && place.onNode;
            lastPress_ = {place, event->button(), event->timestamp()};
            pressOpen_ = true;
            const QPoint at = WhereNow(place, event->position().toPoint());
            shift = at - event->position().toPoint();
            const std::unique_ptr<QMouseEvent> aimed = Shifted(*event, shift);
            if (!again && mouseDownHandler_)
                mouseDownHandler_(ButtonMask(event->button()), ShiftMask(event->modifiers()), at.x(), at.y());
            if (doubleClick)
                QTreeWidget::mouseDoubleClickEvent(aimed.get());
            else
                QTreeWidget::mousePressEvent(aimed.get());
        }
    }
    if (pressStopped_)
        SelectChosen();
    // Its own release, come first, ends it now. One made before the press
    // ended some other press, and ends nothing.
    if (pressOpen_ && Releases(early.get(), event))
        ReportRelease(early.get());
    ReplayWaiting(shift);
}

std::unique_ptr<QMouseEvent> ExplorerTree::Shifted(const QMouseEvent &event, const QPoint &shift)
{
    const QPointF at = event.position() + shift;
    auto shifted = std::make_unique<QMouseEvent>(event.type(), at, event.globalPosition() + shift, event.button(),
                                                 event.buttons(), event.modifiers());
    shifted->setTimestamp(event.timestamp());
    return shifted;
}

// The events that waited were made on the tree as the person saw it, as
// the press was: they come where the press was carried.
void ExplorerTree::ReplayWaiting(const QPoint &shift)
{
    const std::vector<std::unique_ptr<QMouseEvent>> waiting = std::move(waiting_);
    waiting_.clear();
    for (const std::unique_ptr<QMouseEvent> &event : waiting)
        QCoreApplication::sendEvent(viewport(), Shifted(*event, shift).get());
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
        const int state = !over ? 1 : pointerOver_ ? 2 : 0;
        pointerOver_ = over;
        if (dragOverHandler_)
            dragOverHandler_(this, at.x(), at.y(), state);
        return;
    }
    // The button of a press that ended before its release (a drag called
    // off) drags nothing more.
    if (pressStopped_ && event->buttons() != Qt::NoButton)
        return;
    if (mouseMoveHandler_)
        mouseMoveHandler_(ButtonMask(event->buttons()), ShiftMask(event->modifiers()), at.x(), at.y());
    if (dragMode_ || event->buttons() != Qt::NoButton)
        return;
    QTreeWidget::mouseMoveEvent(event);
}

// A release that reaches the tree while no press is open waits for its
// press (see Press). A drag let go off the tree drops nothing: it ends as
// the release of the press that began it.
void ExplorerTree::mouseReleaseEvent(QMouseEvent *event)
{
    if (dragMode_) {
        const QPoint at = event->position().toPoint();
        FinishDrop(at);
        if (pressOpen_ && !viewport()->rect().contains(at))
            ReportRelease(event);
        pressOpen_ = false;
        SelectChosen();
        event->accept();
        return;
    }
    if (!pressOpen_) {
        if (pressStopped_)
            pressStopped_ = false;
        else
            earlyRelease_.reset(event->clone());
        event->accept();
        return;
    }
    ReportRelease(event);
}

void ExplorerTree::ReportRelease(QMouseEvent *event)
{
    pressOpen_ = false;
    const QPoint at = event->position().toPoint();
    QTreeWidget::mouseReleaseEvent(event);
    const QPointer<ExplorerTree> self(this);
    if (mouseUpHandler_)
        mouseUpHandler_(ButtonMask(event->button()), ShiftMask(event->modifiers()), at.x(), at.y());
    if (self)
        SelectChosen();
}

void ExplorerTree::keyPressEvent(QKeyEvent *event)
{
    if (dragMode_ && event->key() == Qt::Key_Escape) {
        CallOffDrag();
        event->accept();
        return;
    }
    int keyAscii = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        keyAscii = 13;
    else if (!event->text().isEmpty())
        keyAscii = event->text().at(0).unicode();
    if (keyAscii != 0 && keyPressHandler_) {
        keyPressHandler_(keyAscii);
        if (keyAscii == 0) {
            event->accept();
            return;
        }
    }
    // The item view opens the whole subtree of the current node on "*",
    // node after node, each read from the catalog in a refill of its own,
    // unasked and unheld. The tree has no such key: a whole subtree is
    // opened by Expand All from the node's menu, which asks first and holds
    // the tree once. "*" is typed as any other character.
    if (event->key() == Qt::Key_Asterisk)
        QAbstractItemView::keyPressEvent(event);
    else
        QTreeWidget::keyPressEvent(event);
    // The keys move the selection without showing a pane, and it stays.
    SettleSelection();
}

void ExplorerTree::Drag(int action)
{
    if (action == BeginDrag) {
        if (dragMode_)
            return;
        dragMode_ = true;
        pointerOver_ = viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos()));
        ShowDragPointer();
        return;
    }
    if (action != EndDrag || !dragMode_)
        return;
    FinishDrop(viewport()->mapFromGlobal(QCursor::pos()));
}

// A drop inside the tree goes to the drop handler; one outside it only
// clears the highlight.
void ExplorerTree::FinishDrop(const QPoint &at)
{
    const bool over = viewport()->rect().contains(at);
    EndDragMode();
    if (over && dragDropHandler_)
        dragDropHandler_(this, at.x(), at.y(), 2);
    else if (!over)
        SetDropHighlight(nullptr);
}

void ExplorerTree::CallOffDrag()
{
    EndDragMode();
    SetDropHighlight(nullptr);
    if (pressOpen_) {
        pressOpen_ = false;
        pressStopped_ = true;
    }
    SelectChosen();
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

QPersistentModelIndex ExplorerTree::Reference(QTreeWidgetItem *node) const
{
    return node ? QPersistentModelIndex(indexFromItem(node)) : QPersistentModelIndex();
}

QTreeWidgetItem *ExplorerTree::Referenced(const QPersistentModelIndex &reference) const
{
    return reference.isValid() ? itemFromIndex(reference) : nullptr;
}
