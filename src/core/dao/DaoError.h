#pragma once

#include <QList>
#include <QString>
#include <utility>

// One entry of the engine's error collection: the number and description of
// one diagnostic of a failed data-access operation.
struct DaoError {
    DaoError(long number = 0, QString description = {}, QString state = {})
        : Number(number), Description(std::move(description)), State(std::move(state))
    {
    }

    long Number = 0;
    QString Description;
    // The diagnostic's five-character SQLSTATE; empty for the program's own
    // entries.
    QString State;
};

using DaoErrors = QList<DaoError>;

// The error numbers that callers tell apart.
namespace DaoErrorNumber {
constexpr long OdbcCallFailed = 3146;
constexpr long OperationCancelled = 3059;
}
