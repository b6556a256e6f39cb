#include "shell/panes/KeyRouter.h"

#include "shell/panes/BeepGroup.h"
#include "shell/panes/DropDownRule.h"
#include "shell/panes/TypedKey.h"

#include "core/FlagScope.h"
#include "core/modString.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>

namespace {

// What the user types into a password box that holds a stand-in replaces
// it whole, judged against an empty box as typed there; a text of which
// nothing goes in leaves the stand-in as it was. Nobody hears of the
// box emptied for a moment.
class StandInReplaced {
public:
    StandInReplaced(QLineEdit *box, bool replacing) : box_(replacing ? box : nullptr)
    {
        if (!box_)
            return;
        text_ = box_->text();
        cursor_ = box_->cursorPosition();
        selectionStart_ = box_->selectionStart();
        selectionEnd_ = box_->selectionEnd();
        const QSignalBlocker quiet(box_);
        box_->setText(QString());
    }
    ~StandInReplaced()
    {
        if (!box_ || box_->isModified())
            return;
        const QSignalBlocker quiet(box_);
        box_->setText(text_);
        if (selectionStart_ < 0)
            box_->setCursorPosition(cursor_);
        else if (cursor_ == selectionStart_)
            box_->setSelection(selectionEnd_, selectionStart_ - selectionEnd_);
        else
            box_->setSelection(selectionStart_, selectionEnd_ - selectionStart_);
    }
    StandInReplaced(const StandInReplaced &) = delete;
    StandInReplaced &operator=(const StandInReplaced &) = delete;

private:
    QLineEdit *box_;
    QString text_;
    int cursor_ = 0;
    int selectionStart_ = -1;
    int selectionEnd_ = -1;
};

}

KeyRouter::KeyRouter(QLineEdit *box, Handler handler)
    : QObject(box), box_(box), handler_(handler ? std::move(handler) : [](int &) {})
{
    box_->installEventFilter(this);
}

KeyRouter *KeyRouter::ForCombo(QComboBox *combo, Handler handler)
{
    KeyRouter *router = ForTypedCombo(combo, std::move(handler));
    DropDownRule::Install(combo);
    return router;
}

KeyRouter *KeyRouter::ForTypedCombo(QComboBox *combo, Handler handler)
{
    auto *router = new KeyRouter(combo->lineEdit(), std::move(handler));
    router->combo_ = combo;
    combo->installEventFilter(router);
    return router;
}

bool KeyRouter::TypeText(const QString &text)
{
    if (TakesNothing())
        return false;
    // Each character is a key to the handler, a letter outside the basic
    // plane whole, a letter and its marks as one.
    const QList<QList<int>> clusters = TypedKey::Clusters(text, keepLines_);
    if (clusters.isEmpty())
        return false;
    const QString before = box_->text();
    {
        BeepGroup beeps;
        const StandInReplaced standIn(box_, HoldsStandIn());
        BoxView::Pending pending;
        Take(clusters, pending);
        if (!pending.taken.isEmpty())
            box_->insert(pending.taken);
    }
    return box_->text() != before;
}

void KeyRouter::Replace(const QString &text)
{
    BeepGroup beeps;
    box_->selectAll();
    BoxView::Pending pending;
    Take(TypedKey::Clusters(text), pending);
    // Set, not inserted: an insert is an edit that Undo takes back, and it
    // would bring back what the box held before, which its rule may no
    // longer take (a size narrowed since). Setting the text leaves the box
    // no undo or redo step past what was judged. The value stands as the
    // box's own, as an edit would leave it, never as a stand-in.
    box_->setText(pending.taken);
    box_->setModified(true);
}

BoxView KeyRouter::View(const QLineEdit *box)
{
    const auto *router = box->findChild<KeyRouter *>(QString(), Qt::FindDirectChildrenOnly);
    return BoxView(box, router ? router->pending_ : nullptr);
}

void KeyRouter::Take(const QList<QList<int>> &clusters, BoxView::Pending &pending)
{
    struct Judging {
        const BoxView::Pending *&seen;
        ~Judging() { seen = nullptr; }
    } judging{pending_};
    // What the box holds beside the text going in, and the room that leaves
    // in it: the box cuts a text longer than that.
    qsizetype room = 0;
    for (const QList<int> &cluster : clusters) {
        // A letter goes in with all its marks or not at all: its first
        // characters are judged as taken while the next are judged, and
        // are given back when one of those is refused.
        const qsizetype takenBefore = pending.taken.size();
        const qsizetype charactersBefore = pending.characters;
        const auto giveBack = [&] {
            pending.taken.truncate(takenBefore);
            pending.characters = charactersBefore;
        };
        for (int character : cluster) {
            // A tab or a line break is judged as a blank: it takes room, and
            // the handler never sees the key it would be.
            const bool linePart = keepLines_ && TypedKey::PartsLines(character);
            int key = linePart ? int(' ') : character;
            handler_(key);
            if (linePart ? key == 0 : !TypedKey::Insertable(key)) {
                giveBack();
                break;
            }
            if (linePart)
                key = character;
            if (!pending_) {
                const QString text = box_->text();
                const int start = box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition();
                const int end = box_->hasSelectedText() ? box_->selectionEnd() : start;
                pending.before = text.left(start);
                pending.after = text.mid(end);
                pending.characters = modString::CharCount(pending.before) + modString::CharCount(pending.after);
                room = box_->maxLength() - pending.before.size() - pending.after.size();
                pending_ = &pending;
            }
            const QString typed = modString::CharText(key);
            if (pending.taken.size() + typed.size() > room) {
                // Full: nothing more of the text goes in.
                giveBack();
                modGUI::Beep();
                return;
            }
            pending.taken += typed;
            ++pending.characters;
        }
    }
}

