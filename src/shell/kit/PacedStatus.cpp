#include "shell/kit/PacedStatus.h"

#include "shell/kit/PaneRouter.h"

PacedStatus::PacedStatus(PaneRouter *router, int intervalMs) : router_(router), intervalMs_(intervalMs) {}

PacedStatus::~PacedStatus()
{
    if (router_ && hasPending_)
        router_->Status(pending_);
}

void PacedStatus::Say(const QString &text)
{
    if (!router_)
        return;
    if (sinceShown_.isValid() && sinceShown_.elapsed() < intervalMs_) {
        pending_ = text;
        hasPending_ = true;
        return;
    }
    hasPending_ = false;
    router_->Status(text);
    sinceShown_.start();
}
