#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>

// The progress of a long loop, shown at a person's pace: each step gives
// what it would show (a text, or anything a dialog shows, such as its label
// and progress bar), but it is shown at most once per interval, and the
// last step given is shown when the loop ends. Steps that would come and go
// faster than the eye can follow cost no painting.
class PacedStatus {
public:
    // What a person can follow: about twenty showings a second. The main
    // window's status line keeps the same pace.
    static constexpr int IntervalMs = 50;

    // For steps that show themselves (Show).
    PacedStatus() : PacedStatus(std::function<void(const QString &)>()) {}
    // The texts go to show rather than to the status line: a dialog's own
    // label.
    explicit PacedStatus(std::function<void(const QString &)> show, int intervalMs = IntervalMs);
    // Shows the step still waiting.
    ~PacedStatus();
    PacedStatus(const PacedStatus &) = delete;
    PacedStatus &operator=(const PacedStatus &) = delete;

    void Say(const QString &text);
    // A step that shows itself, made into what it shows only if it is
    // shown: a loop over a large file then builds no text per line.
    void Show(std::function<void()> step);
    // Shows the step still waiting at once, as the loop's end would.
    void Flush();
    // Drops the step still waiting: the loop ended on something else to
    // show, such as a halt.
    void Forget() { pending_ = nullptr; }

private:
    std::function<void(const QString &)> show_;
    int intervalMs_;
    QElapsedTimer sinceShown_;
    std::function<void()> pending_;
};
