#include "core/dao/PreparedStatement.h"

#include "core/dao/DBEngine.h"
#include "core/dao/Database.h"
#include "core/dao/OdbcCall.h"
#include "core/dao/ProgramErrors.h"

#include <cstring>

PreparedStatement::PreparedStatement(Database &db, OdbcHandle statement, QString sql, int parameterCount)
    : db_(&db), statement_(std::move(statement)), sql_(std::move(sql))
{
    parameters_.reserve(static_cast<size_t>(parameterCount));
    for (int i = 0; i < parameterCount; ++i)
        parameters_.push_back(std::make_unique<Parameter>());
}

void PreparedStatement::Execute(const QList<QVariant> &values)
{
    DBEngine::ClearErrors();
    if (!db_->IsOpen() || !statement_)
        ProgramError::Raise(ProgramError::DatabaseClosed);
    if (values.size() != static_cast<qsizetype>(parameters_.size()))
        ProgramError::Raise(ProgramError::InvalidProcedureCall);
    for (size_t i = 0; i < parameters_.size(); ++i)
        Set(static_cast<SQLUSMALLINT>(i + 1), *parameters_[i], values[static_cast<qsizetype>(i)]);
    const SQLRETURN rc = SQLExecute(statement_.get());
    // The statement's cursor, if any, is let go so that the next run may start.
    SQLFreeStmt(statement_.get(), SQL_CLOSE);
    if (rc != SQL_NO_DATA)
        OdbcCall::Check(rc, SQL_HANDLE_STMT, statement_.get());
}

void PreparedStatement::Set(SQLUSMALLINT number, Parameter &parameter, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        if (parameter.cType == 0)
            SetText(number, parameter, QString());
        parameter.indicator = SQL_NULL_DATA;
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        parameter.whole = value.toLongLong();
        parameter.indicator = 0;
        if (parameter.cType != SQL_C_SBIGINT)
            Bind(number, parameter, SQL_C_SBIGINT, SQL_BIGINT, &parameter.whole, 0, 0);
        return;
    case QMetaType::Double:
        parameter.fraction = value.toDouble();
        parameter.indicator = 0;
        if (parameter.cType != SQL_C_DOUBLE)
            Bind(number, parameter, SQL_C_DOUBLE, SQL_DOUBLE, &parameter.fraction, 0, 0);
        return;
    default:
        SetText(number, parameter, value.toString());
        return;
    }
}

void PreparedStatement::SetText(SQLUSMALLINT number, Parameter &parameter, const QString &text)
{
    const QByteArray bytes = OdbcCall::ToDriver(text);
    // The driver cuts text at a NUL: such a value goes as bytes, whole.
    const SQLSMALLINT cType = bytes.contains('\0') ? SQL_C_BINARY : SQL_C_CHAR;
    const qsizetype needed = bytes.size() + 1;
    const bool rebind = cType != parameter.cType || needed > parameter.buffer.size();
    if (needed > parameter.buffer.size())
        parameter.buffer.resize(std::max<qsizetype>(needed, 2 * parameter.buffer.size()));
    char *data = parameter.buffer.data();
    std::memcpy(data, bytes.constData(), static_cast<size_t>(bytes.size()));
    data[bytes.size()] = '\0';
    parameter.indicator = static_cast<SQLLEN>(bytes.size());
    if (rebind) {
        const qsizetype room = parameter.buffer.size();
        Bind(number, parameter, cType, SQL_VARCHAR, data, static_cast<SQLULEN>(room - 1), static_cast<SQLLEN>(room));
    }
}

void PreparedStatement::Bind(SQLUSMALLINT number, Parameter &parameter, SQLSMALLINT cType, SQLSMALLINT sqlType,
                             SQLPOINTER data, SQLULEN size, SQLLEN room)
{
    parameter.cType = 0;
    OdbcCall::Check(SQLBindParameter(statement_.get(), number, SQL_PARAM_INPUT, cType, sqlType, size, 0, data, room,
                                     &parameter.indicator),
                    SQL_HANDLE_STMT, statement_.get());
    parameter.cType = cType;
}
