#pragma once

#include "core/dao/DaoError.h"

#include <QString>
#include <exception>

// A run-time error as the error dialog receives it: a number, a description
// and, for a failed data-access operation, the engine's errors of that very
// failure. Every failure in the program is raised as one of these.
class RuntimeError : public std::exception {
public:
    RuntimeError(long number, QString description, DaoErrors daoErrors = {});

    long Number() const { return number_; }
    const QString &Description() const { return description_; }
    const DaoErrors &Errors() const { return daoErrors_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    long number_;
    QString description_;
    DaoErrors daoErrors_;
    QByteArray utf8_;
};
