/*
 * Sets up one ODBC environment and uses it both to connect to data sources and to list them.
 * Opening clears the engine's earlier errors, connects without a prompt and hands the connection
 * to a new Database together with a share of the environment. A failure on the way leaves as an
 * exception. Reading one attribute of a data source needs no environment and goes straight to the
 * ODBC settings.
 */
#include "core/dao/Workspace.h"

#include "core/dao/DBEngine.h"
#include "core/dao/OdbcCall.h"
#include "core/dao/RuntimeError.h"

#include <odbcinst.h>

namespace {

QString StripOdbcPrefix(const QString &connect)
{
    return connect.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive) ? connect.mid(5) : connect;
}

// The first item that names a source wins, in any letter case and with blanks around it: "UID=me;
// dsn=Sales" gives "Sales". With no such item the name is empty.
QString DataSourceNamed(const QString &connect)
{
    for (const QString &item : connect.split(QLatin1Char(';'))) {
        const QString trimmed = item.trimmed();
        for (const QLatin1String key : {QLatin1String("DSN="), QLatin1String("FILEDSN=")}) {
            if (trimmed.startsWith(key, Qt::CaseInsensitive))
                return trimmed.mid(key.size());
        }
    }
    return {};
}

}

Workspace::Workspace(QString name) : name_(std::move(name))
{
    SQLHANDLE environment = SQL_NULL_HANDLE;
    if (!OdbcCall::Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        OdbcCall::Fail(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    environment_ = std::make_shared<OdbcHandle>(SQL_HANDLE_ENV, environment);
    // ODBC wants the version declared before a connection is allocated on the environment; without
    // it SQLAllocHandle refuses with a sequence error.
    OdbcCall::Check(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
                    SQL_HANDLE_ENV, environment);
}

std::unique_ptr<Database> Workspace::OpenDatabase(const QString &connect)
{
    DBEngine::ClearErrors();
    SQLHANDLE connection = SQL_NULL_HANDLE;
    // No connection exists yet if this fails, so the diagnostics are read from the environment.
    OdbcCall::Check(SQLAllocHandle(SQL_HANDLE_DBC, environment_->get(), &connection), SQL_HANDLE_ENV,
                    environment_->get());
    OdbcHandle handle(SQL_HANDLE_DBC, connection);

    const QString attributes = StripOdbcPrefix(connect);
    QByteArray text = OdbcCall::ToDriver(attributes);
    SQLCHAR completed[1024] = {};
    SQLSMALLINT completedLength = 0;
    const SQLRETURN rc =
        SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR *>(text.data()),
                         static_cast<SQLSMALLINT>(text.size()), completed, sizeof completed, &completedLength,
                         SQL_DRIVER_NOPROMPT);
    // With a driver connect, SQL_NO_DATA means a cancelled dialog, not a failure with diagnostics,
    // so it is told apart before the general check and its error is built by hand.
    if (rc == SQL_NO_DATA) {
        const DaoErrors errors{{DaoErrorNumber::OperationCancelled, QStringLiteral("Operation canceled by user.")}};
        DBEngine::SetErrors(errors);
        throw RuntimeError(DaoErrorNumber::OperationCancelled, QStringLiteral("Operation canceled by user."),
                           errors);
    }
    OdbcCall::Check(rc, SQL_HANDLE_DBC, connection);
    return std::make_unique<Database>(environment_, std::move(handle), DataSourceNamed(attributes));
}

QList<Workspace::DataSource> Workspace::DataSources()
{
    DBEngine::ClearErrors();
    QList<DataSource> sources;
    // Starting with SQL_FETCH_FIRST makes each call list from the beginning, wherever an earlier
    // listing stopped.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLCHAR name[1024] = {};
        SQLCHAR description[1024] = {};
        SQLSMALLINT nameLength = 0, descriptionLength = 0;
        const SQLRETURN rc = SQLDataSources(environment_->get(), direction, name, sizeof name, &nameLength,
                                            description, sizeof description, &descriptionLength);
        direction = SQL_FETCH_NEXT;
        if (!OdbcCall::Succeeded(rc))
            break;
        sources.append({OdbcCall::FromDriver(reinterpret_cast<const char *>(name)),
                        OdbcCall::FromDriver(reinterpret_cast<const char *>(description)),
                        rc == SQL_SUCCESS_WITH_INFO});
    }
    return sources;
}

QString Workspace::DataSourceValue(const QString &dataSource, const QString &key, const QString &defaultValue)
{
    char value[1024] = {};
    const QByteArray section = OdbcCall::ToDriver(dataSource);
    const QByteArray entry = OdbcCall::ToDriver(key);
    const QByteArray fallback = OdbcCall::ToDriver(defaultValue);
    // The data source is the section and the attribute the entry; the fallback is copied into
    // value when the entry is not found.
    SQLGetPrivateProfileString(section.constData(), entry.constData(), fallback.constData(), value, sizeof value,
                               "ODBC.INI");
    return OdbcCall::FromDriver(value);
}