bool KeyRouter::eventFilter(QObject *watched, QEvent *event)
{
    if (combo_ && watched == combo_)
        return ForwardFromCombo(event);
    if (watched != box_)
        return false;
    // Only the events taken here ask the box anything: a box being destroyed
    // still sends its focus events, when it is no longer a line edit.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    if (TakesNothing())
        return Refused(event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!onStandIn_ && HoldsStandIn() && !TypesText(key) && !LeavesBox(key))
            return KeyOnStandIn(key);
        return KeyPressed(key);
    }
    case QEvent::ContextMenu:
        return ContextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
    case QEvent::DragEnter:
    case QEvent::DragMove:
        return DragOver(static_cast<QDragMoveEvent *>(event));
    case QEvent::Drop:
        return Dropped(static_cast<QDropEvent *>(event));
    case QEvent::InputMethod:
        return Composed(static_cast<QInputMethodEvent *>(event));
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        box_->deselect();
        PasteFrom(QClipboard::Selection);
        return true;
    }
    default:
        return false;
    }
}

// The filter sees a greyed box's events before the box ignores them.
bool KeyRouter::TakesNothing() const { return box_->isReadOnly() || !box_->isEnabled(); }

// A disabled or read-only box ignores the keys, clicks and menus it is
// sent by itself; a disabled line edit would still take a drop or a
// composed text, and so neither goes further.
bool KeyRouter::Refused(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        event->ignore();
        return true;
    default:
        return false;
    }
}

bool KeyRouter::KeyPressed(QKeyEvent *event)
{
    const QString text = event->text();
    if (event->matches(QKeySequence::Paste)) {
        // The shortcut's own control code is a key the handler sees, and may cancel.
        int key = TypedKey::ControlCode(event);
        if (key >= 0)
            handler_(key);
        if (key != 0)
            PasteFrom(QClipboard::Clipboard);
        return true;
    }
    // Delete, Shift+Delete (cut) and Ctrl+Delete edit the box as in any line
    // edit: a key rule filters characters, and DEL, the key's text, is none.
    if (TypedKey::EditsBox(event))
        return false;
    if (TypedKey::Shortcut(event)) {
        // The handler sees the shortcut as its control code and may refuse
        // it; the box acts on it as its own shortcut, and types nothing.
        int key = TypedKey::ControlCode(event);
        if (key >= 0) {
            handler_(key);
            return key == 0 || WithoutText(event, box_);
        }
    }
    if (text.isEmpty())
        return false;
    if (HoldsStandIn() && TypesText(event)) {
        TypeText(TypedKey::Text(event));
        return true;
    }
    // Any text but a control key's types what the one rule lets it: a
    // character at a time through the handler when it has several.
    const int first = text.at(0).unicode();
    if (text.size() > 1 || !TypedKey::ActsOnBox(first)) {
        const QString typed = TypedKey::Text(event);
        if (typed.isEmpty())
            return WithoutText(event, box_);
        if (typed.size() > 1) {
            TypeText(typed);
            return true;
        }
    }
    int key = first;
    handler_(key);
    if (key == first)
        return false;
    if (TypedKey::Insertable(key))
        box_->insert(modString::CharText(key));
    return true;
}

// A line edit puts in the text of any key but a plain Ctrl chord (Ctrl
// with a keypad key is none): a key whose text types nothing reaches it
// without its text, so that it acts on the key alone, as on a shortcut or
// a move of its own. The key with its text goes no further, to a parent
// that would hand it back to the box.
bool KeyRouter::WithoutText(QKeyEvent *event, QWidget *receiver)
{
    if (event->text().isEmpty())
        return false;
    QKeyEvent bare(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), QString(), event->isAutoRepeat(),
                   event->count(), event->device());
    QCoreApplication::sendEvent(receiver, &bare);
    event->accept();
    return true;
}

