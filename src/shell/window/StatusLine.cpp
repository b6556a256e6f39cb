#include "shell/window/StatusLine.h"

#include "core/errors/PasswordMask.h"

#include <QLabel>
#include <QWidget>

StatusLine::StatusLine(QLabel *label, QWidget *bar, int intervalMs)
    : QObject(label), label_(label), bar_(bar), intervalMs_(intervalMs)
{
    atEventLoop_.setSingleShot(true);
    atEventLoop_.setInterval(0);
    connect(&atEventLoop_, &QTimer::timeout, this, [this] {
        if (held_ == 0)
            Write(true);
    });
}

// A text given within the interval costs only its keeping: nothing is
// compared, masked or laid out per step of a loop. Work that lets the
// event loop run to show its step (a command between two long statements)
// has the step shown then; a loop that let it run at every row would have
// every row's text shown, and so lets it run at the same pace.
void StatusLine::Say(const QString &text)
{
    waiting_ = text;
    if (held_ > 0)
        return;
    if (!sinceWritten_.isValid() || sinceWritten_.elapsed() >= intervalMs_) {
        Write(true);
        return;
    }
    if (!atEventLoop_.isActive())
        atEventLoop_.start();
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
    atEventLoop_.stop();
    if (waiting_ == shown_)
        return;
    shown_ = waiting_;
    label_->setText(MaskPasswords(shown_));
    if (paintNow)
        bar_->repaint();
    sinceWritten_.start();
}
