#pragma once

#include "core/dao/Database.h"
#include "core/dao/Recordset.h"
#include "core/errors/LazyText.h"
#include "core/transfer/CatalogRowCopier.h"
#include "core/transfer/HeldRows.h"
#include "core/transfer/TransferUnit.h"
#include "shell/explorer/DragItem.h"

#include <QString>
#include <QStringList>
#include <optional>

class TransferProtocol;
struct TransferFamily;

// What the steps of one object's transfer work with: the two records, the
// action, both catalogs and the object's unit. Every statement runs through
// the unit with its own text as the error's additional information.
class TransferItemRun {
public:
    TransferItemRun(TransferProtocol &protocol, TransferUnit &unit, const TransferFamily &family,
                    const DragItem &source, const DragItem &target, int action, Database &sourceDb,
                    Database &targetDb);

    const DragItem &S;
    const DragItem &T;
    bool IsMove() const;

    using Matches = HeldRows::Matches;

    // The source's rows of table for which the matches hold, from what the
    // transfer has read of its source; nullopt when reading failed. shown is
    // the statement that reads them alone, as an error names it.
    std::optional<Recordset> Source(const QString &table, const Matches &matches, const LazyText &shown);
    // The same for the one row of an object: none raises "no current record".
    std::optional<Recordset> SourceRow(const QString &table, const Matches &matches, const LazyText &shown);
    // The target's rows for which the matches hold, from what the transfer
    // has read of the target and written there since.
    std::optional<Recordset> Target(const QString &table, const Matches &matches, const LazyText &shown);
    // The same for the one row of an object: none raises "no current record".
    std::optional<Recordset> TargetRow(const QString &table, const Matches &matches, const LazyText &shown);
    std::optional<bool> TargetHas(const QString &table, const Matches &matches, const LazyText &shown);
    // Deletes on the target, by statement, the rows of table the matches
    // describe.
    bool DeleteOnTarget(const QString &table, const Matches &matches, const QString &sql);

    // An information box.
    void Inform(const QString &text);
    // A Yes/No question; true for Yes.
    bool Ask(const QString &text);

    // Writes the row, read from the source, into table on the target, with
    // the replaced columns, through the unit's row writer. A row that is
    // not there (row at its end) fails as its read named by shownRead.
    bool Copy(const QString &table, const Recordset &row, const CatalogRowCopier::Replacements &replacements,
              const LazyText &shownRead);

    // Runs the family's steps for the object; false when it was refused or
    // failed. An object that stays in its source, or was not carried, keeps
    // there everything of it and below it: the deletes recorded since its
    // run began are dropped as the run ends, whatever order its
    // collections ran in.
    bool Carry();

    // Carries the children with the collection of their family, with the
    // action already chosen; false when the object's unit has failed. On a
    // Move, children that stay in the source keep the object there too.
    bool Children(const TransferFamily &family, DragItem source, DragItem target);

    // On a Move: the object, though written to the target, stays in the
    // source, for the reason given. It stays there whole: nothing of it or
    // of what belongs to it is deleted, not even the children that did move.
    void Stays(const QString &why);
    // Whether the object left its source whole (always, on a Copy).
    bool Whole() const { return whole_; }
    // What kept the object in its source, for the Move's closing report:
    // "its Table 'ORDERS' and Table 'CUSTOMERS' could not be moved".
    QString WhyItStays() const;

    // A delete on the source for a Move, run once the target's change
    // stood, unless the object stays after all.
    void DeleteAfterwards(const QString &sql);
    // The same for the one row of the object, by its full key: should the
    // data source's "=" tie more rows to that key, the delete does not stand
    // for them, and the Move's closing report names the object.
    void DeleteOneRowAfterwards(const QString &sql);
    // The same for the object's own row, which the delete removes only once
    // nothing is left below it: should the data source still find rows there
    // that the Move did not carry, the Move's closing report names the
    // object as kept in its source.
    void DeleteOwnRowAfterwards(const QString &sql);

private:
    // Runs a step that reads from what the transfer holds in memory, or
    // from the data source where it holds nothing yet: a read of the data
    // source, like anything else the user may see, waits for the copied
    // rows to be written; a step in memory runs at once, and only when it
    // fails are they written first, so that its error comes where it would
    // have come had each row been written as it was copied.
    template <typename Step>
    bool Read(bool fromMemory, const LazyText &shown, Step &&step);
    // The object stays in its source, whole.
    void KeepInSource() { whole_ = false; }
    // The object on each side, as the Move's closing report names it.
    TransferUnit::Object Named() const;

    TransferProtocol &protocol_;
    TransferUnit &unit_;
    const TransferFamily &family_;
    int action_;
    bool whole_ = true;
    // Where the deletes of this object and its children begin.
    qsizetype deletesMark_;
    QStringList reasons_;
    // The children that stayed in the source, of every family carried.
    QStringList stayedChildren_;
    Database &sourceDb_;
    Database &targetDb_;
};
