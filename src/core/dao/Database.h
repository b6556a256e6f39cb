#pragma once

#include "core/dao/OdbcHandle.h"
#include "core/dao/PreparedStatement.h"
#include "core/dao/Recordset.h"

#include <QString>
#include <QStringList>
#include <memory>

// An open data source: one ODBC connection. Statements run one by one; a
// caller that wants several of them to stand or fall together opens a
// transaction where the data source supports one.
class Database {
public:
    Database(std::shared_ptr<OdbcHandle> environment, OdbcHandle connection, QString name);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The data-source name that was asked for.
    const QString &Name() const { return name_; }
    bool IsOpen() const { return static_cast<bool>(connection_); }
    void Close();

    // Runs one INSERT, UPDATE or DELETE and gives the rows it changed, -1
    // when the data source does not tell. A statement that touches no row
    // succeeds and gives 0: whether that is a failure is the caller's call.
    qint64 Execute(const QString &sql);
    // Parses a statement with "?" markers once, to be run many times with
    // bound values; the way to write many rows of one shape.
    PreparedStatement Prepare(const QString &sql);
    // Runs a query and returns its whole result as a snapshot.
    Recordset OpenRecordset(const QString &sql);
    // The same, the snapshot holding only the columns named in kept (any
    // letter case), in the result's order: for a caller that walks many
    // rows of a wide result and needs a few of its columns.
    Recordset OpenRecordset(const QString &sql, const QStringList &kept);

    bool SupportsTransactions();
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }

private:
    OdbcHandle NewStatement();
    OdbcHandle Run(const QString &sql, bool &hasResult);
    Recordset Fetch(const QString &sql, const QStringList *kept);
    void EndTransaction(SQLSMALLINT completion);

    std::shared_ptr<OdbcHandle> environment_;
    OdbcHandle connection_;
    QString name_;
    bool inTransaction_ = false;
};
