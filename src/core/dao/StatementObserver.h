#pragma once

#include <QString>
#include <functional>

// Lets one watcher see the text of every statement the data layer sends to
// a driver (a test counting what a piece of work reads), the end of a
// transaction seen as "COMMIT" or "ROLLBACK". None by default.
namespace StatementObserver {

using Watcher = std::function<void(const QString &sql)>;

// Replaces the watcher; an empty one stops watching.
void Watch(Watcher watcher);
void Saw(const QString &sql);

// The same for the statements a driver is given to prepare, each seen as
// it is prepared, however often it then runs (a test counting how often a
// piece of work has the same statement parsed).
void WatchPreparing(Watcher watcher);
void SawPrepared(const QString &sql);

// The same for the snapshots a query's result was read whole into, each
// seen with the number of rows it holds once it is read (a test bounding
// how much of a catalog table a piece of work holds at once). Rows read
// through a cursor are held one at a time and are not reported.
using SnapshotWatcher = std::function<void(const QString &sql, int rows)>;
void WatchSnapshots(SnapshotWatcher watcher);
void SawSnapshot(const QString &sql, int rows);

// The same for the queries the data source is asked to find no more than
// some rows of, each seen with that number just before the query itself
// is seen (a test bounding what a driver that builds a whole result builds
// for it).
using BoundWatcher = std::function<void(const QString &sql, int rows)>;
void WatchBounds(BoundWatcher watcher);
void SawBound(const QString &sql, int rows);

}
