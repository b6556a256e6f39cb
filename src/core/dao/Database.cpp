#include "core/dao/Database.h"

#include "core/dao/DBEngine.h"
#include "core/dao/FieldType.h"
#include "core/dao/OdbcCall.h"
#include "core/dao/RuntimeError.h"

namespace {

constexpr long DatabaseClosed = 3420;

QVariant ReadValue(SQLHSTMT statement, SQLUSMALLINT column)
{
    QByteArray value;
    char buffer[4096];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA)
            break;
        OdbcCall::Check(rc, SQL_HANDLE_STMT, statement);
        if (indicator == SQL_NULL_DATA)
            return {};
        const bool truncated = rc == SQL_SUCCESS_WITH_INFO &&
                               (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer));
        if (truncated) {
            value.append(buffer, sizeof buffer - 1);
            continue;
        }
        value.append(buffer, static_cast<qsizetype>(indicator));
        break;
    }
    return OdbcCall::FromDriver(value.constData(), value.size());
}

}

Database::Database(std::shared_ptr<OdbcHandle> environment, OdbcHandle connection, QString name)
    : environment_(std::move(environment)), connection_(std::move(connection)), name_(std::move(name))
{
}

Database::~Database() { Close(); }

void Database::Close()
{
    if (!connection_)
        return;
    // Closing never commits: work left open is rolled back.
    if (inTransaction_)
        SQLEndTran(SQL_HANDLE_DBC, connection_.get(), SQL_ROLLBACK);
    inTransaction_ = false;
    SQLDisconnect(connection_.get());
    connection_.reset();
}

OdbcHandle Database::NewStatement()
{
    DBEngine::ClearErrors();
    if (!connection_)
        throw RuntimeError(DatabaseClosed, QStringLiteral("Object invalid or no longer set."));
    SQLHANDLE statement = SQL_NULL_HANDLE;
    OdbcCall::Check(SQLAllocHandle(SQL_HANDLE_STMT, connection_.get(), &statement), SQL_HANDLE_DBC,
                    connection_.get());
    return OdbcHandle(SQL_HANDLE_STMT, statement);
}

OdbcHandle Database::Run(const QString &sql, bool &hasResult)
{
    OdbcHandle statement = NewStatement();
    QByteArray text = OdbcCall::ToDriver(sql);
    const SQLRETURN rc =
        SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR *>(text.data()), static_cast<SQLINTEGER>(text.size()));
    // SQL_NO_DATA: a searched UPDATE or DELETE that touched no row, which is no failure.
    hasResult = rc != SQL_NO_DATA;
    if (hasResult)
        OdbcCall::Check(rc, SQL_HANDLE_STMT, statement.get());
    return statement;
}

void Database::Execute(const QString &sql)
{
    bool hasResult = false;
    Run(sql, hasResult);
}

Recordset Database::OpenRecordset(const QString &sql)
{
    bool hasResult = false;
    OdbcHandle statement = Run(sql, hasResult);

    SQLSMALLINT columnCount = 0;
    OdbcCall::Check(SQLNumResultCols(statement.get(), &columnCount), SQL_HANDLE_STMT, statement.get());
    QList<Recordset::Column> columns;
    for (SQLUSMALLINT i = 1; i <= columnCount; ++i) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        OdbcCall::Check(SQLDescribeCol(statement.get(), i, name, sizeof name, &nameLength, &sqlType, &size, &digits,
                                       &nullable),
                        SQL_HANDLE_STMT, statement.get());
        columns.append({OdbcCall::FromDriver(reinterpret_cast<const char *>(name)),
                        FieldType::FromSqlType(sqlType, size), static_cast<int>(size)});
    }

    QList<Recordset::Row> rows;
    if (columnCount > 0 && hasResult) {
        for (;;) {
            const SQLRETURN fetched = SQLFetch(statement.get());
            if (fetched == SQL_NO_DATA)
                break;
            OdbcCall::Check(fetched, SQL_HANDLE_STMT, statement.get());
            Recordset::Row row;
            row.reserve(columnCount);
            for (SQLUSMALLINT i = 1; i <= columnCount; ++i)
                row.append(ReadValue(statement.get(), i));
            rows.append(std::move(row));
        }
    }
    return Recordset(std::move(columns), std::move(rows));
}

bool Database::SupportsTransactions()
{
    DBEngine::ClearErrors();
    if (!connection_)
        return false;
    SQLUSMALLINT capable = SQL_TC_NONE;
    const SQLRETURN rc = SQLGetInfo(connection_.get(), SQL_TXN_CAPABLE, &capable, sizeof capable, nullptr);
    return OdbcCall::Succeeded(rc) && capable != SQL_TC_NONE;
}

void Database::BeginTrans()
{
    DBEngine::ClearErrors();
    if (!connection_)
        throw RuntimeError(DatabaseClosed, QStringLiteral("Object invalid or no longer set."));
    OdbcCall::Check(SQLSetConnectAttr(connection_.get(), SQL_ATTR_AUTOCOMMIT,
                                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER),
                    SQL_HANDLE_DBC, connection_.get());
    inTransaction_ = true;
}

void Database::CommitTrans() { EndTransaction(SQL_COMMIT); }

void Database::Rollback() { EndTransaction(SQL_ROLLBACK); }

void Database::EndTransaction(SQLSMALLINT completion)
{
    DBEngine::ClearErrors();
    if (!connection_ || !inTransaction_)
        return;
    const SQLRETURN ended = SQLEndTran(SQL_HANDLE_DBC, connection_.get(), completion);
    // A commit that fails leaves the transaction open, so that a retry can
    // commit it again or the caller can still roll it back. A rollback
    // always ends it: there is nothing left to keep.
    if (completion == SQL_COMMIT)
        OdbcCall::Check(ended, SQL_HANDLE_DBC, connection_.get());
    inTransaction_ = false;
    const SQLRETURN restored = SQLSetConnectAttr(connection_.get(), SQL_ATTR_AUTOCOMMIT,
                                                 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    OdbcCall::Check(ended, SQL_HANDLE_DBC, connection_.get());
    OdbcCall::Check(restored, SQL_HANDLE_DBC, connection_.get());
}
