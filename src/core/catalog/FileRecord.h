#pragma once

#include "core/catalog/RecordFailure.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// What may be stored in a KX_FILE row, decided before the file editors
// write it, and the record size a file's fields add up to.
namespace FileRecord {

// The six columns of a KX_FILE row as the editors hold them: the texts of
// the record pane's boxes or of a grid row's cells.
struct Values {
    QString fileName;
    QString openString;
    QString recordSize;
    QString fileOrganisation;
    QString recordType;
    QString remarks;
};

// The bounds of the record size spinner and of the files grid.
inline constexpr qint64 MinRecordSize = 0;
inline constexpr qint64 MaxRecordSize = 65535;

// A number typed by a user: an optional sign and decimal digits, nothing
// else, not even blanks. nullopt for anything else.
std::optional<qint64> WholeNumber(const QString &text);

// The record size as both editors write it, once it has passed its check.
std::optional<qint64> RecordSizeInRange(const QString &text, qint64 minimum = MinRecordSize,
                                        qint64 maximum = MaxRecordSize);

QString RecordSizeRangeMessage(qint64 minimum = MinRecordSize, qint64 maximum = MaxRecordSize);

using Failure = RecordFailure;

// Whether another file of the data source holds the name, in any letter
// case.
using NameExists = std::function<bool(const QString &name)>;

// The record pane's checks in order; the first that fails is returned.
// storedName is the name the pane was opened with (empty for a new file):
// the name is looked up only when it differs. A record size that is not a
// whole number within the bounds fails its range check.
std::optional<Failure> Validate(const Values &values, const QString &storedName, const QString &dsn,
                                const NameExists &nameExists, qint64 minimum = MinRecordSize,
                                qint64 maximum = MaxRecordSize);

// The files grid's check of one cell (columns in the grid's order: 0 the
// name, 2 the record size; the others always pass). origFileName is the
// name under which the row is stored, empty for the new row.
std::optional<QString> ValidateGridCell(int column, const QString &text, const QString &origFileName,
                                        const NameExists &nameExists);

// The catalog's own files whose record holds 8 bytes more than their fields
// (the system files but KEY, exact case).
QStringList RecordSizeList();

// The record size of a file from the sum of its fields' lengths as the
// catalog adds them up: a Null or empty sum (no fields) is 0. A sum that is
// no whole number raises a type mismatch.
qint64 RecordSize(const QString &file, const QVariant &sumOfLengths);

// The same from the lengths of the fields themselves; a Null length counts
// as nothing, as the catalog's sum leaves it out.
qint64 RecordSize(const QString &file, const QList<QVariant> &lengths);

}
