#include "ScriptedPrompt.h"

int ScriptedPrompt::MsgBox(const QString &text, Buttons buttons, Icon icon, const QString &caption,
                           DefaultButton defaultButton)
{
    asked_.append({text, buttons, icon, caption, defaultButton});
    if (answers_.isEmpty()) {
        ++unanswered_;
        return buttons == OkOnly ? Ok : Cancel;
    }
    Scripted next = answers_.takeFirst();
    if (next.before)
        next.before();
    return next.answer;
}
