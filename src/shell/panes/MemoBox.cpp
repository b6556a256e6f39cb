#include "shell/panes/MemoBox.h"

#include <QClipboard>
#include <QGuiApplication>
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

QString MemoBox::TextToTake(const QMimeData *source) const
{
    if (isReadOnly() || !source || !source->hasText())
        return {};
    return source->text();
}
