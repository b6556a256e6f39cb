#pragma once

#include "core/dao/Database.h"
#include "core/dao/OdbcHandle.h"

#include <QList>
#include <QString>
#include <memory>

// The workspace through which every data source is opened: one ODBC 3
// environment. Databases keep the environment alive for as long as they are open.
class Workspace {
public:
    struct DataSource {
        QString name;
        QString description;
        // The driver manager cut the name or description to fit its buffer.
        bool truncated = false;
    };

    explicit Workspace(QString name = {});

    const QString &Name() const { return name_; }

    // Opens a data source with a connect string. A leading "ODBC;" is
    // dropped and the driver is never asked to prompt; a cancelled prompt
    // raises 3059, any other failure 3146. The database's name is the
    // data source named in the connect string (DSN= or FILEDSN=).
    std::unique_ptr<Database> OpenDatabase(const QString &connect);

    // The data sources the driver manager lists, with their driver descriptions.
    QList<DataSource> DataSources();

    // The value of a data source's attribute (e.g. its database name), or the
    // default when it has none.
    static QString DataSourceValue(const QString &dataSource, const QString &key, const QString &defaultValue = {});

private:
    QString name_;
    std::shared_ptr<OdbcHandle> environment_;
};
