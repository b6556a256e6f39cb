#pragma once

#include <QElapsedTimer>
#include <QString>

class PaneRouter;

// The progress texts of a long loop that runs without yielding to the
// window: each text is given to the status line, but the line is painted at
// most once per interval, and the last text given when the loop ends.
// Texts that would come and go faster than the eye can follow cost no
// painting.
class PacedStatus {
public:
    explicit PacedStatus(PaneRouter *router, int intervalMs = 40);
    ~PacedStatus();
    PacedStatus(const PacedStatus &) = delete;
    PacedStatus &operator=(const PacedStatus &) = delete;

    void Say(const QString &text);

private:
    PaneRouter *router_;
    int intervalMs_;
    QElapsedTimer sinceShown_;
    QString pending_;
    bool hasPending_ = false;
};
