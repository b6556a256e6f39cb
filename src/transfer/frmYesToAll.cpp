/*
 * Builds the question whether to go on and returns the chosen answer.
 */
#include "transfer/frmYesToAll.h"

#include "core/AppInfo.h"
#include "core/errors/Prompt.h"

namespace frmYesToAll {

int GetAnswer(const QString &prompt)
{
    Prompt::Choice choice;
    choice.text = prompt;
    choice.caption = AppInfo::Title();
    choice.icon = Prompt::Question;
    choice.buttons = {{QStringLiteral("&Yes"), Yes}, {QStringLiteral("Yes to &All"), YesToAll},
                      {QStringLiteral("&No"), No}};
    // Positions in the button list: the default is Yes to All, while the focus starts on Yes.
    // Closing the window counts as No.
    choice.defaultButton = 1;
    choice.focusButton = 0;
    choice.escapeButton = -1;
    choice.closedAnswer = No;
    return Prompt::Current().Choose(choice);
}

}
