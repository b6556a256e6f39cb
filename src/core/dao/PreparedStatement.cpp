/*
 * Runs a prepared ODBC statement again and again with values the driver reads straight from memory
 * kept here. The setters write a value into its marker's Parameter and call SQLBindParameter only
 * when the C type or the text buffer changes; Run then executes with whatever the markers hold.
 * Execute does both for a whole list. A marker starts unbound, so each must be set once before the
 * first Run.
 */
#include "core/dao/PreparedStatement.h"

#include "core/dao/DBEngine.h"
#include "core/dao/Database.h"
#include "core/dao/DriverText.h"
#include "core/dao/OdbcCall.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/dao/StatementObserver.h"

#include <algorithm>
#include <cstring>

PreparedStatement::PreparedStatement(Database &db, OdbcHandle statement, QString sql, int parameterCount)
    : db_(&db), statement_(std::move(statement)), sql_(std::move(sql))
{
    // The driver keeps the addresses of whole, fraction and indicator too, so a Parameter must
    // stay where it is even when this object is moved.
    parameters_.reserve(static_cast<size_t>(parameterCount));
    for (int i = 0; i < parameterCount; ++i)
        parameters_.push_back(std::make_unique<Parameter>());
}

void PreparedStatement::Execute(const QList<QVariant> &values)
{
    DBEngine::ClearErrors();
    // Tested before the loop as well as in Run, since setting a value may already call the driver.
    if (!db_->IsOpen() || !statement_)
        ProgramError::Raise(ProgramError::DatabaseClosed);
    if (values.size() != static_cast<qsizetype>(parameters_.size()))
        ProgramError::Raise(ProgramError::InvalidProcedureCall);
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        const QVariant &value = values[i];
        if (!value.isValid() || value.isNull()) {
            SetNull(i);
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong: SetWhole(i, value.toLongLong()); break;
        case QMetaType::Double: SetFraction(i, value.toDouble()); break;
        default: SetText(i, value.toString()); break;
        }
    }
    Run();
}

void PreparedStatement::Run(const std::function<QString()> &shown)
{
    DBEngine::ClearErrors();
    if (!db_->IsOpen() || !statement_)
        ProgramError::Raise(ProgramError::DatabaseClosed);
    db_->RaiseIfEnded();
    // The statement's cursor, if any, is let go so that the next run may
    // start; only after a failure's diagnostics are read, as letting it go
    // clears them.
    StatementObserver::Saw(sql_);
    const OdbcCall::OnLeaving closeCursor([this] { SQLFreeStmt(statement_.get(), SQL_CLOSE); });
    const SQLRETURN rc = SQLExecute(statement_.get());
    // SQL_NO_DATA is what an update or delete that touches no row returns; Succeeded alone would
    // take it for a failure.
    if (rc == SQL_NO_DATA || OdbcCall::Succeeded(rc))
        return;
    // Fail reads the diagnostics and throws; shown is called only here, so its text costs nothing
    // on a successful run.
    try {
        OdbcCall::Fail(SQL_HANDLE_STMT, statement_.get());
    } catch (RuntimeError &error) {
        error.SetStatement(shown ? shown() : sql_);
        db_->NoteFailure(error);
        throw;
    }
}

PreparedStatement::Parameter &PreparedStatement::At(int marker)
{
    if (marker < 0 || static_cast<size_t>(marker) >= parameters_.size())
        ProgramError::Raise(ProgramError::InvalidProcedureCall);
    return *parameters_[static_cast<size_t>(marker)];
}

void PreparedStatement::SetNull(int marker)
{
    Parameter &parameter = At(marker);
    // A marker not yet bound is bound as empty text first, so that the driver has an indicator to
    // read; a bound one keeps its type, and the indicator alone makes it Null.
    if (parameter.cType == 0)
        SetText(marker, QStringView());
    parameter.indicator = SQL_NULL_DATA;
}

void PreparedStatement::SetWhole(int marker, qint64 value)
{
    Parameter &parameter = At(marker);
    parameter.whole = value;
    // Lifts a Null left from an earlier run. The bound address stays the same, so the next whole
    // number needs no new binding.
    parameter.indicator = 0;
    if (parameter.cType != SQL_C_SBIGINT)
        Bind(static_cast<SQLUSMALLINT>(marker + 1), parameter, SQL_C_SBIGINT, SQL_BIGINT, &parameter.whole, 0, 0);
}

void PreparedStatement::SetFraction(int marker, double value)
{
    Parameter &parameter = At(marker);
    parameter.fraction = value;
    parameter.indicator = 0;
    if (parameter.cType != SQL_C_DOUBLE)
        Bind(static_cast<SQLUSMALLINT>(marker + 1), parameter, SQL_C_DOUBLE, SQL_DOUBLE, &parameter.fraction, 0, 0);
}

// The text is encoded straight into the marker's buffer: no bytes are made
// per value on the way.
void PreparedStatement::SetText(int marker, QStringView text)
{
    Parameter &parameter = At(marker);
    const qsizetype most = text.size() * DriverText::MostBytesPerUnit + 1;
    bool rebind = false;
    // Growing may move the bytes, so the bound address must be renewed. At least doubling keeps
    // this rare: 10 units need 31 bytes, and 11 units then need 34 and get 62.
    if (most > parameter.buffer.size()) {
        parameter.buffer.resize(std::max<qsizetype>(most, 2 * parameter.buffer.size()));
        rebind = true;
    }
    char *data = parameter.buffer.data();
    const qsizetype size = DriverText::EncodeInto(text, data);
    data[size] = '\0';
    parameter.indicator = static_cast<SQLLEN>(size);
    // The driver cuts text at a NUL: such a value goes as bytes, whole.
    const SQLSMALLINT cType = std::memchr(data, '\0', static_cast<size_t>(size)) ? SQL_C_BINARY : SQL_C_CHAR;
    if (rebind || cType != parameter.cType) {
        const qsizetype room = parameter.buffer.size();
        Bind(static_cast<SQLUSMALLINT>(marker + 1), parameter, cType, SQL_VARCHAR, data,
             static_cast<SQLULEN>(room - 1), static_cast<SQLLEN>(room));
    }
}

void PreparedStatement::Bind(SQLUSMALLINT number, Parameter &parameter, SQLSMALLINT cType, SQLSMALLINT sqlType,
                             SQLPOINTER data, SQLULEN size, SQLLEN room)
{
    // Zero until the driver accepts, so that after a failed call the next setter binds again
    // instead of relying on an old address.
    parameter.cType = 0;
    OdbcCall::Check(SQLBindParameter(statement_.get(), number, SQL_PARAM_INPUT, cType, sqlType, size, 0, data, room,
                                     &parameter.indicator),
                    SQL_HANDLE_STMT, statement_.get());
    parameter.cType = cType;
}
