#pragma once

#include "DirectCatalog.h"

#include "core/dao/Database.h"
#include "core/dao/StatementObserver.h"

#include <QString>
#include <functional>

// Watches the queries a piece of work sends on a database while a
// transaction is open there, and keeps the largest result among them: the
// most rows a data source that builds a query's whole result inside a
// transaction (the stand-in driver does) holds at once for the work,
// whether the work reads them through a snapshot or a cursor. Each query
// is counted through the direct handle as it is sent, on the catalog as it
// stood before the transaction. Lives as long as the work is watched.
class BuiltInTransaction {
public:
    BuiltInTransaction(const Database &db, const QString &path) : db_(&db), direct_(path)
    {
        StatementObserver::Watch([this](const QString &sql) {
            if (!db_->InTransaction() || !sql.startsWith(QLatin1String("SELECT ")))
                return;
            const int rows = direct_.Value(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql)).toInt();
            if (rows > largest_) {
                largest_ = rows;
                largestQuery_ = sql;
            }
        });
    }
    ~BuiltInTransaction() { StatementObserver::Watch({}); }
    BuiltInTransaction(const BuiltInTransaction &) = delete;
    BuiltInTransaction &operator=(const BuiltInTransaction &) = delete;

    // The largest result built while work runs, with what Said tells of it.
    struct Watched {
        int largest = 0;
        QString said;
    };
    static Watched During(const Database &db, const QString &path, const std::function<void()> &work)
    {
        const BuiltInTransaction built(db, path);
        work();
        return {built.Largest(), built.Said()};
    }

    int Largest() const { return largest_; }
    // The largest's query with its rows, for a failure's message.
    QString Said() const { return QStringLiteral("%1 rows: %2").arg(largest_).arg(largestQuery_); }

private:
    const Database *db_;
    DirectCatalog direct_;
    int largest_ = 0;
    QString largestQuery_;
};
