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

SQLSMALLINT ResultColumnCount(SQLHSTMT statement)
{
    SQLSMALLINT count = 0;
    OdbcCall::Check(SQLNumResultCols(statement, &count), SQL_HANDLE_STMT, statement);
    return count;
}

// A result column as a snapshot keeps it, and the ODBC type its values are
// read by.
struct DescribedColumn {
    Recordset::Column column;
    SQLSMALLINT sqlType = 0;
};

DescribedColumn DescribeColumn(SQLHSTMT statement, SQLUSMALLINT number)
{
    SQLCHAR name[256] = {};
    SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    OdbcCall::Check(SQLDescribeCol(statement, number, name, sizeof name, &nameLength, &sqlType, &size, &digits,
                                   &nullable),
                    SQL_HANDLE_STMT, statement);
    return {{OdbcCall::FromDriver(reinterpret_cast<const char *>(name)), FieldType::FromSqlType(sqlType, size),
             static_cast<int>(size)},
            sqlType};
}

// The columns a result keeps, with the readers of their values; a column
// left out is never read: the driver is asked only for the values kept,
// column after column in their order.
struct KeptColumns {
    QList<Recordset::Column> columns;
    std::vector<ColumnReader> readers;
};

KeptColumns DescribeKept(SQLHSTMT statement, SQLSMALLINT columnCount, const QStringList *kept)
{
    KeptColumns result;
    result.readers.reserve(static_cast<size_t>(std::max<SQLSMALLINT>(columnCount, 0)));
    for (SQLUSMALLINT i = 1; i <= columnCount; ++i) {
        DescribedColumn described = DescribeColumn(statement, i);
        if (kept && !kept->contains(described.column.name, Qt::CaseInsensitive))
            continue;
        result.columns.append(std::move(described.column));
        result.readers.emplace_back(i, described.sqlType);
    }
    return result;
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
    RaiseIfEnded();
    SQLHANDLE statement = SQL_NULL_HANDLE;
    OdbcCall::Check(SQLAllocHandle(SQL_HANDLE_STMT, connection_.get(), &statement), SQL_HANDLE_DBC,
                    connection_.get());
    return OdbcHandle(SQL_HANDLE_STMT, statement);
}

OdbcHandle Database::Run(const QString &sql, bool &hasResult, qsizetype most)
{
    if (most >= 0)
        StatementObserver::SawBound(sql, static_cast<int>(most));
    StatementObserver::Saw(sql);
    OdbcHandle statement = NewStatement();
    // A request, not a promise: a driver that does not take it, or takes
    // another number, only finds more rows than asked for, which the
    // caller does not read.
    if (most > 0)
        SQLSetStmtAttr(statement.get(), SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(most)),
                       0);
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

const QString TransactionMark = QStringLiteral("KX_TRANSACTION");

// SQLSTATE class 40 is a transaction the data source rolled back (a
// deadlock victim, a serialization failure); class 08 a connection lost,
// which takes its transaction along.
bool DriverEndedTransaction(const RuntimeError &error)
{
    for (const DaoError &entry : error.Errors()) {
        if (entry.State.startsWith(QLatin1String("40")) || entry.State.startsWith(QLatin1String("08")))
            return true;
    }
    return false;
}

}

// A failed statement travels with its error, so that whoever reports the
// failure shows the SQL that failed, whether or not it named it itself.
template <typename Body>
auto Database::Attaching(const QString &sql, Body &&body) -> decltype(body())
{
    try {
        return body();
    } catch (RuntimeError &error) {
        if (error.Statement().isEmpty())
            error.SetStatement(sql);
        NoteFailure(error);
        throw;
    }
}

