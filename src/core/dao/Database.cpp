#include "core/dao/Database.h"

#include "core/dao/ColumnReader.h"
#include "core/dao/DBEngine.h"
#include "core/dao/FieldType.h"
#include "core/dao/OdbcCall.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/dao/StatementObserver.h"

#include <algorithm>
#include <vector>

namespace {

// The driver reads SQL text as a C string, which ends at the first NUL. A
// literal holding a NUL therefore travels as a parameter with its exact
// bytes, and the text carries a marker in its place.
struct DriverStatement {
    QByteArray text;
    QList<QByteArray> parameters;
};

DriverStatement WithNulLiteralsBound(const QByteArray &sql)
{
    if (!sql.contains('\0'))
        return {sql, {}};
    DriverStatement statement;
    const qsizetype size = sql.size();
    for (qsizetype i = 0; i < size;) {
        const char c = sql[i];
        if (c == '"') {
            // An apostrophe inside a quoted name opens no literal.
            const qsizetype close = sql.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? size : close + 1;
            statement.text.append(sql.mid(i, end - i));
            i = end;
            continue;
        }
        if (c != '\'') {
            statement.text.append(c);
            ++i;
            continue;
        }
        QByteArray value;
        qsizetype j = i + 1;
        bool closed = false;
        while (j < size) {
            if (sql[j] == '\'') {
                if (j + 1 < size && sql[j + 1] == '\'') {
                    value.append('\'');
                    j += 2;
                    continue;
                }
                closed = true;
                break;
            }
            value.append(sql[j++]);
        }
        if (closed && value.contains('\0')) {
            statement.text.append('?');
            statement.parameters.append(value);
        } else {
            statement.text.append(sql.mid(i, j + 1 - i));
        }
        i = j + 1;
    }
    return statement;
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
        ProgramError::Raise(ProgramError::DatabaseClosed);
    SQLHANDLE statement = SQL_NULL_HANDLE;
    OdbcCall::Check(SQLAllocHandle(SQL_HANDLE_STMT, connection_.get(), &statement), SQL_HANDLE_DBC,
                    connection_.get());
    return OdbcHandle(SQL_HANDLE_STMT, statement);
}

OdbcHandle Database::Run(const QString &sql, bool &hasResult)
{
    StatementObserver::Saw(sql);
    OdbcHandle statement = NewStatement();
    DriverStatement prepared = WithNulLiteralsBound(OdbcCall::ToDriver(sql));
    QList<SQLLEN> lengths(prepared.parameters.size());
    for (qsizetype i = 0; i < prepared.parameters.size(); ++i) {
        QByteArray &value = prepared.parameters[i];
        lengths[i] = value.size();
        // Bytes, not C text: the driver takes the value as it stands, NULs included.
        OdbcCall::Check(SQLBindParameter(statement.get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                         SQL_C_BINARY, SQL_VARCHAR, static_cast<SQLULEN>(value.size()), 0,
                                         value.data(), lengths[i], &lengths[i]),
                        SQL_HANDLE_STMT, statement.get());
    }
    // The bound values live in prepared, which goes with this call; they are
    // let go after a failure's diagnostics are read, as that clears them.
    const OdbcCall::OnLeaving resetParameters([handle = statement.get(), bound = !prepared.parameters.isEmpty()] {
        if (bound)
            SQLFreeStmt(handle, SQL_RESET_PARAMS);
    });
    const SQLRETURN rc = SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR *>(prepared.text.data()),
                                       static_cast<SQLINTEGER>(prepared.text.size()));
    // SQL_NO_DATA: a searched UPDATE or DELETE that touched no row, which is no failure.
    hasResult = rc != SQL_NO_DATA;
    if (hasResult)
        OdbcCall::Check(rc, SQL_HANDLE_STMT, statement.get());
    return statement;
}

namespace {
// A failed statement travels with its error, so that whoever reports the
// failure shows the SQL that failed, whether or not it named it itself.
template <typename Body>
auto AttachingStatement(const QString &sql, Body &&body) -> decltype(body())
{
    try {
        return body();
    } catch (RuntimeError &error) {
        if (error.Statement().isEmpty())
            error.SetStatement(sql);
        throw;
    }
}
}

qint64 Database::Execute(const QString &sql)
{
    return AttachingStatement(sql, [&]() -> qint64 {
        bool hasResult = false;
        const OdbcHandle statement = Run(sql, hasResult);
        if (!hasResult)
            return 0;
        // A count the data source cannot give leaves the statement done.
        SQLLEN rows = -1;
        if (!OdbcCall::Succeeded(SQLRowCount(statement.get(), &rows)) || rows < 0)
            return -1;
        return static_cast<qint64>(rows);
    });
}

PreparedStatement Database::Prepare(const QString &sql)
{
    OdbcHandle statement = NewStatement();
    QByteArray text = OdbcCall::ToDriver(sql);
    OdbcCall::Check(SQLPrepare(statement.get(), reinterpret_cast<SQLCHAR *>(text.data()),
                               static_cast<SQLINTEGER>(text.size())),
                    SQL_HANDLE_STMT, statement.get());
    SQLSMALLINT markers = 0;
    OdbcCall::Check(SQLNumParams(statement.get(), &markers), SQL_HANDLE_STMT, statement.get());
    return PreparedStatement(*this, std::move(statement), sql, markers);
}

Recordset Database::OpenRecordset(const QString &sql)
{
    return AttachingStatement(sql, [&] { return Fetch(sql, nullptr); });
}

Recordset Database::OpenRecordset(const QString &sql, const QStringList &kept)
{
    return AttachingStatement(sql, [&] { return Fetch(sql, &kept); });
}

// A column left out is never read: the driver is asked only for the values
// kept, column after column in their order.
Recordset Database::Fetch(const QString &sql, const QStringList *kept)
{
    bool hasResult = false;
    OdbcHandle statement = Run(sql, hasResult);

    SQLSMALLINT columnCount = 0;
    OdbcCall::Check(SQLNumResultCols(statement.get(), &columnCount), SQL_HANDLE_STMT, statement.get());
    QList<Recordset::Column> columns;
    std::vector<ColumnReader> readers;
    readers.reserve(static_cast<size_t>(std::max<SQLSMALLINT>(columnCount, 0)));
    for (SQLUSMALLINT i = 1; i <= columnCount; ++i) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        OdbcCall::Check(SQLDescribeCol(statement.get(), i, name, sizeof name, &nameLength, &sqlType, &size, &digits,
                                       &nullable),
                        SQL_HANDLE_STMT, statement.get());
        const QString columnName = OdbcCall::FromDriver(reinterpret_cast<const char *>(name));
        if (kept && !kept->contains(columnName, Qt::CaseInsensitive))
            continue;
        columns.append({columnName, FieldType::FromSqlType(sqlType, size), static_cast<int>(size)});
        readers.emplace_back(i, sqlType);
    }

    QList<Recordset::Row> rows;
    if (columnCount > 0 && hasResult) {
        for (;;) {
            const SQLRETURN fetched = SQLFetch(statement.get());
            if (fetched == SQL_NO_DATA)
                break;
            OdbcCall::Check(fetched, SQL_HANDLE_STMT, statement.get());
            Recordset::Row row;
            row.reserve(static_cast<qsizetype>(readers.size()));
            for (ColumnReader &reader : readers)
                row.append(reader.Read(statement.get()));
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
        ProgramError::Raise(ProgramError::DatabaseClosed);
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
