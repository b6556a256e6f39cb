#include "shell/panes/KeyRouter.h"

#include "shell/panes/BeepGroup.h"
#include "shell/panes/TypedKey.h"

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

KeyRouter::KeyRouter(QLineEdit *box, Handler handler) : QObject(box), box_(box), handler_(std::move(handler))
{
    box_->installEventFilter(this);
}

KeyRouter *KeyRouter::ForCombo(QComboBox *combo, Handler handler)
{
    auto *router = new KeyRouter(combo->lineEdit(), std::move(handler));
    router->combo_ = combo;
    combo->installEventFilter(router);
    return router;
}

void KeyRouter::TypeText(const QString &text)
{
    if (box_->isReadOnly())
        return;
    BeepGroup beeps;
    // A letter outside the basic plane is one key, judged and put in whole:
    // its two halves alone are no characters.
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype width = modString::CharWidth(text, at);
        int key = modString::CharCode(QStringView(text).mid(at, width));
        at += width;
        handler_(key);
        if (TypedKey::Insertable(key))
            box_->insert(modString::CharText(key));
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
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    if (box_->isReadOnly())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return KeyPressed(static_cast<QKeyEvent *>(event));
    case QEvent::ContextMenu:
        return ContextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
    case QEvent::Drop:
        return Dropped(static_cast<QDropEvent *>(event));
    case QEvent::InputMethod: {
        // Composed characters (dead keys, input methods) arrive as committed text.
        const auto *input = static_cast<QInputMethodEvent *>(event);
        if (input->commitString().isEmpty() || !input->preeditString().isEmpty() || input->replacementLength() != 0)
            return false;
        TypeText(input->commitString());
        return true;
    }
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
    if (TypedKey::Shortcut(event)) {
        // The handler sees the shortcut as its control code and may refuse
        // it; the box acts on it as its own shortcut.
        int key = TypedKey::ControlCode(event);
        if (key >= 0) {
            handler_(key);
            return key == 0;
        }
        // A format character (a zero-width joiner) is the one text a box
        // still takes with Ctrl held: it is judged as typed, below.
        if (text.isEmpty() || text.at(0).category() != QChar::Other_Format)
            return false;
    }
    if (text.isEmpty())
        return false;
    if (text.size() > 1) {
        TypeText(text);
        return true;
    }
    const int typed = text.at(0).unicode();
    int key = typed;
    handler_(key);
    if (key == typed)
        return false;
    if (TypedKey::Insertable(key))
        box_->insert(modString::CharText(key));
    return true;
}

bool KeyRouter::ForwardFromCombo(QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod)
        return false;
    // The drop-down may have been given a new line edit since.
    if (combo_->lineEdit() != box_)
        return false;
    bool typed = event->type() == QEvent::InputMethod;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        typed = key->matches(QKeySequence::Paste) ||
                (!TypedKey::Shortcut(key) && !text.isEmpty() &&
                 (text.at(0).unicode() >= TypedKey::FirstPrintable || text.at(0) == QLatin1Char('\b')));
    }
    if (!typed)
        return false;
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
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items) {
        if (item->menu()) {
            // The menu of Unicode control characters puts in what no key could.
            menu->removeAction(item);
        } else if (item->text().section(QLatin1Char('\t'), 0, 0) == pasteCaption) {
            item->disconnect(box_);
            connect(item, &QAction::triggered, this, [this] { PasteFrom(QClipboard::Clipboard); });
        }
    }
    menu->popup(globalPos);
    return true;
}

bool KeyRouter::Dropped(QDropEvent *event)
{
    // Moving text within the box adds nothing that was not typed already.
    if (event->source() == box_ || !event->mimeData()->hasText())
        return false;
    box_->deselect();
    box_->setCursorPosition(box_->cursorPositionAt(event->position().toPoint()));
    TypeText(event->mimeData()->text());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void KeyRouter::PasteFrom(int clipboardMode)
{
    TypeText(QGuiApplication::clipboard()->text(static_cast<QClipboard::Mode>(clipboardMode)));
}
