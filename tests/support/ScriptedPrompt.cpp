#include "ScriptedPrompt.h"

int ScriptedPrompt::MsgBox(const QString &text, Buttons buttons, Icon icon, const QString &caption,
                           DefaultButton defaultButton)
{
    asked_.append({text, buttons, icon, caption, defaultButton, {}});
    if (answers_.isEmpty()) {
        ++unanswered_;
        return buttons == OkOnly ? Ok : Cancel;
    }
    Scripted next = answers_.takeFirst();
    if (next.before)
        next.before();
    return next.answer;
}

int ScriptedPrompt::Choose(const Choice &choice)
{
    QStringList captions;
    for (const auto &button : choice.buttons)
        captions << button.caption;
    asked_.append({choice.text, OkOnly, choice.icon, choice.caption, DefaultButton1, captions});
    if (answers_.isEmpty()) {
        ++unanswered_;
        return choice.closedAnswer;
    }
    Scripted next = answers_.takeFirst();
    if (next.before)
        next.before();
    return next.answer;
}
