#include "shell/window/StatusLine.h"

#include "core/errors/PasswordMask.h"

#include <QLabel>
#include <QWidget>

StatusLine::StatusLine(QLabel *label, QWidget *bar, int intervalMs)
    : QObject(label), label_(label), bar_(bar), intervalMs_(intervalMs)
{
    intervalEnd_.setSingleShot(true);
    connect(&intervalEnd_, &QTimer::timeout, this, [this] {
        if (held_ == 0)
            Write(true);
    });
}

// A text given within the interval costs only its keeping: nothing is
// compared, masked or laid out per step of a loop. The timer shows it when
// the interval ends, should no text come after it; a loop that lets the
// event loop run at every step still has its texts shown at the pace.
void StatusLine::Say(const QString &text)
{
    waiting_ = text;
    if (held_ > 0)
        return;
    const qint64 stood = sinceWritten_.isValid() ? sinceWritten_.elapsed() : intervalMs_;
    if (stood >= intervalMs_) {
        Write(true);
        return;
    }
    if (!intervalEnd_.isActive())
        intervalEnd_.start(static_cast<int>(intervalMs_ - stood));
}

void StatusLine::Hold(bool held)
{
    if (held) {
        ++held_;
        return;
    }
    if (held_ == 0 || --held_ > 0)
        return;
    Write(false);
}

QString StatusLine::Text() const { return MaskPasswords(waiting_); }

// The same text again is not written: it would cost a layout and an
// accessibility event for nothing. A text not painted at once is painted
// with the window, which the label asks for as it takes the text.
void StatusLine::Write(bool paintNow)
{
    intervalEnd_.stop();
    if (waiting_ == shown_)
        return;
    shown_ = waiting_;
    label_->setText(MaskPasswords(shown_));
    if (paintNow)
        bar_->repaint();
    sinceWritten_.start();
}
