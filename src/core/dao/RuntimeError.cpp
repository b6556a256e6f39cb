/*
 * Encodes the description as UTF-8 once, so what() can return a lasting pointer.
 */
#include "core/dao/RuntimeError.h"

RuntimeError::RuntimeError(long number, QString description, DaoErrors daoErrors)
    : number_(number), description_(std::move(description)), daoErrors_(std::move(daoErrors)),
      utf8_(description_.toUtf8())
{
}
