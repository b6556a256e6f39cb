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
    using End = RuntimeError::TransactionEnd;
    const End end = error.EndedTransaction();
    // A step that named no SQL still shows the statement that failed in it;
    // a step that never ran its own, as the data source had ended the
    // transaction before, shows the statement that ended it.
    const bool named = !additional.isEmpty() && end != End::Before &&
                       !(end == End::Here && additional == QLatin1String("None"));
    const QString &shown = named ? additional : error.Statement();
    const int answer = ErrorResponder::Current().OnError(routine, shown, error);
    if (answer == ErrorResponder::Retry || answer == ErrorResponder::Ignore)
        // Nothing of a change the data source has undone is written again:
        // Retry leaves the step as Ignore does.
        return answer == ErrorResponder::Retry && end == End::No;
    AbortProgram();
}

}
