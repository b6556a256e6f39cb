/*
 * Keeps one program-wide pointer to the responder that answers trapped errors, beginning with a
 * fallback that prints to stderr. Current and Install both go through installed(), which returns
 * the pointer by reference so that it can be replaced. Install takes no ownership: a responder
 * must live as long as it is installed, and null brings the fallback back.
 */
#include "core/errors/ErrorResponder.h"

#include "core/errors/PasswordMask.h"

#include <cstdio>

namespace {

// Used until the program installs the error dialog: reports and ignores.
class ConsoleResponder final : public ErrorResponder {
public:
    int OnError(const QString &routine, const QString &additional, const RuntimeError &error) override
    {
        std::fprintf(stderr, "Error %ld in %s: %s\n%s\n", error.Number(), qUtf8Printable(routine),
                     qUtf8Printable(MaskPasswords(error.Description(), PasswordLiterals(additional))),
                     qUtf8Printable(MaskPasswords(additional)));
        return Ignore;
    }
};

ConsoleResponder &console()
{
    static ConsoleResponder responder;
    return responder;
}

ErrorResponder *&installed()
{
    // Set on first use, so that even a call made during static initialisation finds a responder.
    static ErrorResponder *current = &console();
    return current;
}

}

ErrorResponder &ErrorResponder::Current() { return *installed(); }

void ErrorResponder::Install(ErrorResponder *responder) { installed() = responder ? responder : &console(); }
