#pragma once

#include "DirectCatalog.h"

#include "core/FlagScope.h"
#include "core/dao/Database.h"
#include "core/dao/StatementObserver.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <utility>

// Watches the queries a piece of work sends on a database while a
// transaction is open there, and keeps the largest result among them: the
// most rows a data source that builds a query's whole result inside a
// transaction (the stand-in driver does) holds at once for the work,
// whether the work reads them through a snapshot or a cursor. Each query
// is counted as it is sent, on the catalog as the work sees it (inside the
// transaction through the work's own connection, else through the direct
// handle), up to the rows the data source was asked to find at most
// (Database::OpenFirstRows), which the stand-in builds no more of.
// Watching every query instead, in a transaction or not, gives the most a
// driver that builds every query's whole result (the stand-in's default
// setting) holds. Lives as long as the work is watched.
class BuiltInTransaction {
public:
    enum class Queries { InTransaction, Every };

    BuiltInTransaction(Database &db, const QString &path, Queries watched = Queries::InTransaction)
        : db_(&db), direct_(path)
    {
        StatementObserver::WatchBounds([this](const QString &sql, int rows) { bound_ = {sql, rows}; });
        StatementObserver::Watch([this, watched](const QString &sql) {
            const Bound bound = std::exchange(bound_, {});
            const bool counted = watched == Queries::Every || db_->InTransaction();
            if (counting_ || !counted || !sql.startsWith(QLatin1String("SELECT ")))
                return;
            int rows = Count(sql);
            if (bound.sql == sql)
                rows = std::min(rows, bound.rows);
            if (rows > largest_) {
                largest_ = rows;
                largestQuery_ = sql;
            }
        });
    }
    ~BuiltInTransaction()
    {
        StatementObserver::Watch({});
        StatementObserver::WatchBounds({});
    }
    BuiltInTransaction(const BuiltInTransaction &) = delete;
    BuiltInTransaction &operator=(const BuiltInTransaction &) = delete;

    // The largest result built while work runs, with what Said tells of it.
    struct Watched {
        int largest = 0;
        QString said;
    };
    static Watched During(Database &db, const QString &path, const std::function<void()> &work,
                          Queries watched = Queries::InTransaction)
    {
        const BuiltInTransaction built(db, path, watched);
        work();
        return {built.Largest(), built.Said()};
    }

    int Largest() const { return largest_; }
    // The largest's query with its rows, for a failure's message.
    QString Said() const { return QStringLiteral("%1 rows: %2").arg(largest_).arg(largestQuery_); }

private:
    // The rows sql finds as the work would find them now: rows the work
    // wrote in its transaction, or took away, count as they stand there.
    int Count(const QString &sql)
    {
        const QString count = QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql);
        if (db_->InTransaction()) {
            const FlagScope counting(counting_);
            return db_->OpenRecordset(count).Fields(0).Value().toInt();
        }
        return direct_.Value(count).toInt();
    }

    // The bound of the query about to be sent, if it has one.
    struct Bound {
        QString sql;
        int rows = 0;
    };

    Database *db_;
    DirectCatalog direct_;
    // While a count of its own runs, which is not watched.
    bool counting_ = false;
    int largest_ = 0;
    QString largestQuery_;
    Bound bound_;
};
