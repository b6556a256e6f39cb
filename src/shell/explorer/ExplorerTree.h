#pragma once

#include "shell/explorer/NamedNodes.h"
#include "shell/explorer/NumberedNodes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QIcon>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTreeWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CNode;
class ImageList;
class ItemPool;

// The explorer tree: a tree widget whose nodes are reached by their node
// keys, so that the rest of the program never handles tree items by
// position. Keys are unique regardless of letter case. Node images are keys
// of the tree's image list; a node may show another picture while selected.
//
// Expanding or collapsing a node from code runs the tree's expand or
// collapse handler at once, before the call returns, also when the node was
// already in that state, under the hourglass; the user's clicks run the
// same handlers. Keys open
// and close one node at a time: "*", which has the item view open a whole
// subtree, is typed as any other character.
//
// The mouse reaches the main window as press, move and release with the
// button masks of the shell (1 left, 2 right, 4 middle; shift 1, ctrl 2,
// alt 4) in the coordinates of the tree's viewport. A press is reported
// before the tree changes its selection, a release after it, and after the
// press it ends even when it reaches the tree first. A press lands on the
// node that was under the pointer as the button went down, wherever that
// node stands once the press has taken the focus (see Press); the second
// press of a double click, on the node the first press was made on. While
// the tree is in drag mode (Drag 1) moves become drag-over and the release
// a drop on the tree, and the pointer shows the drag icon; a press or
// Escape ends the drag mode, dropping nothing.
//
// The selection belongs to the chosen node: the node whose pane shows (see
// Choose), or the one keys selected last (see SetSelectedItem). The item
// view's own handling of the mouse, a walk down the tree and the removal
// of nodes move it only for a while: the mouse sequence ends, with the
// release, the drop or a press stopped by a message, and the command ends,
// with the tree put back on the chosen node. A node removed never hands
// the selection to a neighbour.
class ExplorerTree : public QTreeWidget {
    Q_OBJECT
public:
    // The relationship of a new node to its relative: its last child.
    static constexpr int tvwChild = 4;

    using NodeHandler = std::function<void(QTreeWidgetItem *node)>;
    using MouseHandler = std::function<void(int button, int shift, int x, int y)>;
    // state: 0 entering the tree, 1 leaving it, 2 moving over it.
    using DragHandler = std::function<void(QWidget *source, int x, int y, int state)>;
    using KeyHandler = std::function<void(int &keyAscii)>;

    enum DragAction { BeginDrag = 1, EndDrag = 2 };

    explicit ExplorerTree(QWidget *parent = nullptr);

    // What the node registry files with a node, so that one table of keys
    // serves tree and registry: the number that tells the order of adding
    // (0 for a node the registry does not know), the node's type and name,
    // and its entry, made from them when someone first asks for it.
    struct Registration {
        std::uint64_t sequence = 0;
        QString nodeType;
        QString nodeData;
        std::shared_ptr<CNode> entry;
    };

    void SetImageList(const ImageList *images)
    {
        images_ = images;
        icons_.clear();
    }
    const ImageList *Images() const { return images_; }

    // Adds a node as the last child of the node keyed relativeKey, or at the
    // end of the root level when relativeKey is empty. An empty image gives
    // no picture. Raises 35602 for a key already in the tree, 35601 for a
    // relative that is not.
    QTreeWidgetItem *Add(const QString &relativeKey, int relationship, const QString &key, const QString &text,
                         const QString &image = {}, const QString &selectedImage = {});
    // As Add, with the registry's registration of the node; a key already
    // taken is reported as the registry does (457).
    QTreeWidgetItem *AddRegistered(const QString &relativeKey, int relationship, const QString &key,
                                   const QString &text, const QString &image, const QString &selectedImage,
                                   Registration registration);
    // As AddRegistered, for a node keyed "K" + number, such as a placeholder: its
    // key is kept as the number and spelled only when someone asks for it.
    QTreeWidgetItem *AddNumbered(const QString &relativeKey, int relationship, std::int32_t number,
                                 const QString &text, const QString &image, const QString &selectedImage,
                                 Registration registration);
    // "K" + number.
    static QString NumberedKey(std::int32_t number);

    // Children added to parent between BeginBatch and EndBatch join the tree
    // together at EndBatch, so that a long list costs the view one insertion.
    // Meanwhile they are found by key and can be given pictures, colours and
    // children of their own.
    void BeginBatch(QTreeWidgetItem *parent);
    void EndBatch();

    // The node of a key; raises "Element not found" (35601) when there is none.
    QTreeWidgetItem *Node(const QString &key) const;
    // The node of a key, or nullptr.
    QTreeWidgetItem *Find(const QString &key) const;
    bool Exists(const QString &key) const { return Find(key) != nullptr; }
    // Removes the node with every node below it; raises 35601 when there is none.
    void Remove(const QString &key);
    // Removes every node below parent.
    void RemoveChildren(QTreeWidgetItem *parent);
    void ClearNodes();

