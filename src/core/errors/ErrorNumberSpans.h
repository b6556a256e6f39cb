#pragma once

#include <QList>
#include <QString>
#include <utility>

// Where a text holds the numbers a driver's error carries: the driver's
// "(19)" and the "(#19)" the data layer adds after it. A password of digits
// alone must not hide them, and a value that runs to the end of a line of a
// driver's message ends before them. Found in one pass over the text; a text
// without "(#" holds none.
class ErrorNumberSpans {
public:
    using Span = std::pair<qsizetype, qsizetype>;

    ErrorNumberSpans() = default;
    explicit ErrorNumberSpans(const QString &text);

    // Whether [from, to) lies within one "(#19)", or one "(19)" that such a
    // number follows, anywhere in the text.
    bool HoldAnywhere(qsizetype from, qsizetype to) const { return Within(anywhere_, from, to); }
    // Whether [from, to) lies within the numbers that close a line.
    bool CloseALine(qsizetype from, qsizetype to) const { return Within(closing_, from, to); }
    // Where a value that may run from `from` up to lineEnd ends: before the
    // numbers that close its line, if from stands before them, and at once
    // if from stands among them: a value that is empty but for the blanks
    // before them takes nothing of them.
    qsizetype ValueEnd(qsizetype from, qsizetype lineEnd) const;

private:
    static bool Within(const QList<Span> &spans, qsizetype from, qsizetype to);
    void FindAnywhere(const QString &text);
    void FindClosing(const QString &text);

    // Sorted and apart, as each pass finds them.
    QList<Span> anywhere_;
    QList<Span> closing_;
};
