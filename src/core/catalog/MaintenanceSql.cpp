#include "core/catalog/MaintenanceSql.h"

#include "core/dao/ColumnIndex.h"
#include "core/CatalogChange.h"
#include "core/CatalogSchema.h"
#include "core/dao/DaoError.h"
#include "core/dao/Database.h"
#include "core/dao/PreparedStatement.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/FetchODBCErrors.h"
#include "core/errors/StandardHandler.h"
#include "core/modDatabase.h"

#include <QRegularExpression>
#include <limits>
#include <optional>

namespace MaintenanceSql {

namespace {


const QString CrLf = QStringLiteral("\r\n");

using modDatabase::SQLLiteral;

bool IsNull(const QVariant &value) { return !value.isValid() || value.isNull(); }

// A whole number read from the catalog. The driver may hand an integer
// column back with a fraction of zeros; anything else is no whole number.
qint64 WholeNumber(const QVariant &value)
{
    if (IsNull(value))
        ProgramError::Raise(ProgramError::InvalidUseOfNull);
    const QString text = value.toString();
    bool plain = false;
    const qint64 number = text.toLongLong(&plain);
    if (plain)
        return number;
    static const QRegularExpression whole(QStringLiteral(R"(\A\s*([+-]?\d+)(\.0*)?\s*\z)"));
    const QRegularExpressionMatch match = whole.match(text);
    if (!match.hasMatch())
        ProgramError::Raise(ProgramError::TypeMismatch);
    bool ok = false;
    const qint64 integral = match.captured(1).toLongLong(&ok);
    if (!ok)
        ProgramError::Raise(ProgramError::Overflow);
    return integral;
}

QString Quoted(const char *name) { return SQLLiteral(QString::fromLatin1(name)); }

// Moves one field: a file of thousands of fields is moved by one statement
// parsed once, its values bound. A field whose number is no plain whole
// number, or whose names are missing, is moved by its UPDATE's text, which
// matches it as only the text can. A failure carries that text either way,
// for the user to see.
void WriteOffset(Database &db, std::optional<PreparedStatement> &update, const OffsetPlan &plan, qsizetype i)
{
    try {
        const OffsetField &field = plan.fields.at(i);
        bool whole = false;
        const qint64 number = IsNull(field.fieldNumber) ? 0 : field.fieldNumber.toString().toLongLong(&whole);
        if (!whole || IsNull(field.fileName) || IsNull(field.fieldName)) {
            db.Execute(plan.Update(i));
            return;
        }
        if (!update) {
            update.emplace(db.Prepare(QStringLiteral("UPDATE KX_FIELD SET OFFSET = ? WHERE FILE_NAME = ? AND "
                                                     "FIELD_NAME = ? AND FIELD_NUMBER = ?")));
        }
        update->SetWhole(0, plan.offsets.at(i));
        update->SetText(1, field.fileName.toString());
        update->SetText(2, field.fieldName.toString());
        update->SetWhole(3, number);
        update->Run();
    } catch (RuntimeError &error) {
        error.SetStatement(plan.Update(i));
        throw;
    } catch (const std::exception &error) {
        RuntimeError failure = StandardHandler::AsRuntimeError(error);
        failure.SetStatement(plan.Update(i));
        throw failure;
    }
}

}

QString OffsetPlan::Update(qsizetype i) const
{
    const OffsetField &field = fields.at(i);
    return OffsetUpdate(field.fileName, field.fieldName, field.fieldNumber, offsets.at(i));
}

QString RecalculateRoutine() { return QStringLiteral("mdiMain.mnu_FieldRecalculate_Click"); }

QString RecalculateWrongNodeMessage()
{
    return QStringLiteral("Please select a Field Collection or Field in a Field Collection to recalculate.");
}

QString OffsetsExceedRecordSizeMessage(qint64 excess)
{
    return QStringLiteral("WARNING!") + CrLf + QStringLiteral("Total length of Fields exceeds Record size by ") +
           QString::number(excess) + QStringLiteral(" bytes.");
}

QString OffsetsRecalculatedMessage(const QString &file)
{
    return QStringLiteral("Field offsets recalulated for File '") + file + QLatin1Char('\'');
}

QString OffsetsOverflowMessage(const OffsetPlan &plan)
{
    return QStringLiteral("Field offsets were not recalculated for File '") + plan.file + QStringLiteral("'.") +
           CrLf + QStringLiteral("With Field '") + plan.overflowField + QStringLiteral("' the offsets reach ") +
           QString::number(plan.overflowOffset) + QStringLiteral(", beyond the ") + QString::number(LargestOffset) +
           QStringLiteral(" bytes a record can hold.");
}

QString RecordSizeQuery(const QString &file)
{
    return QStringLiteral("SELECT RECORD_SIZE ") + QStringLiteral("FROM KX_FILE ") +
           QStringLiteral("WHERE FILE_NAME = ") + SQLLiteral(file);
}

QString FieldsByOffsetQuery(const QString &file)
{
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_FIELD ") + QStringLiteral("WHERE FILE_NAME = ") +
           SQLLiteral(file) + QLatin1Char(' ') + QStringLiteral("ORDER BY OFFSET ASC");
}

QString OffsetUpdate(const QVariant &file, const QVariant &field, const QVariant &fieldNumber, qint64 offset)
{
    // The number is matched, never quoted: a value that is no number must
    // not reach the statement at all.
    const QString number = IsNull(fieldNumber)
                               ? QStringLiteral("IS NULL")
                               : QStringLiteral("= ") + modDatabase::SQLBareNumber(fieldNumber);
    return QStringLiteral("UPDATE KX_FIELD SET ") + QStringLiteral("OFFSET = ") + QString::number(offset) +
           QLatin1Char(' ') + QStringLiteral("WHERE FILE_NAME = ") + SQLLiteral(file) + QLatin1Char(' ') +
           QStringLiteral("AND FIELD_NAME = ") + SQLLiteral(field) + QLatin1Char(' ') +
           QStringLiteral("AND FIELD_NUMBER ") + number;
}

OffsetPlan PlanOffsets(const QString &file, qint64 recordSize, const QList<OffsetField> &fields)
{
    OffsetPlan plan;
    plan.file = file;
    plan.recordSize = recordSize;
    qint64 running = 0;
    for (const OffsetField &field : fields) {
        plan.offsets.append(running);
        const qint64 length = WholeNumber(field.length);
        // Lengths come from the catalog: far beyond any record, but kept
        // from wrapping the sum.
        if (length > std::numeric_limits<qint32>::max() || length < std::numeric_limits<qint32>::min())
            ProgramError::Raise(ProgramError::Overflow);
        running += length;
        if (!plan.overflow && (running > LargestOffset || running < SmallestOffset)) {
            plan.overflow = true;
            plan.overflowField = field.fieldName.toString();
            plan.overflowOffset = running;
        }
    }
    plan.total = running;
    if (plan.overflow)
        return plan;
    // A field number that is no number must never reach an UPDATE: the plan
    // is refused before anything is written.
    for (const OffsetField &field : fields) {
        if (!IsNull(field.fieldNumber))
            modDatabase::SQLBareNumber(field.fieldNumber);
    }
    plan.fields = fields;
    return plan;
}

std::optional<OffsetPlan> ReadOffsetPlan(Database &db, const QString &file)
{
    const QString routine = RecalculateRoutine();
    qint64 recordSize = 0;
    const QString sizeQuery = RecordSizeQuery(file);
    if (!StandardHandler::RunStep(routine, sizeQuery, [&] {
            const Recordset rs = db.OpenRecordset(sizeQuery);
            recordSize = 0;
            if (!rs.EOF_()) {
                recordSize = WholeNumber(rs.Fields(QStringLiteral("RECORD_SIZE")).Value());
                if (recordSize > std::numeric_limits<qint32>::max() || recordSize < std::numeric_limits<qint32>::min())
                    ProgramError::Raise(ProgramError::Overflow);
            }
        }))
        return std::nullopt;

    const QString fieldsQuery = FieldsByOffsetQuery(file);
    OffsetPlan plan;
    if (!StandardHandler::RunStep(routine, fieldsQuery, [&] {
            // The rows are read forward, and of each field only what the
            // plan and its UPDATE need is kept: the whole plan must stand
            // before the first field moves, and the moves change the offsets
            // the fields are read in the order of, so no field is written
            // while the fields are being read.
            RowCursor rows = db.OpenCursor(fieldsQuery, {QStringLiteral("FILE_NAME"), QStringLiteral("FIELD_NAME"),
                                                         QStringLiteral("FIELD_NUMBER"), QStringLiteral("LENGTH")});
            const auto column = [&](const char *name) {
                const int index = ColumnIndex(rows.Columns(), QLatin1String(name));
                if (index < 0)
                    ProgramError::Raise(ProgramError::ItemNotFound);
                return index;
            };
            const int fileName = column("FILE_NAME");
            const int fieldName = column("FIELD_NAME");
            const int fieldNumber = column("FIELD_NUMBER");
            const int length = column("LENGTH");
            QList<OffsetField> fields;
            while (rows.Next())
                fields.append({rows.Value(fileName), rows.Value(fieldName), rows.Value(fieldNumber), rows.Value(length)});
            plan = PlanOffsets(file, recordSize, fields);
        }))
        return std::nullopt;
    return plan;
}

bool WriteOffsets(Database &db, const OffsetPlan &plan)
{
    if (plan.overflow)
        return false;
    const QString routine = RecalculateRoutine();
    CatalogChange change(db);
    std::optional<PreparedStatement> update;
    // No text is named for the handler: each failure carries its field's
    // UPDATE, which the handler shows in its place.
    for (qsizetype i = 0; i < plan.fields.size(); ++i) {
        if (!change.Run(routine, QString(), [&] { WriteOffset(db, update, plan, i); }))
            break;
    }
    return change.Commit(routine);
}

QString ClearRoutine() { return QStringLiteral("mdiMain.mnu_DSNClear_Click"); }

QString ClearWrongNodeMessage() { return QStringLiteral("Please select a Datasource before selecting 'Clear Catalog'"); }

QString ClearConfirmationMessage(const QString &dsn)
{
    return QStringLiteral("WARNING - You are about to remove ALL the catalog definitions for Datasource '") + dsn +
           QStringLiteral("'.") + CrLf + QStringLiteral("Are you sure you wish to completely clear the calaog?");
}

QString CatalogClearedMessage() { return QStringLiteral("The catalog has been cleared."); }

QString ReadyStatus() { return QStringLiteral("Ready"); }

QList<ClearStep> ClearCatalogSteps()
{
    using namespace CatalogSchema;
    const QString notSystemDatabase = QStringLiteral("DATABASE_NAME <> ") + Quoted(SystemDatabase);
    const QString systemFilesKept = QLatin1Char(' ') + HideSystemFilesWithoutKey();
    const auto from = [](const char *table) { return QStringLiteral("DELETE FROM ") + QLatin1String(table); };
    return {
        {QStringLiteral("Removing Column definitions..."), modDatabase::BuildDelete(KX_COLUMN, notSystemDatabase)},
        {QStringLiteral("Removing Database definitions..."), modDatabase::BuildDelete(KX_DB, notSystemDatabase)},
        {QStringLiteral("Removing Database privileges..."),
         modDatabase::BuildDelete(KX_DBPRV, QStringLiteral("USER_NAME <> ") + Quoted(AdminUser) + QLatin1Char(' '))},
        {QString(), modDatabase::BuildDelete(KX_DBPRV, notSystemDatabase + QLatin1Char(' '))},
        {QStringLiteral("Removing Field definitions..."), from(KX_FIELD) + systemFilesKept},
        {QStringLiteral("Removing File definitions..."), from(KX_FILE) + systemFilesKept},
        {QStringLiteral("Removing Table definitions..."), modDatabase::BuildDelete(KX_TABLE, notSystemDatabase)},
        {QStringLiteral("Removing Table privileges..."), from(KX_TBLPRV) + QLatin1Char(' ')},
        {QStringLiteral("Removing User privileges..."),
         modDatabase::BuildDelete(KX_USER, QStringLiteral("USER_NAME <> ") + Quoted(AdminUser))},
    };
}

ClearResult ClearCatalog(Database &db, const std::function<void(const QString &status)> &progress)
{
    // The command reports through its own message box and keeps off the
    // call stack; only a failed commit reaches the error dialog.
    const QString routine = ClearRoutine();
    ClearResult result;
    CatalogChange change(db);
    for (const ClearStep &step : ClearCatalogSteps()) {
        if (!step.status.isEmpty() && progress)
            progress(step.status);
        try {
            db.Execute(step.statement);
        } catch (const RuntimeError &error) {
            result.odbcFailure = error.Number() == DaoErrorNumber::OdbcCallFailed;
            if (result.odbcFailure)
                result.errors = FetchODBCErrors(error.Errors());
            result.failedStatement = step.statement;
            change.Fail();
            break;
        } catch (const std::exception &) {
            result.failedStatement = step.statement;
            change.Fail();
            break;
        }
    }
    result.cleared = change.Commit(routine);
    return result;
}

}
