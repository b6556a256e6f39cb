/*
 * Keeps the one message box service the program asks, starting with a fallback that writes to
 * stderr and answers at once, so a question asked before any Install still returns. Install stores
 * a bare pointer and takes no ownership, so the installed object must outlive its use.
 */
#include "core/errors/Prompt.h"

#include <cstdio>

namespace {

// Used until the program installs its own: writes the message out and
// answers with the default button's most cautious choice.
class ConsolePrompt final : public Prompt {
public:
    int MsgBox(const QString &text, Buttons buttons, Icon, const QString &caption, DefaultButton) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
        switch (buttons) {
        case OkOnly: return Ok;
        case OkCancel:
        case RetryCancel:
        case YesNoCancel: return Cancel;
        case AbortRetryIgnore: return Ignore;
        case YesNo: return No;
        }
        return Cancel;
    }
};

ConsolePrompt &console()
{
    static ConsolePrompt prompt;
    return prompt;
}

Prompt *&installed()
{
    static Prompt *current = &console();
    return current;
}

}

int Prompt::Choose(const Choice &choice)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(choice.caption), qUtf8Printable(choice.text));
    return choice.closedAnswer;
}

Prompt &Prompt::Current() { return *installed(); }

void Prompt::Install(Prompt *prompt)
{
    // Null brings the console back, so the pointer Current dereferences is never null.
    installed() = prompt ? prompt : &console();
}
