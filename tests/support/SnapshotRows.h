#pragma once

#include "core/dao/StatementObserver.h"

#include <QString>

// Watches the snapshots a piece of work reads whole while it lives, and
// keeps the largest: the most rows of a catalog table the work held at
// once through a snapshot. Rows read through a cursor are never held more
// than one at a time, and are not counted.
class SnapshotRows {
public:
    SnapshotRows()
    {
        StatementObserver::WatchSnapshots([this](const QString &sql, int rows) {
            ++snapshots_;
            if (rows > largest_) {
                largest_ = rows;
                largestQuery_ = sql;
            }
        });
    }
    ~SnapshotRows() { StatementObserver::WatchSnapshots({}); }
    SnapshotRows(const SnapshotRows &) = delete;
    SnapshotRows &operator=(const SnapshotRows &) = delete;

    int Largest() const { return largest_; }
    // The query of the largest snapshot, for a failure's message.
    const QString &LargestQuery() const { return largestQuery_; }
    int Snapshots() const { return snapshots_; }

private:
    int largest_ = 0;
    int snapshots_ = 0;
    QString largestQuery_;
};
