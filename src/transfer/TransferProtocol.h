#pragma once

#include "core/dao/Database.h"
#include "core/errors/ErrorResponder.h"
#include "core/transfer/HeldCatalog.h"
#include "transfer/MoveReport.h"
#include "shell/explorer/DragItem.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <optional>
#include <QString>

class PaneRouter;
class TransferListing;
class TransferUnit;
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
    // (refused, failed, not tried, kept there by their own children, or
    // listed under names that are not their own).
    bool Collection(const TransferFamily &family, DragItem &source, DragItem &target, int &action,
                    QStringList *stayed = nullptr);

    // Transfers one object. Databases not given are connected here, the
    // target's first; the target's is handed back.
    bool Item(const TransferFamily &family, const DragItem &source, const DragItem &target, int action,
              Database *sourceDb, Database *&targetDb);

    // Whether an object of the latest transfer stands in its target: also
    // one whose Move then failed to delete it from its source, which is in
    // both catalogs now.
    bool TargetChanged() const { return targetChanged_; }

    // Puts the latest status text on the status line, before anything is
    // shown: long work sets it for every object, but only what can be seen
    // is written there.
    void ShowStatus();
    // The status text of the object now carried.
    const QString &StatusText() const { return status_; }
    // Paints the status text held back for the line's pace, before a
    // statement that may run long: the line names the object the statement
    // works on while it runs.
    void ShowWaitingStatus();

    // The rows of a catalog table on the source for which the matches hold.
    // The transfer reads each table of its source once, for the whole
    // dragged object, and answers every later question from that read.
    Recordset FromSource(Database &db, const QString &table, const HeldRows::Matches &matches);
    // The same on the target, with what the transfer wrote since. What lies
    // within the dragged object's place on the target is read once and
    // held. The rest is held only where the transfer asks it for many
    // objects (a collection, a database): one object's transfer reads it by
    // the names each question gives, so that what it costs never grows with
    // the objects of the target it does not touch.
    Recordset FromTarget(Database &db, const QString &table, const HeldRows::Matches &matches);
    HeldCatalog &TargetRows() { return targetRows_; }
    // Whether FromSource and FromTarget answer from memory, reading nothing.
    // The source's rows read forward count as held: taking the next group
    // of them runs no statement.
    bool SourceHolds(const Database &db, const QString &table, const HeldRows::Matches &matches) const;
    bool TargetHolds(const Database &db, const QString &table, const HeldRows::Matches &matches) const
    {
        return targetRows_.Answers(db, table, matches);
    }

