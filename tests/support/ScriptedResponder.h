#pragma once

#include "core/errors/ErrorResponder.h"

#include <QList>
#include <QString>
#include <functional>

// Answers the error dialog from a queue and records every error shown.
// With the queue empty it answers Ignore and counts the error as unexpected.
class ScriptedResponder final : public ErrorResponder {
public:
    struct Shown {
        QString routine;
        QString additional;
        long number;
        QString description;
        // The Description the error dialog shows: for a failed ODBC call the
        // driver's messages, not the error's own text.
        QString shownDescription;
    };

    ScriptedResponder() { Install(this); }
    ~ScriptedResponder() override { Install(nullptr); }

    void Answer(int answer, std::function<void()> before = {}) { answers_.append({answer, std::move(before)}); }

    int OnError(const QString &routine, const QString &additional, const RuntimeError &error) override;

    const QList<Shown> &Errors() const { return shown_; }
    int Unexpected() const { return unexpected_; }
    int Pending() const { return static_cast<int>(answers_.size()); }
    void Reset()
    {
        shown_.clear();
        answers_.clear();
        unexpected_ = 0;
    }

private:
    struct Scripted {
        int answer;
        std::function<void()> before;
    };
    QList<Scripted> answers_;
    QList<Shown> shown_;
    int unexpected_ = 0;
};
