#pragma once

#include <QPlainTextEdit>
#include <functional>

class QMimeData;

// A multi-line box the user edits. Text comes into it only as plain text
// that is there, without control characters (a line break and a tab stay):
// a paste, a middle click or a drop with no text to give (nobody owns the
// clipboard or the selection, or the data holds other formats alone)
// changes nothing, of rich text or any other format only the plain text
// given beside it comes in, and what a key or an input method puts in
// loses its control characters too. Text dragged from elsewhere is copied,
// never moved, so that its source keeps it whole.
// A box with a limit is judged before it takes anything: a key that finds
// no room is refused with the beep, and a paste, a drop, a middle click or
// a composed text puts in at the caret only as much as fits, so that the
// text already there keeps every character and the caret stays where the
// user typed. A disabled or read-only box takes nothing by any way.
class MemoBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // The most characters the box holds, a letter outside the basic plane
    // as one; 0 for no limit. Asked at each edit, so that it follows the
    // column it stands for.
    using Limit = std::function<qsizetype()>;

    explicit MemoBox(QWidget *parent = nullptr);

    void SetLimit(Limit limit);

    // The box's text as the program gives it and takes it back. A text
    // shown and never changed since comes back as it was given, byte for
    // byte: the box itself keeps no CR LF (each line end becomes a line
    // feed) and its plain text turns a no-break space into a space, which
    // would rewrite a catalog's text that nobody touched. Once changed, the
    // box gives its text with line feeds between the lines and every other
    // character as it stands.
    void SetText(const QString &text);
    QString Text() const;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool TakesNothing() const;
    QString TextToTake(const QMimeData *source) const;
    // What a key puts in: a line break, or the text it types.
    static QString TypedText(const QKeyEvent *event);
    // Of text going in at the caret in place of replaced, as much as the
    // limit leaves room for; the beep sounds when that is not all of it.
    QString Fitting(const QString &text, const QString &replaced) const;
    // The text a commit replaces: the selection, or the span it names.
    QString ReplacedBy(const QInputMethodEvent *event) const;
    bool FromItself(const QDropEvent *event) const;
    // After the box has answered a drag from elsewhere: a copy, or nothing.
    void CopiedOnly(QDropEvent *event) const;

    // The text as the box holds it, its lines apart by line feeds.
    QString Shown() const;

    Limit limit_;
    QString given_;
    QString shownGiven_;
};
