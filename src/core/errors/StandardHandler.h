#pragma once

#include "core/dao/RuntimeError.h"
#include "core/errors/ErrorResponder.h"
#include "core/errors/LazyText.h"

#include <QString>
#include <exception>
#include <algorithm>
#include <functional>
#include <optional>
#include <initializer_list>
#include <utility>

// The standard error handler: a failing step is shown to the user, who
// chooses to end the program (Abort), run the step again (Retry) or leave
// the procedure through its clean-up (Ignore).
namespace StandardHandler {

// Ends the program at once: no window closes in order and nothing is saved.
[[noreturn]] void AbortProgram();

// A run-time error for anything that is not one already.
RuntimeError AsRuntimeError(const std::exception &error);

// Asks the responder about an error and acts on Abort. Returns true for
// Retry, false for Ignore. An empty additional text gives way to the
// statement the error carries. An error with which the data source ended
// the transaction answers false either way, and shows the statement that
// ended it where the step's own never ran.
bool AskRetry(const QString &routine, const QString &additional, const RuntimeError &error);

// Runs one step; on failure asks the user. Retry runs the same step again,
// Ignore returns false so that the caller leaves through its clean-up.
// The additional text is made only when it is shown.
template <typename Step>
bool RunStep(const QString &routine, const LazyText &additional, Step &&step)
{
    for (;;) {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (const RuntimeError &error) {
            if (!AskRetry(routine, additional(), error))
                return false;
        } catch (const std::exception &error) {
            if (!AskRetry(routine, additional(), AsRuntimeError(error)))
                return false;
        }
    }
}

// How a step run by RunStepQuietOn ended.
enum class StepEnd { Done, Quiet, Ignored };

// While the user is asked about a failure: called with true before the
// question and with false after the answer.
using AsideWhileAsking = std::function<void(bool asking)>;

// Which failures end a step quietly, without asking anyone.
using EndsQuietly = std::function<bool(const RuntimeError &failure)>;

// As RunStep; a failure that endsQuietly accepts ends the step at once.
template <typename Step>
StepEnd RunStepUnless(const QString &routine, const EndsQuietly &endsQuietly, Step &&step,
                      const AsideWhileAsking &aside = {})
{
    for (;;) {
        std::optional<RuntimeError> failure;
        try {
            std::forward<Step>(step)();
            return StepEnd::Done;
        } catch (const RuntimeError &error) {
            failure = error;
        } catch (const std::exception &error) {
            failure = AsRuntimeError(error);
        }
        if (endsQuietly && endsQuietly(*failure))
            return StepEnd::Quiet;
        if (aside)
            aside(true);
        const bool retry = AskRetry(routine, QStringLiteral("None"), *failure);
        if (aside)
            aside(false);
        if (!retry)
            return StepEnd::Ignored;
    }
}

// As RunStep; a failure whose number is one of quiet ends the step at once.
template <typename Step>
StepEnd RunStepQuietOn(const QString &routine, std::initializer_list<long> quiet, Step &&step,
                       const AsideWhileAsking &aside = {})
{
    return RunStepUnless(
        routine,
        [quiet](const RuntimeError &failure) {
            return std::find(quiet.begin(), quiet.end(), failure.Number()) != quiet.end();
        },
        std::forward<Step>(step), aside);
}

// As RunStep, for a step that has no SQL of its own.
template <typename Step>
bool RunStep(const QString &routine, Step &&step)
{
    return RunStep(routine, QStringLiteral("None"), std::forward<Step>(step));
}

}
