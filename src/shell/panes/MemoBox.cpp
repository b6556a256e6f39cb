#include "shell/panes/MemoBox.h"

#include "shell/panes/BeepGroup.h"
#include "shell/panes/TypedKey.h"

#include "core/modString.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextDocument>
#include <QTextCursor>

MemoBox::MemoBox(QWidget *parent) : QPlainTextEdit(parent) {}

void MemoBox::SetLimit(Limit limit) { limit_ = std::move(limit); }

void MemoBox::SetText(const QString &text)
{
    setPlainText(text);
    given_ = text;
    shownGiven_ = Shown();
}

QString MemoBox::Text() const
{
    const QString shown = Shown();
    return shown == shownGiven_ ? given_ : shown;
}

// The document's own text, no-break spaces and all; it parts its lines by
// a paragraph separator, or by a line separator where Shift+Enter broke one.
QString MemoBox::Shown() const
{
    QString shown = document()->toRawText();
    shown.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    shown.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return shown;
}

bool MemoBox::canInsertFromMimeData(const QMimeData *source) const { return !TextToTake(source).isEmpty(); }

void MemoBox::insertFromMimeData(const QMimeData *source)
{
    // A drop has put the caret where the text goes.
    const QString text = Fitting(TextToTake(source), textCursor().selectedText());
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
// or leaves out, by itself; one of several characters it would put in whole,
// as far as there is room for it.
void MemoBox::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const QString typed = TakesNothing() ? QString() : TypedText(event);
    const QString fitting = Fitting(typed, textCursor().selectedText());
    if (fitting.isEmpty() && !typed.isEmpty()) {
        // No room: the key is refused, and goes no further.
        event->accept();
        return;
    }
    QString plain = text.size() > 1 ? TypedKey::PlainText(text) : text;
    if (fitting.size() < typed.size())
        plain = fitting;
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

// What is committed goes in as far as there is room; the composition that
// the same event begins goes on whatever the box took of the commit.
void MemoBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (TakesNothing()) {
        event->ignore();
        return;
    }
    const QString plain = Fitting(TypedKey::PlainText(event->commitString()), ReplacedBy(event));
    if (plain == event->commitString()) {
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
    const QString before = FromItself(event) ? QString() : toPlainText();
    QPlainTextEdit::dropEvent(event);
    CopiedOnly(event);
    // A full box takes none of a drop from elsewhere, and says so.
    if (!FromItself(event) && event->isAccepted() && toPlainText() == before) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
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

// A greyed box is still handed a drop or a composed text by the toolkit.
bool MemoBox::TakesNothing() const { return isReadOnly() || !isEnabled(); }

QString MemoBox::TextToTake(const QMimeData *source) const
{
    if (TakesNothing() || !source || !source->hasText())
        return {};
    return TypedKey::PlainText(source->text());
}

QString MemoBox::TypedText(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator))
        return QStringLiteral("\n");
    return TypedKey::PlainText(TypedKey::Text(event));
}

QString MemoBox::Fitting(const QString &text, const QString &replaced) const
{
    const qsizetype limit = limit_ ? limit_() : 0;
    if (limit <= 0 || text.isEmpty())
        return text;
    const qsizetype kept = modString::CharCount(Text()) - modString::CharCount(replaced);
    const QString fitting = modString::LeftLetters(text, limit - kept);
    if (fitting.size() < text.size())
        modGUI::Beep();
    return fitting;
}

QString MemoBox::ReplacedBy(const QInputMethodEvent *event) const
{
    QTextCursor replaced = textCursor();
    if (replaced.hasSelection() || event->replacementLength() <= 0)
        return replaced.selectedText();
    replaced.setPosition(replaced.position() + event->replacementStart());
    replaced.setPosition(replaced.position() + event->replacementLength(), QTextCursor::KeepAnchor);
    return replaced.selectedText();
}
