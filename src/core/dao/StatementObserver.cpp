/*
 * Holds four independent watchers for the whole run, each in a function-local static that starts
 * empty: a Watch function replaces one by moving the new one in, and its Saw partner calls it
 * directly, before returning to the code that reports.
 */
#include "core/dao/StatementObserver.h"

namespace StatementObserver {

namespace {

Watcher &Current()
{
    static Watcher watcher;
    return watcher;
}

Watcher &Preparing()
{
    static Watcher watcher;
    return watcher;
}

SnapshotWatcher &Snapshots()
{
    static SnapshotWatcher watcher;
    return watcher;
}

BoundWatcher &Bounds()
{
    static BoundWatcher watcher;
    return watcher;
}

}

void Watch(Watcher watcher) { Current() = std::move(watcher); }

void Saw(const QString &sql)
{
    // Calling an empty std::function throws, so with no watcher set the report is dropped here.
    if (Current())
        Current()(sql);
}

void WatchPreparing(Watcher watcher) { Preparing() = std::move(watcher); }

void SawPrepared(const QString &sql)
{
    if (Preparing())
        Preparing()(sql);
}

void WatchSnapshots(SnapshotWatcher watcher) { Snapshots() = std::move(watcher); }

void SawSnapshot(const QString &sql, int rows)
{
    if (Snapshots())
        Snapshots()(sql, rows);
}

void WatchBounds(BoundWatcher watcher) { Bounds() = std::move(watcher); }

void SawBound(const QString &sql, int rows)
{
    if (Bounds())
        Bounds()(sql, rows);
}

}
