/*
 * Builds the Move or Copy question and returns the chosen button's answer.
 */
#include "transfer/frmMoveCopy.h"

#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"

namespace frmMoveCopy {

int Query(const QString &prompt)
{
    ProcedureScope scope(QStringLiteral("frmMoveCopy.Query"));
    Prompt::Choice choice;
    choice.text = prompt;
    choice.caption = QStringLiteral("Move or Copy?");
    choice.icon = Prompt::Question;
    choice.buttons = {{QStringLiteral("&Copy"), Copy}, {QStringLiteral("&Move"), Move}, {QStringLiteral("Cancel"), Cancel}};
    // These numbers are positions in the button list, not answers: position 0 is Copy, whose
    // answer is 2, and position 2 is Cancel, whose answer is 0.
    choice.defaultButton = 0;
    // Enter right after the question opens must not change any catalog.
    choice.focusButton = 2;
    choice.escapeButton = 2;
    choice.closedAnswer = Cancel;
    choice.placement = QStringLiteral("frmMoveCopy");
    return Prompt::Current().Choose(choice);
}

}
