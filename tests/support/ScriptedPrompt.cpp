/*
 * Answers the program's message boxes from a queue that a test filled beforehand. MsgBox and
 * Choose each record the question, work out which answers its buttons allow and what Esc means on
 * it, then leave the rest to NextAnswer. That takes scripted entries until one settles the
 * question; if the queue runs out, it counts the question as unanswered and the caller supplies
 * the fallback.
 */
#include "ScriptedPrompt.h"

namespace {

QList<int> Offered(Prompt::Buttons buttons)
{
    switch (buttons) {
    case Prompt::OkOnly: return {Prompt::Ok};
    case Prompt::OkCancel: return {Prompt::Ok, Prompt::Cancel};
    case Prompt::AbortRetryIgnore: return {Prompt::Abort, Prompt::Retry, Prompt::Ignore};
    case Prompt::YesNoCancel: return {Prompt::Yes, Prompt::No, Prompt::Cancel};
    case Prompt::YesNo: return {Prompt::Yes, Prompt::No};
    case Prompt::RetryCancel: return {Prompt::Retry, Prompt::Cancel};
    }
    return {};
}

}

std::optional<int> ScriptedPrompt::NextAnswer(const QString &text, const QList<int> &offered,
                                              const std::function<std::optional<int>()> &escaped)
{
    // One question can use up several entries: with Escape and then Yes queued, a YesNo box drops
    // the Escape, because escaped() gives nothing there, and returns Yes.
    while (!answers_.isEmpty()) {
        // The entry leaves the queue before its callback runs, so a question asked inside the
        // callback takes the entry after it.
        Scripted next = answers_.takeFirst();
        if (next.before)
            next.before();
        if (next.answer != Escape) {
            // The answer is still returned; it is the warning that fails the test.
            if (!offered.contains(next.answer))
                qWarning("ScriptedPrompt: the answer %d is no button of the question \"%s\"", next.answer,
                         qUtf8Printable(text));
            return next.answer;
        }
        if (const std::optional<int> answer = escaped())
            return answer;
    }
    ++unanswered_;
    return std::nullopt;
}

int ScriptedPrompt::MsgBox(const QString &text, Buttons buttons, Icon icon, const QString &caption,
                           DefaultButton defaultButton)
{
    asked_.append({text, buttons, icon, caption, defaultButton, {}});
    const auto escaped = [buttons]() -> std::optional<int> {
        switch (buttons) {
        case OkOnly: return Ok;
        case OkCancel:
        case YesNoCancel:
        case RetryCancel: return Cancel;
        case YesNo:
        case AbortRetryIgnore: break;
        }
        return std::nullopt;
    };
    return NextAnswer(text, Offered(buttons), escaped).value_or(buttons == OkOnly ? Ok : Cancel);
}

int ScriptedPrompt::Choose(const Choice &choice)
{
    QStringList captions;
    for (const auto &button : choice.buttons)
        captions << button.caption;
    asked_.append({choice.text, OkOnly, choice.icon, choice.caption, DefaultButton1, captions});
    const auto escaped = [&choice]() -> std::optional<int> {
        // An escapeButton outside the list means that Esc leaves the question open.
        if (choice.escapeButton >= 0 && choice.escapeButton < choice.buttons.size())
            return choice.buttons[choice.escapeButton].answer;
        return std::nullopt;
    };
    QList<int> offered;
    for (const auto &button : choice.buttons)
        offered << button.answer;
    return NextAnswer(choice.text, offered, escaped).value_or(choice.closedAnswer);
}