qint64 Database::Execute(const QString &sql)
{
    return Attaching(sql, [&]() -> qint64 {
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

OdbcHandle Database::Prepared(const QString &sql)
{
    StatementObserver::SawPrepared(sql);
    OdbcHandle statement = NewStatement();
    QByteArray text = OdbcCall::ToDriver(sql);
    OdbcCall::Check(SQLPrepare(statement.get(), reinterpret_cast<SQLCHAR *>(text.data()),
                               static_cast<SQLINTEGER>(text.size())),
                    SQL_HANDLE_STMT, statement.get());
    return statement;
}

PreparedStatement Database::Prepare(const QString &sql)
{
    return Attaching(sql, [&] {
        OdbcHandle statement = Prepared(sql);
        SQLSMALLINT markers = 0;
        OdbcCall::Check(SQLNumParams(statement.get(), &markers), SQL_HANDLE_STMT, statement.get());
        return PreparedStatement(*this, std::move(statement), sql, markers);
    });
}

// ODBC lets a prepared statement describe its result before it runs; the
// statement is let go unrun. A driver may still answer no column, or refuse,
// until the statement has run: that is no failure of the statement, only
// no description.
FieldInfos Database::Describe(const QString &sql)
{
    return Attaching(sql, [&] {
        const OdbcHandle statement = Prepared(sql);
        FieldInfos columns;
        try {
            const SQLSMALLINT count = ResultColumnCount(statement.get());
            for (SQLUSMALLINT i = 1; i <= count; ++i)
                columns.append(DescribeColumn(statement.get(), i).column);
        } catch (const RuntimeError &) {
            DBEngine::ClearErrors();
            return FieldInfos();
        }
        return columns;
    });
}

Recordset Database::OpenRecordset(const QString &sql)
{
    return Attaching(sql, [&] { return *Fetch(sql, nullptr); });
}

Recordset Database::OpenRecordset(const QString &sql, const QStringList &kept)
{
    return Attaching(sql, [&] { return *Fetch(sql, &kept); });
}

std::optional<Recordset> Database::OpenRecordsetWithin(const QString &sql, qsizetype limit)
{
    return Attaching(sql, [&] { return Fetch(sql, nullptr, limit); });
}

std::optional<Recordset> Database::Fetch(const QString &sql, const QStringList *kept, qsizetype limit)
{
    bool hasResult = false;
    // The row past the limit tells that the result holds more; no more is
    // needed to know it.
    OdbcHandle statement = Run(sql, hasResult, limit >= 0 ? limit + 1 : -1);

    const SQLSMALLINT columnCount = ResultColumnCount(statement.get());
    auto [columns, readers] = DescribeKept(statement.get(), columnCount, kept);

    QList<Recordset::Row> rows;
    if (columnCount > 0 && hasResult) {
        for (;;) {
            const SQLRETURN fetched = SQLFetch(statement.get());
            if (fetched == SQL_NO_DATA)
                break;
            OdbcCall::Check(fetched, SQL_HANDLE_STMT, statement.get());
            if (limit >= 0 && rows.size() == limit) {
                // The rows read so far go with the statement.
                StatementObserver::SawSnapshot(sql, static_cast<int>(rows.size()));
                return std::nullopt;
            }
            Recordset::Row row;
            row.reserve(static_cast<qsizetype>(readers.size()));
            for (ColumnReader &reader : readers)
                row.append(reader.Read(statement.get()));
            rows.append(std::move(row));
        }
    }
    StatementObserver::SawSnapshot(sql, static_cast<int>(rows.size()));
    return Recordset(std::move(columns), std::move(rows));
}

// The statement stays open for the cursor to fetch from; one that gives no
// rows is let go at once.
RowCursor Database::OpenCursor(const QString &sql)
{
    return Attaching(sql, [&] { return Cursor(sql, nullptr); });
}

RowCursor Database::OpenCursor(const QString &sql, const QStringList &kept)
{
    return Attaching(sql, [&] { return Cursor(sql, &kept); });
}

RowCursor Database::OpenFirstRows(const QString &sql, qsizetype rows)
{
    return Attaching(sql, [&] { return Cursor(sql, nullptr, std::max<qsizetype>(rows, 1)); });
}

RowCursor Database::Cursor(const QString &sql, const QStringList *kept, qsizetype most)
{
    bool hasResult = false;
    OdbcHandle statement = Run(sql, hasResult, most);
    const SQLSMALLINT columnCount = ResultColumnCount(statement.get());
    auto [columns, readers] = DescribeKept(statement.get(), columnCount, kept);
    if (!hasResult || columnCount <= 0)
        statement.reset();
    return RowCursor(*this, std::move(statement), sql, std::move(columns), std::move(readers), most);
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
    savepoints_ = 0;
    lastFailure_.reset();
    ended_.reset();
    marked_ = RunUpkeep(QStringLiteral("SAVEPOINT ") + TransactionMark);
}

void Database::CommitTrans()
{
    DBEngine::ClearErrors();
    if (inTransaction_)
        RaiseIfEnded();
    EndTransaction(SQL_COMMIT);
}

void Database::Rollback() { EndTransaction(SQL_ROLLBACK); }

void Database::EndTransaction(SQLSMALLINT completion)
{
    DBEngine::ClearErrors();
    if (!connection_ || !inTransaction_)
        return;
    // Seen as the statement it is to the data source, for a watcher that
    // looks at what the window shows while a change ends.
    StatementObserver::Saw(completion == SQL_COMMIT ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    SQLRETURN ended = SQLEndTran(SQL_HANDLE_DBC, connection_.get(), completion);
    std::optional<RuntimeError> refused;
    bool gone = false;
    if (!OdbcCall::Succeeded(ended)) {
        // Read before the next call on the connection clears it.
        try {
            OdbcCall::Check(ended, SQL_HANDLE_DBC, connection_.get());
        } catch (const RuntimeError &error) {
            refused = error;
        }
        // A driver that missed the data source's end goes on as if the
        // transaction were open: it refuses to end what is no longer there,
        // and would let every later statement commit on its own. The
        // transaction begun by TransactionGone gives it one to end.
        gone = TransactionGone();
        if (gone || completion == SQL_ROLLBACK)
            ended = SQLEndTran(SQL_HANDLE_DBC, connection_.get(), SQL_ROLLBACK);
    }
    // A commit that fails leaves the transaction open, so that a retry can
    // commit it again or the caller can still roll it back. A rollback
    // always ends it: there is nothing left to keep.
    if (completion == SQL_COMMIT && refused && !gone) {
        DBEngine::SetErrors(refused->Errors());
        throw *refused;
    }
    inTransaction_ = false;
    marked_ = false;
    savepoints_ = 0;
    lastFailure_.reset();
    const bool wasEnded = ended_.has_value();
    ended_.reset();
    const SQLRETURN restored = SQLSetConnectAttr(connection_.get(), SQL_ATTR_AUTOCOMMIT,
                                                 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    // What the data source undid by itself is undone: nothing to report,
    // once it was seen as it happened. An end found only now is reported:
    // the statements after it stand, and a commit asked for did not happen.
    if (refused && !wasEnded && (gone || !OdbcCall::Succeeded(ended))) {
        if (gone)
            refused->SetEndedTransaction(RuntimeError::TransactionEnd::Unseen);
        DBEngine::SetErrors(refused->Errors());
        throw *refused;
    }
    OdbcCall::Check(restored, SQL_HANDLE_DBC, connection_.get());
}

void Database::SetSavepoint(const QString &name)
{
    Execute(QStringLiteral("SAVEPOINT ") + name);
    ++savepoints_;
}

bool Database::UndoToSavepoint(const QString &name)
{
    savepoints_ = std::max(savepoints_ - 1, 0);
    if (ended_)
        return false;
    const bool undone = RunUpkeep(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    if (undone) {
        RunUpkeep(QStringLiteral("RELEASE SAVEPOINT ") + name);
        lastFailure_.reset();
        return true;
    }
    // A savepoint gone is a transaction gone, when the transaction's own
    // mark has gone with it.
    if (inTransaction_ && marked_ && savepoints_ == 0 && !MarkStands()) {
        RuntimeError failure = lastFailure_ ? *lastFailure_ : RuntimeError(ProgramError::Unexpected, QString());
        Ended(failure);
        DBEngine::SetErrors(failure.Errors());
        throw failure;
    }
    return false;
}

bool Database::ReleaseSavepoint(const QString &name)
{
    savepoints_ = std::max(savepoints_ - 1, 0);
    lastFailure_.reset();
    return !ended_ && RunUpkeep(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void Database::NoteFailure(RuntimeError &error)
{
    if (!inTransaction_ || ended_)
        return;
    if (DriverEndedTransaction(error) || (savepoints_ == 0 && !TransactionStands())) {
        Ended(error);
        return;
    }
    if (savepoints_ > 0)
        lastFailure_ = error;
}

void Database::Ended(RuntimeError &error)
{
    error.SetEndedTransaction(RuntimeError::TransactionEnd::Here);
    ended_ = error;
    lastFailure_.reset();
}

void Database::RaiseIfEnded() const
{
    if (!ended_)
        return;
    RuntimeError failure = *ended_;
    failure.SetEndedTransaction(RuntimeError::TransactionEnd::Before);
    DBEngine::SetErrors(failure.Errors());
    throw failure;
}

bool Database::TransactionStands()
{
    return marked_ ? MarkStands() : !TransactionGone();
}

// A data source takes a BEGIN only while it has no transaction open, so one
// taken tells that the transaction the driver still counts as open was
// ended by the data source. The transaction it begins stays open, empty,
// for the driver's own end to close, so that nothing after this point
// commits on its own. A data source that takes no BEGIN at all refuses it
// either way and counts as one whose transaction stands.
bool Database::TransactionGone()
{
    return RunUpkeep(QStringLiteral("BEGIN"));
}

// The mark is let go and set again: a data source that has ended the
// transaction knows it no more.
bool Database::MarkStands()
{
    if (!RunUpkeep(QStringLiteral("RELEASE SAVEPOINT ") + TransactionMark))
        return false;
    marked_ = RunUpkeep(QStringLiteral("SAVEPOINT ") + TransactionMark);
    return true;
}

bool Database::RunUpkeep(const QString &sql)
{
    if (!connection_)
        return false;
    StatementObserver::Saw(sql);
    SQLHANDLE handle = SQL_NULL_HANDLE;
    if (!OdbcCall::Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, connection_.get(), &handle)))
        return false;
    const OdbcHandle statement(SQL_HANDLE_STMT, handle);
    QByteArray text = OdbcCall::ToDriver(sql);
    const SQLRETURN rc =
        SQLExecDirect(statement.get(), reinterpret_cast<SQLCHAR *>(text.data()), static_cast<SQLINTEGER>(text.size()));
    return OdbcCall::Succeeded(rc) || rc == SQL_NO_DATA;
}
