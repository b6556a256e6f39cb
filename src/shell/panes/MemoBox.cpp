#include "shell/panes/MemoBox.h"

#include "shell/panes/TypedKey.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

MemoBox::MemoBox(QWidget *parent) : QPlainTextEdit(parent) {}

bool MemoBox::canInsertFromMimeData(const QMimeData *source) const { return !TextToTake(source).isEmpty(); }

void MemoBox::insertFromMimeData(const QMimeData *source)
{
    const QString text = TextToTake(source);
    // A paste comes here without asking canInsertFromMimeData, and empty
    // text would still replace the selection.
    if (text.isEmpty())
        return;
    insertPlainText(text);
    ensureCursorVisible();
}

// The middle button pastes the selection where it is clicked. The toolkit
// moves the caret to the click before it looks at what the selection holds;
// here a selection with no text to give (one nobody owns, or none at all on
// a platform without one) leaves the box as it was.
void MemoBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::MiddleButton) {
        QPlainTextEdit::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const QMimeData *selection = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
    if (!canInsertFromMimeData(selection))
        return;
    setTextCursor(cursorForPosition(event->position().toPoint()));
    insertFromMimeData(selection);
}

// A key of one character that is no text (a control key) the box acts on,
// or leaves out, by itself; one of several characters it would put in whole.
void MemoBox::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const QString plain = text.size() > 1 ? TypedKey::PlainText(text) : text;
    if (plain == text) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent judged(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                     event->nativeVirtualKey(), event->nativeModifiers(), plain, event->isAutoRepeat(),
                     event->count(), event->device());
    QPlainTextEdit::keyPressEvent(&judged);
    event->setAccepted(judged.isAccepted());
}

void MemoBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString plain = TypedKey::PlainText(event->commitString());
    if (isReadOnly() || plain == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent judged(event->preeditString(), event->attributes());
    judged.setCommitString(plain, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&judged);
    event->setAccepted(judged.isAccepted());
}

void MemoBox::dragEnterEvent(QDragEnterEvent *event)
{
    QPlainTextEdit::dragEnterEvent(event);
    CopiedOnly(event);
}

void MemoBox::dragMoveEvent(QDragMoveEvent *event)
{
    QPlainTextEdit::dragMoveEvent(event);
    CopiedOnly(event);
}

void MemoBox::dropEvent(QDropEvent *event)
{
    // A source that lets its text be moved only is refused before anything goes in.
    if (!FromItself(event) && !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dropEvent(event);
    CopiedOnly(event);
}

// Moving text within the box is the box's own; text from elsewhere loses
// what the box leaves out, and a move would delete it from its source.
void MemoBox::CopiedOnly(QDropEvent *event) const
{
    if (FromItself(event) || !event->isAccepted())
        return;
    if (event->possibleActions() & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

// A drag begun in the box comes from its text area.
bool MemoBox::FromItself(const QDropEvent *event) const
{
    return event->source() == this || event->source() == viewport();
}

QString MemoBox::TextToTake(const QMimeData *source) const
{
    if (isReadOnly() || !source || !source->hasText())
        return {};
    return TypedKey::PlainText(source->text());
}