    // The registration of a node, or nullptr for a node the registry does
    // not know.
    static Registration *RegistrationOf(QTreeWidgetItem *node);
    int RegisteredCount() const { return registered_; }
    // Every node the registry knows, in no particular order.
    QList<QTreeWidgetItem *> RegisteredNodes() const;

    static QString Key(const QTreeWidgetItem *node);
    // The key as NodeKey::Folded gives it.
    static QString FoldedKey(const QTreeWidgetItem *node);
    // Gives a node a new key; raises 35602 when another node has it.
    void SetKey(QTreeWidgetItem *node, const QString &newKey);

    static QString Image(const QTreeWidgetItem *node);
    static QString SelectedImage(const QTreeWidgetItem *node);
    void SetImage(QTreeWidgetItem *node, const QString &image);
    void SetSelectedImage(QTreeWidgetItem *node, const QString &image);

    // The system's colour of grey (disabled) text, for nodes drawn grey.
    QBrush GrayText() const { return QBrush(palette().color(QPalette::Disabled, QPalette::Text)); }

    // Expands or collapses a node and runs the matching handler.
    void SetExpanded(QTreeWidgetItem *node, bool expanded);
    // While opening is held, SetExpanded runs the expand handler at once but
    // shows the node open only when the hold ends. The view notes every open
    // node, and the model looks through all those notes for every row
    // removed: a walk that opens node after node and refills each would
    // cost the square of its nodes. Holds nest.
    void HoldOpening(bool held);
    bool OpeningHeld() const { return openingHeld_ > 0; }

    QTreeWidgetItem *SelectedItem() const { return currentItem(); }
    // Selects the node as the one the tree stays on after a mouse sequence
    // or a command: the chosen node.
    void SetSelectedItem(QTreeWidgetItem *node);
    // Selects the node for the time being, as a walk down the tree does on
    // its way: the chosen node stays what it was.
    void MoveSelection(QTreeWidgetItem *node);
    // Makes the selection as it stands the one the tree stays on.
    void SettleSelection() { SetSelectedItem(currentItem()); }
    // Makes the node of the key the chosen one, and selects it when the
    // tree holds it; a node of that key added later is chosen as well.
    void Choose(const QString &key);
    // Puts the selection back on the chosen node, when that node still
    // stands or a node has been read anew under its key.
    void SelectChosen();
    QTreeWidgetItem *DropHighlight() const { return dropHighlight_; }
    void SetDropHighlight(QTreeWidgetItem *node);
    // The node at a point of the tree's viewport, or nullptr.
    QTreeWidgetItem *HitTest(const QPoint &point) const { return itemAt(point); }

    void SetExpandHandler(NodeHandler handler) { expandHandler_ = std::move(handler); }
    void SetCollapseHandler(NodeHandler handler) { collapseHandler_ = std::move(handler); }
    void SetMouseDownHandler(MouseHandler handler) { mouseDownHandler_ = std::move(handler); }
    void SetMouseMoveHandler(MouseHandler handler) { mouseMoveHandler_ = std::move(handler); }
    void SetMouseUpHandler(MouseHandler handler) { mouseUpHandler_ = std::move(handler); }
    void SetDragOverHandler(DragHandler handler) { dragOverHandler_ = std::move(handler); }
    void SetDragDropHandler(DragHandler handler) { dragDropHandler_ = std::move(handler); }
    // Sees every key that has a character before the tree does; a key set
    // to 0 never reaches the tree.
    void SetKeyPressHandler(KeyHandler handler) { keyPressHandler_ = std::move(handler); }

    // Begins the drag mode, or ends it and drops on the tree when the
    // pointer is over it.
    void Drag(int action);
    bool InDragMode() const { return dragMode_; }
    // The picture of the pointer while the tree is dragged.
    QPixmap DragIcon() const { return dragIcon_; }
    void SetDragIcon(const QPixmap &icon);

    // A reference to a node that notices the node's removal, as an object
    // reference of a removed node can no longer be used.
    QPersistentModelIndex Reference(QTreeWidgetItem *node) const;
    // The node referred to, or nullptr once it has been removed.
    QTreeWidgetItem *Referenced(const QPersistentModelIndex &reference) const;

