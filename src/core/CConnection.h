#pragma once

#include "core/CLOCDTs.h"
#include "core/CSQLDTs.h"
#include "core/TextEquality.h"
#include "core/dao/Database.h"

#include <QString>
#include <memory>

// One open data source: its database, its two type catalogs and how its "="
// compares the names it stores, which stay as learned at the first connect
// until the data source is disconnected.
class CConnection {
public:
    CConnection(QString name, std::unique_ptr<Database> db);

    // The name the data source was first asked for.
    const QString &Name() const { return name_; }
    Database &db() { return *db_; }
    CSQLDTs &SQLDTs() { return sqlDTs_; }
    CLOCDTs &LOCDTs() { return locDTs_; }
    const TextEquality &Equality() const { return equality_; }
    // Asks the data source how its "=" compares names.
    void LearnEquality() { equality_ = TextEquality::Probe(*db_); }

private:
    QString name_;
    std::unique_ptr<Database> db_;
    CSQLDTs sqlDTs_;
    CLOCDTs locDTs_;
    TextEquality equality_;
};
