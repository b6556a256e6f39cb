#include "core/errors/StandardHandler.h"
#include "core/dao/ProgramErrors.h"

#include <cstdlib>

namespace StandardHandler {

void AbortProgram() { std::_Exit(EXIT_FAILURE); }

RuntimeError AsRuntimeError(const std::exception &error)
{
    return RuntimeError(ProgramError::Unexpected, QString::fromUtf8(error.what()));
}

bool AskRetry(const QString &routine, const QString &additional, const RuntimeError &error)
{
    // A step that named no SQL still shows the statement that failed in it.
    const QString &shown = additional.isEmpty() ? error.Statement() : additional;
    const int answer = ErrorResponder::Current().OnError(routine, shown, error);
    if (answer == ErrorResponder::Retry)
        return true;
    if (answer == ErrorResponder::Ignore)
        return false;
    AbortProgram();
}

}
