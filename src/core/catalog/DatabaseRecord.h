#pragma once

#include "core/catalog/DatabaseSql.h"
#include "core/catalog/RecordFailure.h"

#include <QString>
#include <functional>
#include <optional>

// What may be stored in a KX_DB row, decided before the database pane
// writes it.
namespace DatabaseRecord {

// Whether another database of the data source holds the name, in any
// letter case.
using NameExists = std::function<bool(const QString &name)>;

// The pane's checks in order; the first that fails is returned. storedName
// is the name the pane was opened with (empty for a new database): the name
// is looked up only when it differs.
std::optional<RecordFailure> Validate(const DatabaseSql::Values &values, const QString &storedName,
                                      const NameExists &nameExists);

}
