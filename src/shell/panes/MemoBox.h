#pragma once

#include <QPlainTextEdit>

class QMimeData;

// A multi-line box the user edits. Text comes into it only as plain text
// that is there, without control characters (a line break and a tab stay):
// a paste, a middle click or a drop with no text to give (nobody owns the
// clipboard or the selection, or the data holds other formats alone)
// changes nothing, of rich text or any other format only the plain text
// given beside it comes in, and what a key or an input method puts in
// loses its control characters too. Text dragged from elsewhere is copied,
// never moved, so that its source keeps it whole.
class MemoBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoBox(QWidget *parent = nullptr);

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
    QString TextToTake(const QMimeData *source) const;
    bool FromItself(const QDropEvent *event) const;
    // After the box has answered a drag from elsewhere: a copy, or nothing.
    void CopiedOnly(QDropEvent *event) const;
};
