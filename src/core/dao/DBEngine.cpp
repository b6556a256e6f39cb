/*
 * One function-local list, built at first use, backs the reading, replacing and clearing of
 * errors.
 */
#include "core/dao/DBEngine.h"

namespace {
DaoErrors &collection()
{
    static DaoErrors errors;
    return errors;
}
}

namespace DBEngine {
const DaoErrors &Errors() { return collection(); }
void SetErrors(DaoErrors errors) { collection() = std::move(errors); }
void ClearErrors() { collection().clear(); }
}
