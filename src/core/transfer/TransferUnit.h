#pragma once

#include "core/CatalogChange.h"
#include "core/RowWriter.h"
#include "core/dao/Database.h"
#include "core/transfer/WaitingRows.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The transfer of one object, with everything that travels with it, as one
// catalog change on the target. A Move's deletes on the source wait for the
// target's change to stand and then run as one change of their own, so a
// failure anywhere leaves the target without a partial object and the
// source untouched, and a failed delete leaves the object in both catalogs
// rather than in neither.
//
// A unit opened while another is open (the fields of a file, the tables of
// a database, the columns and privileges of a table) joins it: its writes
// stand or fall with the outer object, and its deletes wait with the outer
// one's.
class TransferUnit {
public:
    TransferUnit(Database &target, QString routine);
    ~TransferUnit();
    TransferUnit(const TransferUnit &) = delete;
    TransferUnit &operator=(const TransferUnit &) = delete;

    // Runs one step on the target's change with the standard handler; after
    // a failure anywhere in the outer unit nothing runs any more.
    template <typename Step>
    bool Run(const LazyText &additional, Step &&step)
    {
        return change_.Run(routine_, additional, std::forward<Step>(step));
    }

    bool Failed() const { return change_.Failed(); }
    const QString &Routine() const { return routine_; }
    // Whether this unit is the object's own, not one joined to an outer.
    bool IsOuter() const { return !outer_; }

    // The writer of the copied rows on the target. A joined unit writing to
    // the same target uses the outer unit's, so that each row shape is
    // prepared once for the whole object and its children.
    RowWriter &Writer();

    // Whether copied rows may wait to be written many at once: only inside
    // a transaction, where nothing of a failed change stays anyway. Without
    // one, each row is written as it is copied, so that a failure keeps
    // what was written before it.
    bool RowsWait() const { return change_.Transactional(); }
    // A copied row to be written with the rest; many waiting are written
    // at once. False when writing them failed.
    bool Wait(WaitingRows::Copied copied);
    // Writes the rows waiting; false when the change has failed. Before
    // anything is shown, and before any other statement runs.
    bool WriteWaiting();
    // The same for every unit open.
    static bool WriteWaitingOfOpen();
    // The status line that rows written one by one say what they said as
    // they were copied on, and that names a Move's deletes on its source.
    void SetStatusLine(WaitingRows::StatusLine status) { Owner().status_ = std::move(status); }
    // What runs before the rows waiting are written and before the change
    // ends, statements that may run long: the status line shows then what
    // it holds back for its pace.
    void SetBeforeWriting(std::function<void()> before) { Owner().beforeWriting_ = std::move(before); }

    // An object as the Move's closing report names it on each side.
    struct Object {
        QString inTarget;
        QString inSource;
    };
    // A delete for the source, run once the target's change has stood.
    // object, when given, is the object whose own row the delete removes
    // only once nothing is left below it.
    void DeleteAfterwards(Database &source, const QString &statement, std::optional<Object> object = std::nullopt);
    // A delete of one row the Move carried, by its full key, object naming
    // it. Should the source's "=" tie more rows to that key, the delete
    // would take rows the Move never carried: it must not stand for them.
    void DeleteOneRowAfterwards(Database &source, const QString &statement, Object object);
    // The deletes recorded after a mark are dropped when the object that
    // took it stays in its source: it stays there whole, with all that
    // belongs to it.
    qsizetype DeletesMark() const { return Deletes().size(); }
    void DropDeletesSince(qsizetype mark);
    // Puts statements in place of the deletes recorded after a mark: the
    // same rows deleted by fewer statements, so that what a Move keeps until
    // its commit never grows with the rows it carries.
    // kept, given, tells after the last of them, from the rows it removed,
    // which objects stayed in the source all the same.
    using KeptCheck = std::function<QList<Object>(Database &source, qint64 removed)>;
    void ReplaceDeletesSince(qsizetype mark, Database &source, const QStringList &statements,
                             KeptCheck kept = {});
    // The unit of the object now carried, if one is open.
    static TransferUnit *Outer() { return Open().isEmpty() ? nullptr : Open().first(); }

    // Ends this level. The outer unit commits the target and then runs the
    // waiting deletes on the source; true when all of it stood. A joined
    // unit only reports whether the outer one is still whole.
    bool Commit();
    // Whether the outer unit's change stood on the target but deleting the
    // Move's rows from the source failed.
    bool DeletesFailed() const { return deletesFailed_; }
    // Whether, after that, the source still holds all it held: the failed
    // deletes were undone, or none of them had run. Without a transaction
    // on the source, the deletes before the failing one stand.
    bool SourceWhole() const { return sourceWhole_; }
    // Whether that is known: a data source that ended the deletion's
    // transaction unseen may have let the deletes after that point stand
    // one by one.
    bool SourceKnown() const { return sourceKnown_; }
    // The objects whose own row stayed in the source after the deletes
    // stood, as the data source still found rows below them there that the
    // Move did not carry; the deletes before them, of what it did carry,
    // stand.
    const QList<Object> &KeptInSource() const { return keptInSource_; }
    // A carried row whose delete would have taken more than that row: the
    // source's "=" ties rows the Move did not carry to its name. ownRow
    // tells an object's own row, deleted only once nothing was left below
    // it, from a row with nothing below it.
    struct Tied {
        Object object;
        bool ownRow = false;
    };
    // Where the source undoes a deletion, the first such delete rolls the
    // Move's whole deletion back there: the object stays in the source
    // whole, and DeletionUndone() tells. Where it cannot, each such delete
    // is counted before it runs and left out; the deletes of what the Move
    // did carry stand.
    const QList<Tied> &TiedInSource() const { return tiedInSource_; }
    bool DeletionUndone() const { return deletionUndone_; }

    // Whether an outer unit is open and has failed: a collection inside it
    // stops, since nothing more would be written.
    static bool OuterFailed();

private:
    struct Delete {
        Database *source;
        QString statement;
        // The carried row the delete is meant to take, when it takes one.
        std::optional<Object> object;
        // Whether it takes that row only once nothing is left below it.
        bool ownRow = false;
        KeptCheck kept;
    };

    // The rows a delete of one carried row would take, counted before it
    // runs on a source that cannot undo it; none when counting failed.
    std::optional<qint64> RowsItWouldTake(CatalogChange &change, Database &source, const Delete &d);

    bool RunDeletes();
    // The deletes of the object: the outer unit holds them for all.
    QList<Delete> &Deletes() { return outer_ ? outer_->deletes_ : deletes_; }
    const QList<Delete> &Deletes() const { return outer_ ? outer_->deletes_ : deletes_; }

    static QList<TransferUnit *> &Open();

    Database &target_;
    QString routine_;
    CatalogChange change_;
    TransferUnit *outer_ = nullptr;
    QList<Delete> deletes_;
    bool deletesFailed_ = false;
    bool sourceWhole_ = true;
    bool sourceKnown_ = true;
    QList<Object> keptInSource_;
    QList<Tied> tiedInSource_;
    bool deletionUndone_ = false;
    TransferUnit &Owner();

    // Made at the first row; its statements go before the change ends.
    std::unique_ptr<RowWriter> writer_;
    WaitingRows waiting_;
    WaitingRows::StatusLine status_;
    std::function<void()> beforeWriting_;
};
