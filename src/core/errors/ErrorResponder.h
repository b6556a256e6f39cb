#pragma once

#include "core/dao/RuntimeError.h"

#include <QString>

// Answers a trapped run-time error: the error dialog in the program, a
// script in tests.
class ErrorResponder {
public:
    enum Answer { Abort = 3, Retry = 4, Ignore = 5 };

    virtual ~ErrorResponder() = default;

    // The procedure's name, the SQL it was running ("None" when it ran none)
    // and the error; returns 3, 4 or 5.
    virtual int OnError(const QString &routine, const QString &additional, const RuntimeError &error) = 0;

    static ErrorResponder &Current();
    static void Install(ErrorResponder *responder);
};
