#pragma once

#include "shell/kit/PacedStatus.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;
class QWidget;

// The main window's status line. A step of the work is painted at once:
// the statement it names may run for seconds with no event loop, and the
// line must name that step meanwhile, not one before it. A loop that gives
// a text per row, thousands a second, is shown at a person's pace instead
// (PacedStatus): each text shown costs the label a layout and an
// accessibility event (a screen reader would read every one) and the
// status bar a painting, a round trip to the display. A loop's text held
// back is shown by the next one given once the interval has passed, by the
// next step, or as soon as control returns to the event loop, so that the
// line always ends on the last text given.
class StatusLine : public QObject {
    Q_OBJECT
public:
    // bar is what a text shown at once repaints: the status bar that holds
    // the label.
    StatusLine(QLabel *label, QWidget *bar, int intervalMs = PacedStatus::IntervalMs);
    ~StatusLine() override;

    // A step: painted at once.
    void Say(const QString &text);
    // A text of a loop: painted at the pace.
    void SayInLoop(const QString &text);
    // Paints the loop's text still held back, before a statement that may
    // run long starts: the line names what that statement works on, not
    // something done before it.
    void ShowWaiting();
    // While the line is held, its texts are only remembered, and the last
    // one is written when it is let go, to be painted with the rest of the
    // window. Holds nest.
    void Hold(bool held);
    // The last text given, as the line shows it.
    QString Text() const;

private:
    // Writes text, painted at once or with the window.
    void Write(const QString &text, bool paintNow);

    QLabel *label_;
    QWidget *bar_;
    // The texts as given: passwords are hidden only in what is shown.
    QString shown_;
    QString given_;
    int held_ = 0;
    PacedStatus pace_;
    QTimer atEventLoop_;
};
