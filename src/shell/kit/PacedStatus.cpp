/*
 * Limits how often steps are shown, holding back at most one, the latest. No timer runs: a waiting
 * step is shown only by Flush or the destructor.
 */
#include "shell/kit/PacedStatus.h"

#include <utility>

PacedStatus::PacedStatus(std::function<void(const QString &)> show, int intervalMs)
    : show_(std::move(show)), intervalMs_(intervalMs)
{
}

PacedStatus::~PacedStatus() { Flush(); }

void PacedStatus::Say(const QString &text)
{
    if (show_)
        Show([this, text] { show_(text); });
}

void PacedStatus::SayNow(const QString &text)
{
    pending_ = nullptr;
    if (show_)
        show_(text);
    sinceShown_.start();
}

void PacedStatus::Show(std::function<void()> step)
{
    // The timer is invalid before the first showing, so the first step never waits.
    if (sinceShown_.isValid() && sinceShown_.elapsed() < intervalMs_) {
        pending_ = std::move(step);
        return;
    }
    pending_ = nullptr;
    step();
    // Restarted after the step, so its own painting time doesn't count.
    sinceShown_.start();
}

void PacedStatus::Flush()
{
    if (!pending_)
        return;
    // Taken first: the step may give the next one.
    const std::function<void()> step = std::exchange(pending_, nullptr);
    step();
    sinceShown_.start();
}
