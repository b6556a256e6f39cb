#pragma once

#include "core/dao/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// The catalog side of the two maintenance commands of a data source: laying
// a file's fields end to end (Recalculate Offsets) and emptying a catalog of
// everything but its description of itself (Clear Catalog). The commands in
// the main window ask the questions and show the messages; the texts they
// show are kept here beside the statements they belong to.
namespace MaintenanceSql {

// ---- Recalculate Offsets --------------------------------------------------

// The routine under which failures of the command are reported.
QString RecalculateRoutine();

// Offsets are stored as 16-bit numbers by the driver: the fields of a file
// must start within this range.
inline constexpr qint64 SmallestOffset = -32768;
inline constexpr qint64 LargestOffset = 32767;

QString RecalculateWrongNodeMessage();
// "WARNING!", a line break, then the excess in bytes.
QString OffsetsExceedRecordSizeMessage(qint64 excess);
QString OffsetsRecalculatedMessage(const QString &file);

QString RecordSizeQuery(const QString &file);
// Every column of the file's fields, in the order of their present offsets.
QString FieldsByOffsetQuery(const QString &file);
// The UPDATE that moves one field to its new offset. A field number that is
// not a number raises a type mismatch; a Null one is matched as Null.
QString OffsetUpdate(const QVariant &file, const QVariant &field, const QVariant &fieldNumber, qint64 offset);

// One field as read by FieldsByOffsetQuery.
struct OffsetField {
    QVariant fileName;
    QVariant fieldName;
    QVariant fieldNumber;
    QVariant length;
};

struct OffsetPlan {
    QString file;
    qint64 recordSize = 0;
    // The sum of all lengths: where a field after the last would start.
    qint64 total = 0;
    // The offsets would leave the range the driver stores; nothing may be
    // written then.
    bool overflow = false;
    // The field whose length takes the running offset out of range, and the
    // offset it reaches.
    QString overflowField;
    qint64 overflowOffset = 0;
    // The new offset of each field, in the order read.
    QList<qint64> offsets;
    // The fields to move, in the order read; empty after an overflow.
    QList<OffsetField> fields;

    // The UPDATE that moves fields[i] to its new offset (OffsetUpdate). It is
    // made when it is needed, to run or to show with a failure: a file of
    // thousands of fields is moved by one bound statement.
    QString Update(qsizetype i) const;

    bool ExceedsRecordSize() const { return !overflow && total > recordSize; }
    qint64 Excess() const { return total - recordSize; }
};

QString OffsetsOverflowMessage(const OffsetPlan &plan);

// Lays the fields end to end in the order given and plans their UPDATEs.
// Every offset is computed before any statement is built, so that an
// overflow is known before anything is written. A Null length raises
// "Invalid use of Null", a length that is not a whole number a type mismatch.
OffsetPlan PlanOffsets(const QString &file, qint64 recordSize, const QList<OffsetField> &fields);

// Reads the record size (0 when the file has no row; a Null one raises
// "Invalid use of Null") and the fields, and plans, each step under the
// standard handler with its query as the additional text. nullopt when the
// user chose Ignore; nothing has been written then.
std::optional<OffsetPlan> ReadOffsetPlan(Database &db, const QString &file);

// Runs the planned UPDATEs as one catalog change: true when every offset
// stands, false when the user ignored a failure (the offsets stay as they
// were where the data source has transactions) or the plan overflowed
// (nothing is written).
bool WriteOffsets(Database &db, const OffsetPlan &plan);

// ---- Clear Catalog --------------------------------------------------------

QString ClearRoutine();

QString ClearWrongNodeMessage();
QString ClearConfirmationMessage(const QString &dsn);
QString CatalogClearedMessage();
// The status line's text once the command has ended, however it ended.
QString ReadyStatus();

// One statement of the clearing and the status text shown before it; the
// text is empty where a statement carries on the previous step.
struct ClearStep {
    QString status;
    QString statement;
};

// The nine DELETEs in the order they run. They spare the system database,
// its tables and columns, the twelve system files and their fields, the user
// ADMIN and ADMIN's privilege on the system database.
QList<ClearStep> ClearCatalogSteps();

struct ClearResult {
    bool cleared = false;
    // The driver refused a statement: errors holds its listing for the
    // message box. Any other failure leaves both empty.
    bool odbcFailure = false;
    QString errors;
    QString failedStatement;
};

// Runs the steps as one catalog change, calling progress with each status
// text before its statement. The first failure stops the clearing and, where
// the data source has transactions, puts back every row already deleted.
ClearResult ClearCatalog(Database &db, const std::function<void(const QString &status)> &progress);

}
