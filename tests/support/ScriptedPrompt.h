#pragma once

#include "core/errors/Prompt.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Answers message boxes from a queue and records every question asked.
class ScriptedPrompt final : public Prompt {
public:
    struct Asked {
        QString text;
        Buttons buttons;
        Icon icon;
        QString caption;
        DefaultButton defaultButton;
        // The captions of a question with buttons of its own.
        QStringList choices;
    };

    // A scripted Esc, answered as a real box answers it: Cancel where the
    // box has one, OK on a box that only informs; any other question stays
    // open and takes the next answer of the queue.
    static constexpr int Escape = -1;

    ScriptedPrompt() { Install(this); }
    ~ScriptedPrompt() override { Install(nullptr); }

    // The next answer, with something to do just before it is given.
    void Answer(int answer, std::function<void()> before = {}) { answers_.append({answer, std::move(before)}); }

    int MsgBox(const QString &text, Buttons buttons, Icon icon, const QString &caption, DefaultButton defaultButton) override;
    // Answers from the same queue; with none left, the closed answer.
    int Choose(const Choice &choice) override;

    const QList<Asked> &Questions() const { return asked_; }
    // Questions asked with no answer left in the queue.
    int Unanswered() const { return unanswered_; }
    int Pending() const { return static_cast<int>(answers_.size()); }
    void Reset()
    {
        asked_.clear();
        answers_.clear();
        unanswered_ = 0;
    }

private:
    struct Scripted {
        int answer;
        std::function<void()> before;
    };
    QList<Scripted> answers_;
    QList<Asked> asked_;
    int unanswered_ = 0;

    // The next answer, past the Esc presses that leave the question open;
    // nothing when the queue runs out. An answer the question has no button
    // for is a fault of the script, which fails the test.
    std::optional<int> NextAnswer(const QString &text, const QList<int> &offered,
                                  const std::function<std::optional<int>()> &escaped);
};
