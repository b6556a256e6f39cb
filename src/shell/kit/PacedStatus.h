#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>

// The pace at which progress is shown, kept here alone: the main window's
// status line, a dialog's own label and progress bar, and every loop that
// reports through them show at most once per interval what a loop gives per
// row, and the last step given when the loop ends. Steps that would come
// and go faster than the eye can follow cost no painting. A step of the
// work that a person must see while it runs (the text before a long
// statement) is shown at once instead.
class PacedStatus {
public:
    // What a person can follow: about twenty showings a second.
    static constexpr int IntervalMs = 50;

    // For steps that show themselves (Show).
    PacedStatus() : PacedStatus(std::function<void(const QString &)>()) {}
    // The texts go to show: a dialog's own label, or the status line.
    explicit PacedStatus(std::function<void(const QString &)> show, int intervalMs = IntervalMs);
    // Shows the step still waiting.
    ~PacedStatus();
    PacedStatus(const PacedStatus &) = delete;
    PacedStatus &operator=(const PacedStatus &) = delete;

    // A text of a loop: shown at once when the interval has passed since
    // the last showing, else kept waiting.
    void Say(const QString &text);
    // A text that must stand while the work it names runs, which may be a
    // long statement with no showing after it: shown at once, in place of
    // the step waiting.
    void SayNow(const QString &text);
    // A step that shows itself, made into what it shows only if it is
    // shown: a loop over a large file then builds no text per line.
    void Show(std::function<void()> step);
    // Shows the step still waiting at once, as the loop's end would.
    void Flush();
    // Drops the step still waiting: the loop ended on something else to
    // show, such as a halt.
    void Forget() { pending_ = nullptr; }
    // Whether a step waits to be shown.
    bool Waiting() const { return bool(pending_); }

private:
    std::function<void(const QString &)> show_;
    int intervalMs_;
    QElapsedTimer sinceShown_;
    std::function<void()> pending_;
};
