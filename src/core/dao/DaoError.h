#pragma once

#include <QList>
#include <QString>

// One entry of the engine's error collection: the number and description of
// one diagnostic of a failed data-access operation.
struct DaoError {
    long Number = 0;
    QString Description;
};

using DaoErrors = QList<DaoError>;

// The error numbers that callers tell apart.
namespace DaoErrorNumber {
constexpr long OdbcCallFailed = 3146;
constexpr long OperationCancelled = 3059;
}
