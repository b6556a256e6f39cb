#pragma once

#include "core/dao/DaoError.h"

// The engine's error collection: the errors of the most recent failed
// data-access operation. Every operation clears it when it starts, so an old
// failure never colours a new one.
namespace DBEngine {
const DaoErrors &Errors();
void SetErrors(DaoErrors errors);
void ClearErrors();
}
