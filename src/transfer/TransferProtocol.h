#pragma once

#include "core/dao/Database.h"
#include "shell/explorer/DragItem.h"

#include <QElapsedTimer>
#include <QString>

class PaneRouter;
struct TransferFamily;

// The steps every transfer shares, written once for all families: a
// collection asks Move or Copy, lists the source's rows and hands each to
// the item, asking whether to go on after one that was not transferred; an
// item connects, asks when it was not told, tests, writes and, on Move,
// deletes, with its progress on the status line.
class TransferProtocol {
public:
    // router shows the progress; without one nothing is shown.
    explicit TransferProtocol(PaneRouter *router);

    // Transfers every object of the source's collection; rewrites source
    // and target row by row and leaves them describing the last row reached.
    // A question asked here leaves its answer in action.
    bool Collection(const TransferFamily &family, DragItem &source, DragItem &target, int &action);

    // Transfers one object. Databases not given are connected here, the
    // target's first; the target's is handed back.
    bool Item(const TransferFamily &family, const DragItem &source, const DragItem &target, int action,
              Database *sourceDb, Database *&targetDb);

private:
    void Status(const QString &text);
    static Database *Connect(const QString &dataSource);

    PaneRouter *router_;
    QElapsedTimer painted_;
};