bool KeyRouter::ForwardFromCombo(QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod)
        return false;
    // The drop-down may have been given a new line edit since. A key the
    // line edit leaves comes back to the drop-down, which acts on it itself.
    if (combo_->lineEdit() != box_ || forwarding_)
        return false;
    if (event->type() == QEvent::KeyPress) {
        // The drop-down hands the keys it keeps on to its line edit, past
        // the router: a shortcut goes there without its text.
        auto *key = static_cast<QKeyEvent *>(event);
        const int control = TypedKey::ControlCode(key);
        const bool typed =
            key->matches(QKeySequence::Paste) || (!key->text().isEmpty() && (control < 0 || control == '\b'));
        if (!typed)
            return TypedKey::Shortcut(key) && WithoutText(key, combo_);
    }
    FlagScope forwarding(forwarding_);
    QCoreApplication::sendEvent(box_, event);
    return true;
}

bool KeyRouter::ContextMenu(const QPoint &globalPos)
{
    QMenu *menu = box_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The box's own menu, with its Paste item taking the filtered way in. The
    // item is known by the box's own caption for it, shortcut text aside.
    const QString pasteCaption = QCoreApplication::translate("QLineEdit", "&Paste");
    const bool standIn = HoldsStandIn();
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items) {
        if (item->menu()) {
            // The menu of Unicode control characters puts in what no key could.
            menu->removeAction(item);
        } else if (item->text().section(QLatin1Char('\t'), 0, 0) == pasteCaption) {
            item->disconnect(box_);
            connect(item, &QAction::triggered, this, [this] { PasteFrom(QClipboard::Clipboard); });
        } else if (standIn) {
            // Heard after the box has acted on the item.
            connect(item, &QAction::triggered, this, [this] { EmptyAnEditedStandIn(); });
        }
    }
    menu->popup(globalPos);
    return true;
}

// Composed characters (dead keys, input methods) arrive as committed text,
// typed as any other; an input method that ends one composition and starts
// the next sends both in one event, and the new composition shows in the
// box as any does. A composition still going on, or one taken back, puts
// nothing into the box and is the box's own to show.
bool KeyRouter::Composed(QInputMethodEvent *event)
{
    const QString committed = TypedKey::Committed(event);
    if (committed.isEmpty())
        return false;
    // The commit takes the place of the text the input method names.
    if (event->replacementLength() > 0)
        box_->setSelection(box_->cursorPosition() + event->replacementStart(), event->replacementLength());
    TypeText(committed);
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QCoreApplication::sendEvent(box_, &composing);
    event->accept();
    return true;
}

// Text from elsewhere is only ever copied in: a move would delete from its
// source what the box's rule leaves out. A source that lets it be moved
// only is refused.
bool KeyRouter::TakesDrop(const QDropEvent *event) const
{
    return (event->possibleActions() & Qt::CopyAction) && event->mimeData() && event->mimeData()->hasText();
}

bool KeyRouter::DragOver(QDragMoveEvent *event)
{
    // Moving text within the box adds nothing that was not typed already.
    if (event->source() == box_ || passingDrag_)
        return false;
    if (!TakesDrop(event)) {
        event->ignore();
        return true;
    }
    {
        // The box shows where the text would go.
        FlagScope passing(passingDrag_);
        QCoreApplication::sendEvent(box_, event);
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

bool KeyRouter::Dropped(QDropEvent *event)
{
    if (event->source() == box_)
        return false;
    bool taken = false;
    if (TakesDrop(event)) {
        box_->deselect();
        box_->setCursorPosition(box_->cursorPositionAt(event->position().toPoint()));
        taken = TypeText(event->mimeData()->text());
    }
    // The drag is over for the box either way: it shows no drop caret.
    QDragLeaveEvent over;
    QCoreApplication::sendEvent(box_, &over);
    if (!taken) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return true;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void KeyRouter::PasteFrom(int clipboardMode)
{
    TypeText(QGuiApplication::clipboard()->text(static_cast<QClipboard::Mode>(clipboardMode)));
}

bool KeyRouter::HoldsStandIn() const
{
    return box_->echoMode() != QLineEdit::Normal && !box_->isModified() && !box_->text().isEmpty();
}

bool KeyRouter::TypesText(const QKeyEvent *event)
{
    return event->matches(QKeySequence::Paste) || !TypedKey::Text(event).isEmpty();
}

bool KeyRouter::LeavesBox(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

// A key that types nothing acts on the box as it always does (a move of
// the caret, Backspace, Delete, a shortcut that deletes); if it edited the
// stand-in, the edit started from an empty box, and nothing is left of it.
bool KeyRouter::KeyOnStandIn(QKeyEvent *event)
{
    const QPointer<KeyRouter> self(this);
    {
        FlagScope acting(onStandIn_);
        QCoreApplication::sendEvent(box_, event);
    }
    if (self)
        EmptyAnEditedStandIn();
    return true;
}

void KeyRouter::EmptyAnEditedStandIn()
{
    if (!box_->isModified())
        return;
    box_->setText(QString());
    box_->setModified(true);
}
