#pragma once

#include "core/dao/Database.h"
#include "transfer/MoveReport.h"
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
    // A question asked here leaves its answer in action. stayed, when
    // given, receives the rows that are still in the source afterwards
    // (refused, failed, not tried, or kept there by their own children).
    bool Collection(const TransferFamily &family, DragItem &source, DragItem &target, int &action,
                    QStringList *stayed = nullptr);

    // Transfers one object. Databases not given are connected here, the
    // target's first; the target's is handed back.
    bool Item(const TransferFamily &family, const DragItem &source, const DragItem &target, int action,
              Database *sourceDb, Database *&targetDb);

    // What a Move of this transfer left in its source; told at its end.
    MoveReport &Report() { return report_; }

private:
    // The outermost call of a transfer: tells what its Move left behind
    // once, when it ends.
    class Outermost {
    public:
        explicit Outermost(TransferProtocol &protocol);
        ~Outermost();
        Outermost(const Outermost &) = delete;
        Outermost &operator=(const Outermost &) = delete;

    private:
        TransferProtocol &protocol_;
    };

    void Status(const QString &text);
    static Database *Connect(const QString &dataSource);

    PaneRouter *router_;
    QElapsedTimer painted_;
    MoveReport report_;
    int depth_ = 0;
    // Whether the item that returned last left its source whole.
    bool lastItemWhole_ = false;
};
