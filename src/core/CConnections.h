#pragma once

#include "core/CConnection.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The open data sources of the running program, by name. Names compare
// without regard to letter case and keep the spelling first asked for;
// enumeration follows the order of connecting.
class CConnections {
public:
    // The open connection; the first request opens the data source, loads
    // its SQL and local type catalogs and learns how its "=" compares names. nullptr when the driver's prompt
    // was cancelled, the open failed (the user is told why) or the user chose
    // Ignore. When the type catalogs cannot be loaded the error passes to the
    // caller and nothing stays registered, so the next request tries again.
    CConnection *Item(const QString &dataSource);

    int Count() const { return static_cast<int>(connections_.size()); }
    bool Exists(const QString &dataSource) const { return IndexOf(dataSource) >= 0; }
    // The names in the order the data sources were connected.
    QStringList Names() const;

    // Closes the data source and forgets it; an unknown name raises an error.
    void Remove(const QString &dataSource);
    // Closes every data source.
    void Clear();

    // The connect string for a data source name; a name ending ".DSN" in any
    // letter case is a file data source.
    static QString ConnectString(const QString &dataSource);

private:
    CConnection *Add(const QString &dataSource);
    qsizetype IndexOf(const QString &dataSource) const;

    std::vector<std::unique_ptr<CConnection>> connections_;
};
