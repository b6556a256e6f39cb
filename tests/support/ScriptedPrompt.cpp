#include "ScriptedPrompt.h"

std::optional<int> ScriptedPrompt::NextAnswer(const std::function<std::optional<int>()> &escaped)
{
    while (!answers_.isEmpty()) {
        Scripted next = answers_.takeFirst();
        if (next.before)
            next.before();
        if (next.answer != Escape)
            return next.answer;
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
    return NextAnswer(escaped).value_or(buttons == OkOnly ? Ok : Cancel);
}

int ScriptedPrompt::Choose(const Choice &choice)
{
    QStringList captions;
    for (const auto &button : choice.buttons)
        captions << button.caption;
    asked_.append({choice.text, OkOnly, choice.icon, choice.caption, DefaultButton1, captions});
    const auto escaped = [&choice]() -> std::optional<int> {
        if (choice.escapeButton >= 0 && choice.escapeButton < choice.buttons.size())
            return choice.buttons[choice.escapeButton].answer;
        return std::nullopt;
    };
    return NextAnswer(escaped).value_or(choice.closedAnswer);
}
