#pragma once

#include "core/catalog/RecordFailure.h"
#include "core/catalog/TableSql.h"

#include <QString>
#include <functional>
#include <optional>

// What may be stored in a KX_TABLE row, decided before the table pane
// writes it.
namespace TableRecord {

// Whether another table of the database holds the name, in any letter case.
using NameExists = std::function<bool(const QString &name)>;

// The pane's checks in order; the first that fails is returned. storedName
// is the name the pane was opened with (empty for a new table): the name is
// looked up only when it differs. Only a whole number of columns within the
// bounds passes: a fraction or trailing letters are refused, not cut off.
std::optional<RecordFailure> Validate(const TableSql::Values &values, const QString &storedName,
                                      const NameExists &nameExists, int minColumns = TableSql::MinColumns,
                                      int maxColumns = TableSql::MaxColumns);

}
