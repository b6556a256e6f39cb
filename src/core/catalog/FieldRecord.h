#pragma once

#include "core/catalog/RecordFailure.h"

#include <QString>
#include <functional>
#include <optional>

// What may be stored in a KX_FIELD row, decided before the field pane
// writes it.
namespace FieldRecord {

// The columns of a KX_FIELD row that the checks read, as the pane's boxes
// hold them.
struct Values {
    QString fieldName;
    QString fieldNumber;
    QString localTypeName;
    QString offset;
    QString length;
    QString precision;
    QString scale;
};

// The bounds a number box holds its value to.
struct Bounds {
    int minimum;
    int maximum;
};

// The bounds of the field's number boxes; the local type sets the last three.
struct Limits {
    Bounds number;
    Bounds offset;
    Bounds length;
    Bounds precision;
    Bounds scale;
};

// The catalog look-ups of the checks, run only once every box has passed.
struct Lookups {
    // Whether another field of the file holds that name, in any letter case.
    std::function<bool(const QString &name)> nameUsed;
    // Whether a field of the file other than the one being edited holds
    // that number.
    std::function<bool(int number)> numberUsedByOther;
};

// What the field pane and the fields grid say of a field without a local
// type.
QString NoTypeMessage();

// The pane's checks in order; the first that fails is returned. storedName
// and storedNumber are the row's name and number as the pane loaded them
// (empty for a new field): a name is looked up only when it differs, and a
// number only when it differs as a number ("03" typed for a stored 3 is the
// row's own number). Only whole numbers within their bounds pass.
std::optional<RecordFailure> Validate(const Values &values, const QString &storedName, const QString &storedNumber,
                                      const Limits &limits, const Lookups &lookups);

}
