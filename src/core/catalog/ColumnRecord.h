#pragma once

#include "core/NameListing.h"
#include "core/catalog/FieldRecord.h"
#include "core/catalog/RecordFailure.h"

#include <QString>
#include <functional>
#include <optional>

// What may be stored in a KX_COLUMN row, decided before the column pane
// writes it.
namespace ColumnRecord {

// The columns of a KX_COLUMN row that the checks read, as the pane's boxes
// hold them.
struct Values {
    QString columnName;
    QString columnNumber;
    QString fieldName;
    QString displayName;
    QString sqlTypeName;
    QString length;
    QString precision;
    QString scale;
};

using Bounds = FieldRecord::Bounds;

// The bounds of the column's number boxes.
struct Limits {
    Bounds number;
    Bounds length;
    Bounds precision;
    Bounds scale;
};

// A look-up of the checks: a query, and the column of its first row that
// the checks read. For a name, only the rows that hold it in nameColumn
// count, in any letter case, the row stored under own passed over, as
// every test of a name taken looks (NameListing).
struct Lookup {
    QString sql;
    QString column;
    QString nameColumn;
    QString name;
    QString own;
};

// What a catalog look-up found: whether the query gave a row and the named
// column of its first row. A look-up that failed and that the user chose not
// to repeat has stopped the checks; it was reported where it ran.
struct Found {
    bool stopped = false;
    bool any = false;
    QString value;
};
// Runs a look-up of the checks.
using Find = std::function<Found(const Lookup &lookup)>;
// What the catalog of db answers to a look-up; query failures pass to the
// caller (stopped is never set).
Found Answer(Database &db, const Lookup &lookup);

// How the checks ended: passed, refused, or stopped by a look-up.
struct Verdict {
    bool stopped = false;
    std::optional<RecordFailure> failure;
    bool Passed() const { return !stopped && !failure; }
};

// The pane's checks in order, on the column of the table; the first that
// fails ends them. storedName and storedField are the row's name and field
// as the pane loaded them (empty for a new column). A number box passes
// empty (read as 0 when the bounds allow it) or holding a whole number
// within its bounds; the column number is looked up only once it is one.
Verdict Validate(const Values &values, const QString &database, const QString &table, const QString &storedName,
                 const QString &storedField, const Limits &limits, const Find &find);

}
