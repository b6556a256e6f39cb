#include "shell/window/StatusLine.h"

#include "core/errors/PasswordMask.h"

#include <QLabel>
#include <QWidget>

StatusLine::StatusLine(QLabel *label, QWidget *bar, int intervalMs)
    : QObject(label), label_(label), bar_(bar),
      pace_([this](const QString &text) { Write(text, true); }, intervalMs)
{
    atEventLoop_.setSingleShot(true);
    atEventLoop_.setInterval(0);
    connect(&atEventLoop_, &QTimer::timeout, this, [this] {
        if (held_ == 0)
            pace_.Flush();
    });
}

// The line goes with its label: a text still waiting has nowhere to go.
StatusLine::~StatusLine() { pace_.Forget(); }

void StatusLine::Say(const QString &text)
{
    given_ = text;
    if (held_ > 0) {
        pace_.Forget();
        return;
    }
    pace_.SayNow(text);
}

// A text given within the interval costs only its keeping: nothing is
// compared, masked or laid out per row of a loop. Work that lets the event
// loop run has the loop's last text shown then; a loop that let it run at
// every row would have every row's text shown, and so lets it run at the
// same pace.
void StatusLine::SayInLoop(const QString &text)
{
    given_ = text;
    if (held_ > 0) {
        pace_.Forget();
        return;
    }
    pace_.Say(text);
    if (pace_.Waiting() && !atEventLoop_.isActive())
        atEventLoop_.start();
}

void StatusLine::ShowWaiting()
{
    if (held_ == 0)
        pace_.Flush();
}

void StatusLine::Hold(bool held)
{
    if (held) {
        ++held_;
        return;
    }
    if (held_ == 0 || --held_ > 0)
        return;
    pace_.Forget();
    Write(given_, false);
}

QString StatusLine::Text() const { return MaskPasswords(given_); }

// The same text again is not written: it would cost a layout and an
// accessibility event for nothing. A text not painted at once is painted
// with the window, which the label asks for as it takes the text.
void StatusLine::Write(const QString &text, bool paintNow)
{
    atEventLoop_.stop();
    if (text == shown_)
        return;
    shown_ = text;
    label_->setText(MaskPasswords(shown_));
    if (paintNow)
        bar_->repaint();
}