    // Masks of the shell for Qt's buttons and modifiers.
    static int ButtonMask(Qt::MouseButtons buttons);
    static int ShiftMask(Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A node's image keys. A tree shows a handful of different pairs, and
    // each is kept once for all its nodes.
    struct Pictures {
        QString image;
        QString selectedImage;
        // The kept pair; nullptr when both are empty.
        static const Pictures *Of(const QString &image, const QString &selectedImage);
    };
    // A node carries its key, images, text and picture as plain members:
    // item data would cost every node a search and a variant per value, and
    // two lists to make and free. Other data (colours, fonts) is the item's.
    // It is kept small: a long level writes and walks every byte of it.
    class KeyedItem final : public QTreeWidgetItem {
    public:
        static constexpr int Type = QTreeWidgetItem::UserType + 1;
        KeyedItem(const QString &text, const QString &key, bool folded, std::int32_t number,
                  const Pictures *pictures, Registration registration)
            : QTreeWidgetItem(Type), key(key), pictures(pictures), registration(std::move(registration)),
              number(number), folded(folded), text_(text)
        {
        }
        // The nodes of a level lie side by side (see ItemPool).
        static void *operator new(std::size_t size);
        static void operator delete(void *block, std::size_t size);
        QVariant data(int column, int role) const override;
        void setData(int column, int role, const QVariant &value) override;
        // The picture without a variant on the way.
        void SetPicture(const QIcon &picture);
        // The key as the table of keys holds it (see FiledKey).
        QString Filed() const;
        // Null for a numbered node added without a spelling of its own.
        QString key;
        // The filed key's hash (see FiledKey::hash).
        size_t filedHash = 0;
        const Pictures *pictures = nullptr;
        Registration registration;
        // The n of a key "K" + n (0 for any other key).
        std::int32_t number = 0;
        // Filed in its NodeKey::Folded form, being no plain ASCII.
        bool folded = false;

    private:
        static ItemPool &Pool();
        QString text_;
        QIcon picture_;
    };
    // Holds back the drawing of the tree for a while and restores it after.
    class HeldDrawing {
    public:
        explicit HeldDrawing(ExplorerTree *tree);
        ~HeldDrawing();
        HeldDrawing(const HeldDrawing &) = delete;
        HeldDrawing &operator=(const HeldDrawing &) = delete;

    private:
        QPointer<ExplorerTree> tree_;
        bool wasOn_;
    };

    static const KeyedItem *Keyed(const QTreeWidgetItem *node);
    static KeyedItem *Keyed(QTreeWidgetItem *node);

    // The widths of names drawn in a font, from the advances of their
    // characters: shaping every name of a large level would cost more than
    // filling the level. Kerning only narrows a name, so none is cut off.
    class NameWidths {
    public:
        NameWidths() = default;
        explicit NameWidths(const QFont &font) : font_(font) {}
        int Of(const QString &name);

    private:
        QFont font_;
        std::optional<QFontMetricsF> metrics_;
        std::array<qreal, 128> ascii_{};
    };

    // A key as the table of keys files it: the key itself when it is plain
    // ASCII, as nearly every key is, else its NodeKey::Folded form; hashed
    // and compared regardless of the case of ASCII letters. Keys equal in
    // NodeKey::Folded form are equal here, and no folded copy is made of a
    // plain key, neither to file it nor to look it up.
    struct FiledKey {
        QString text;
        // Its hash under the program's seed, worked out once and kept with
        // the node, so that neither removal nor the table's growth hashes the
        // key again.
        size_t hash = 0;
        static FiledKey Of(const QString &key);
        // A filed text with its hash.
        static FiledKey Hashed(const QString &text);
        static bool Same(const QString &a, const QString &b) noexcept;
        static size_t Hash(const QString &text, size_t seed) noexcept;
        static size_t Seed() noexcept { return QHashSeed::globalSeed(); }
    };
    // The test the table of keys puts to a node met under the hash of filed.
    static auto IsKey(const FiledKey &filed)
    {
        return [&filed](const QTreeWidgetItem *node) {
            const KeyedItem *keyed = Keyed(node);
            return FiledKey::Same(keyed->folded ? keyed->Filed() : keyed->key, filed.text);
        };
    }
    // The number of a key spelled "K" or "k" and a number written as it
    // would be printed; 0 for any other key.
    static std::int32_t KeyNumber(const QString &key);
    QTreeWidgetItem *AddKeyed(const QString &relativeKey, int relationship, const QString &key, const QString &filed,
                              std::int32_t number, const QString &text, const QString &image,
                              const QString &selectedImage, Registration registration);
    QFont NameFont() const;
    QTreeWidgetItem *Relative(const QString &relativeKey);
    void Widen(const QTreeWidgetItem *node, int widest);
    // Where a press landed as the person saw the tree: the node under the
    // pointer, none for empty space, and the point within the node's row.
    struct PressedPlace {
        QPersistentModelIndex node;
        QString key;
        QPoint withinRow;
        bool onNode = false;
    };
    PressedPlace PlaceOf(const QPoint &at) const;
    // A double click's second press, made within the interval after the
    // tree's last press: the press the person meant it to repeat.
    bool SecondOfDoubleClick(const QMouseEvent &press) const;
    // Where that place stands now; a node gone since counts as empty space.
    QPoint WhereNow(const PressedPlace &place, const QPoint &at);
    void Press(QMouseEvent *event);
    // Takes the focus for a press; false when a window came up meanwhile
    // that kept the press's release from the tree.
    bool TakeFocusFor(const QMouseEvent *press, const QMouseEvent *early);
    static bool Releases(const QMouseEvent *release, const QMouseEvent *press);
    // The event moved by shift, in the viewport and on the screen alike.
    static std::unique_ptr<QMouseEvent> Shifted(const QMouseEvent &event, const QPoint &shift);
    void ReplayWaiting(const QPoint &shift);
    void FinishDrop(const QPoint &at);
    // Ends the drag mode at the person's word, dropping nothing: the
    // release still to come ends nothing either.
    void CallOffDrag();
    void ReportRelease(QMouseEvent *event);
    void FitColumn();
    void EndDragMode();
    void ShowDragPointer();

    // The chosen node as the tree holds it now, or nullptr.
    QTreeWidgetItem *Chosen() const;
    // Moves the current item off a node about to be removed, onto the
    // chosen node, or onto none when the chosen node goes too: left to
    // itself, the item view would move it onto a neighbour nobody chose.
    void StepAsideFrom(const QTreeWidgetItem *removed);
    // Lets go of a node and the nodes below it: their keys leave the tables
    // and nothing the tree keeps points to them. The caller deletes them.
    void Forget(QTreeWidgetItem *node);
    // Asks the processor for what removing node reads of the tree's own.
    void PrefetchRemoval(const QTreeWidgetItem *node) const;
    // The picture of an image key, remembered by its spelling; raises
    // "Element not found" for a key the image list lacks.
    const QIcon &IconOf(const QString &image) const;
    // Raises "Element not found" for an image key the image list lacks.
    void CheckImage(const QString &image) const;
    void ApplyIcon(QTreeWidgetItem *node);
    void OnUserExpanded(QTreeWidgetItem *node);
    void OnUserCollapsed(QTreeWidgetItem *node);

    const ImageList *images_ = nullptr;
    NamedNodes byKey_;
    // Keys "K" + n, the placeholders' among them, under n: no text to build,
    // fold, hash or free for every placeholder of a level.
    NumberedNodes byNumber_;
    int registered_ = 0;
    mutable QHash<QString, QIcon> icons_;
    // The relative of the last node added: children come in runs.
    QString lastRelativeKey_;
    QTreeWidgetItem *lastRelative_ = nullptr;
    // The node added last, the next one's relative when it gets a placeholder.
    QString lastAddedKey_;
    QTreeWidgetItem *lastAdded_ = nullptr;
    // The children being removed (see RemoveChildren).
    std::vector<QTreeWidgetItem *> removing_;
    QTreeWidgetItem *batchParent_ = nullptr;
    QList<QTreeWidgetItem *> batch_;
    // The widest name of the batch, measured from the batch's level.
    int batchWidest_ = 0;
    NameWidths names_;
    // The width the widest node shown so far needs.
    int contentWidth_ = 0;
    QTreeWidgetItem *dropHighlight_ = nullptr;
    NodeHandler expandHandler_;
    NodeHandler collapseHandler_;
    MouseHandler mouseDownHandler_;
    MouseHandler mouseMoveHandler_;
    MouseHandler mouseUpHandler_;
    DragHandler dragOverHandler_;
    DragHandler dragDropHandler_;
    KeyHandler keyPressHandler_;
    bool settingState_ = false;
    int openingHeld_ = 0;
    // The nodes expanded while opening is held, shown open when it ends.
    QSet<QTreeWidgetItem *> toOpen_;
    bool dragMode_ = false;
    bool pointerOver_ = false;
    // A press was reported whose release has not come yet.
    bool pressOpen_ = false;
    // A press is being handled: the events of the mouse that reach the
    // tree meanwhile wait in waiting_ until it has been.
    bool pressing_ = false;
    std::vector<std::unique_ptr<QMouseEvent>> waiting_;
    // A window blocked the tree while a press took the focus.
    bool blocked_ = false;
    // The last press stopped by a window that took its release: should
    // the release come after all, it ends nothing.
    bool pressStopped_ = false;
    // The last press that went through, for the double click that follows it.
    struct LastPress {
        PressedPlace place;
        Qt::MouseButton button = Qt::NoButton;
        ulong moment = 0;
    } lastPress_;
    // The node the selection belongs on (see SetSelectedItem), and its key
    // for a node read anew meanwhile.
    QPersistentModelIndex chosen_;
    QString chosenKey_;
    // A release that reached the tree while no press was open: the release
    // of a press still on its way (see mouseReleaseEvent), until that press
    // comes.
    std::unique_ptr<QMouseEvent> earlyRelease_;
    QPixmap dragIcon_;
};
