/*
 * Opens data sources on demand and keeps one list of the connections. A lookup that misses goes on
 * to Add, which connects and registers, and the type catalogs are then loaded under a guard that
 * takes the entry out again on failure. Lookup, existence test and removal share one search by
 * name, so they agree on which names are the same. Databases are closed explicitly before their
 * entries go.
 */
#include "core/CConnections.h"

#include "core/AppInfo.h"
#include "core/ODBCWorkspace.h"
#include "core/dao/DaoError.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "core/errors/FetchODBCErrors.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"

namespace {

// Drops a half-registered connection when its type catalogs fail to load,
// so that the next request opens the data source afresh.
class RegistrationGuard {
public:
    // Holds its own copy of the name, which outlives the connection that Remove destroys.
    RegistrationGuard(CConnections &connections, QString name) : connections_(connections), name_(std::move(name)) {}
    ~RegistrationGuard()
    {
        // Remove raises an error for an unknown name, and an exception leaving a destructor ends
        // the program, hence the test first.
        if (!kept_ && connections_.Exists(name_))
            connections_.Remove(name_);
    }
    RegistrationGuard(const RegistrationGuard &) = delete;
    RegistrationGuard &operator=(const RegistrationGuard &) = delete;
    void Keep() { kept_ = true; }

private:
    CConnections &connections_;
    QString name_;
    bool kept_ = false;
};

}

QString CConnections::ConnectString(const QString &dataSource)
{
    // "pubs.dsn" gives "ODBC;FILEDSN=pubs.dsn;DATABASE=PUBS", while "Sales" gives
    // "ODBC;DSN=Sales;DATABASE=PUBS".
    if (dataSource.right(4).toUpper() == QLatin1String(".DSN"))
        return QStringLiteral("ODBC;FILEDSN=") + dataSource + QStringLiteral(";DATABASE=PUBS");
    return QStringLiteral("ODBC;DSN=") + dataSource + QStringLiteral(";DATABASE=PUBS");
}

qsizetype CConnections::IndexOf(const QString &dataSource) const
{
    for (std::size_t i = 0; i < connections_.size(); ++i) {
        if (connections_[i]->Name().compare(dataSource, Qt::CaseInsensitive) == 0)
            return static_cast<qsizetype>(i);
    }
    return -1;
}

QStringList CConnections::Names() const
{
    QStringList names;
    for (const auto &connection : connections_)
        names << connection->Name();
    return names;
}

CConnection *CConnections::Item(const QString &dataSource)
{
    ProcedureScope scope(QStringLiteral("CConnections.Item[PropertyGet]"));
    const qsizetype index = IndexOf(dataSource);
    if (index >= 0)
        return connections_[static_cast<std::size_t>(index)].get();

    CConnection *connection = Add(dataSource);
    if (!connection)
        return nullptr;
    // Add has registered the connection by now, so the guard must stand before the first load that
    // can throw. An exception skips Keep, and the destructor then removes the entry.
    RegistrationGuard registration(*this, connection->Name());
    connection->SQLDTs().FetchDTs(connection->db());
    connection->LOCDTs().FetchDTs(connection->db());
    connection->LearnEquality();
    registration.Keep();
    return connection;
}

CConnection *CConnections::Add(const QString &dataSource)
{
    const QString routine = QStringLiteral("CConnections.Add");
    ProcedureScope scope(routine);
    const QString connect = ConnectString(dataSource);
    std::unique_ptr<Database> db;
    // A cancelled prompt ends quietly; a driver that refuses the connection
    // is reported with its reasons and not asked about again.
    long quietNumber = 0;
    DaoErrors reasons;
    // The test copies number and reasons out because the failure itself is seen only inside it.
    // Errors other than these two go the standard handler's way.
    const StandardHandler::StepEnd end = StandardHandler::RunStepUnless(
        routine,
        [&](const RuntimeError &failure) {
            quietNumber = failure.Number();
            reasons = failure.Errors();
            return quietNumber == DaoErrorNumber::OperationCancelled || quietNumber == DaoErrorNumber::OdbcCallFailed;
        },
        [&] { db = ODBCWorkspace().OpenDatabase(connect); });
    if (end == StandardHandler::StepEnd::Quiet && quietNumber == DaoErrorNumber::OdbcCallFailed)
        Prompt::Current().MsgBox(QStringLiteral("Failed to connect for the following reason:\r\n") +
                                     FetchODBCErrors(reasons),
                                 Prompt::OkOnly, Prompt::Exclamation, AppInfo::Title());
    if (end != StandardHandler::StepEnd::Done)
        return nullptr;
    // The list holds pointers, so a connection handed out earlier stays where it is when the
    // vector grows. Item has already looked for the name; nothing here tests for a duplicate.
    connections_.push_back(std::make_unique<CConnection>(dataSource, std::move(db)));
    return connections_.back().get();
}

void CConnections::Remove(const QString &dataSource)
{
    const qsizetype index = IndexOf(dataSource);
    if (index < 0)
        ProgramError::Raise(ProgramError::InvalidProcedureCall);
    // If Close throws, the erase is not reached and the entry stays registered.
    connections_[static_cast<std::size_t>(index)]->db().Close();
    connections_.erase(connections_.begin() + index);
}

void CConnections::Clear()
{
    for (const auto &connection : connections_)
        connection->db().Close();
    connections_.clear();
}