private:
    // The outermost call of a transfer: tells what its Move left behind
    // once, when it ends.
    class Outermost {
    public:
        // names: how many of the source's names the dragged object has.
        Outermost(TransferProtocol &protocol, const TransferFamily &family, const DragItem &source,
                  const DragItem &target, int names);
        ~Outermost();
        Outermost(const Outermost &) = delete;
        Outermost &operator=(const Outermost &) = delete;

    private:
        TransferProtocol &protocol_;
    };

    // The batch of a collection's rows being carried, held while it is:
    // the source's rows themselves, and on the target the names of the
    // batch, by which whether each is taken there is read once for all of
    // them. Let go once the collection ends.
    class BatchHeld {
    public:
        BatchHeld(TransferProtocol &protocol, const TransferFamily &family, const TransferListing *listing,
                  const Database &source, const Database &targetDb, const DragItem &target);
        ~BatchHeld();
        BatchHeld(const BatchHeld &) = delete;
        BatchHeld &operator=(const BatchHeld &) = delete;

        void Hold(const Recordset &rows) const;

    private:
        TransferProtocol &protocol_;
        const TransferFamily &family_;
        const TransferListing *listing_;
        const Database &source_;
        const Database &targetDb_;
        // The place of the collection's objects on the target.
        HeldCatalog::Scope place_;
        bool onTarget_ = false;
    };
    // The names of a batch being carried, where the target is asked about
    // them: the place they go to, the column that holds them, and the names
    // folded.
    struct TargetBatch {
        HeldCatalog::Scope place;
        QString column;
        QSet<QString> names;
    };
    // The batch a question of the target's table names one of, if any.
    const TargetBatch *BatchAsked(const Database &db, const QString &table, const HeldRows::Matches &matches) const;

    // The status text of the object now carried, shown on the status line
    // at its pace for a loop's texts, and at once before anything is shown.
    void Status(const QString &text);
    // The files whose rows on the target are read together with file's:
    // the files of the batch of tables being carried, in the order they
    // are carried; file alone when it is none of them (a transfer of
    // files).
    QStringList FilesReadWith(const QString &file);
    // Lets go of what is held of the target's rows below the table asked
    // about before, once a question names another table.
    void LeaveTableBefore(const Database &db, const QString &table, const HeldRows::Matches &matches);
    // The group of rows a question of the source's table names, when the
    // transfer reads that table's rows forward group by group; nullopt when
    // it reads them as one.
    std::optional<HeldCatalog::Scope> GroupInOrder(const QString &table, const HeldCatalog::Scope &scope,
                                                   const HeldRows::Matches &matches) const;
    Database *Connect(const QString &dataSource);

    PaneRouter *router_;
    QString status_;
    bool statusWaiting_ = false;
    // While the outermost call runs: shows the status before an error.
    std::unique_ptr<ErrorResponder> statusBeforeErrors_;
    // What a Move of this transfer left in its source; told at its end.
    MoveReport report_;
    HeldCatalog sourceRows_;
    HeldCatalog targetRows_;
    // The dragged object's names by column: what the source's reads take.
    HeldCatalog::Scope dragged_;
    // The same on the target: its parents there, and its own name.
    HeldCatalog::Scope draggedOnTarget_;
    // The names of the object now carried with a unit of its own, and so
    // with a read transaction of its own on the source: no read forward
    // outlasts it.
    HeldCatalog::Scope carriedAlone_;
    // Whether the rows of group, read forward under its parent, would serve
    // more groups than one before the reads in order end with the object
    // carried alone.
    bool ReadForwardLasts(const QString &table, const HeldCatalog::Scope &group) const;
    // Whether the transfer asks the same of the target for many objects, so
    // that reading the target's rows once pays for holding them.
    bool holdsTarget_ = false;
    Database *sourceDb_ = nullptr;
    // Whether the source is another connection than the target.
    bool sourceApart_ = false;
    // The files of the batch of tables being carried, each once, in the
    // order the source lists the tables; and where each stands among them.
    QStringList carriedFiles_;
    QHash<QString, qsizetype> carriedFileAt_;
    // The names of the batches being carried, by catalog table.
    QHash<QString, TargetBatch> targetBatches_;
    // The batch of tables being carried: the names of their database, and
    // where their names lie. The rows below them are read by that part.
    struct TablesBatch {
        HeldCatalog::Scope parent;
        HeldCatalog::Between part;
    };
    std::optional<TablesBatch> tablesBatch_;
    // The rows a Move has carried out of its source whole, by catalog table:
    // one per object whose deletes wait for the commit.
    QHash<QString, qint64> movedRows_;
    // Tells at the end which carried rows the source's "=" tied to rows the
    // Move did not carry, and so stay in the source: the object itself
    // (inTarget, inSource) where its whole deletion was undone, else each
    // such row.
    void ReportTied(const TransferUnit &unit, const QString &inTarget, const QString &inSource);
    // Whether the deletes by range of a batch of tables that moved whole
    // would take from the source the rows below them that the batch carried
    // and no others: the data source counts what they would take, and that
    // is held against what was carried since moved was taken of movedRows_.
    // The data source's "=" may tie to a table of the range rows that the
    // Move, comparing names as it learned at connect, did not carry.
    bool RangeTakesWhatMoved(TransferUnit &unit, Database &source, const QString &database,
                             const TransferListing &listing, const QHash<QString, qint64> &moved);
    // The part of the rows under a group's parent that the rows of the
    // batch of tables being carried lie in, where the group is a table's.
    std::optional<HeldCatalog::Between> PartOf(const QString &table, const HeldCatalog::Scope &group) const;
    // The table whose rows below it the target was asked about last, by
    // catalog table.
    QHash<QString, HeldRows::Matches> targetTable_;
    // The database whose rows the target was read for last, by catalog
    // table, where the transfer reads them per database.
    QHash<QString, HeldCatalog::Scope> targetDatabase_;
    int depth_ = 0;
    // Whether the item that returned last left its source whole.
    bool lastItemWhole_ = false;
    // Whether an item inside the transfer has ended: the line says "Ready"
    // once the whole transfer has, and not while items still run.
    bool readyDue_ = false;
    bool targetChanged_ = false;
};
