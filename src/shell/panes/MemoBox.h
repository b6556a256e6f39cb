#pragma once

#include <QPlainTextEdit>

class QMimeData;

// A multi-line box the user edits. Text comes into it only as plain text
// that is there: a paste, a middle click or a drop with no text to give
// (nobody owns the clipboard or the selection, or the data holds other
// formats alone) changes nothing, and of rich text or any other format
// only the plain text given beside it comes in.
class MemoBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoBox(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString TextToTake(const QMimeData *source) const;
};
