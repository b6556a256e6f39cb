/*
 * Records each error with its own text and the text the dialog would show, then answers from the
 * queue or, with none left, reports it on stderr and answers Ignore.
 */
#include "ScriptedResponder.h"

#include "core/errors/ErrorDetails.h"

#include <cstdio>

int ScriptedResponder::OnError(const QString &routine, const QString &additional, const RuntimeError &error)
{
    shown_.append({routine, additional, error.Number(), error.Description(),
                   ErrorDetails(routine, additional, error).Description()});
    if (answers_.isEmpty()) {
        ++unexpected_;
        std::fprintf(stderr, "unexpected error in %s: %ld %s\n", qUtf8Printable(routine), error.Number(),
                     qUtf8Printable(error.Description()));
        return Ignore;
    }
    // Taken off before its callback runs, so an error raised in there gets the next answer.
    Scripted next = answers_.takeFirst();
    if (next.before)
        next.before();
    return next.answer;
}
