#pragma once

#include "shell/kit/PacedStatus.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;
class QWidget;

// The main window's status line, shown at a person's pace. Long work tells
// it every step, thousands a second, and each text shown costs the label a
// layout and an accessibility event (a screen reader would read every one)
// and the status bar a painting, a round trip to the display. So a text is
// painted at once only when the line has stood for the interval, which
// keeps a single message before long work in sight; one that comes sooner
// is only remembered. The text remembered is shown by the first text given
// once the interval has passed, or as soon as control returns to the event
// loop, so that the line always ends on the last text given.
class StatusLine : public QObject {
    Q_OBJECT
public:
    // bar is what a text shown at once repaints: the status bar that holds
    // the label.
    StatusLine(QLabel *label, QWidget *bar, int intervalMs = PacedStatus::IntervalMs);

    void Say(const QString &text);
    // While the line is held, its texts are only remembered, and the last
    // one is written when it is let go, to be painted with the rest of the
    // window. Holds nest.
    void Hold(bool held);
    // The last text given, as the line shows it.
    QString Text() const;

private:
    // Writes the text waiting, painted at once or with the window.
    void Write(bool paintNow);

    QLabel *label_;
    QWidget *bar_;
    int intervalMs_;
    // The texts as given: passwords are hidden only in what is shown.
    QString shown_;
    QString waiting_;
    QElapsedTimer sinceWritten_;
    int held_ = 0;
    QTimer atEventLoop_;
};
