/*
 * Carries out the steps of one object's transfer on behalf of its family's carry function, which
 * Carry() calls with this run. Reads go through Read() to the rows the protocol holds or to the
 * data source. Copied rows either join the unit's waiting rows or are inserted at once, and the
 * protocol's picture of the target is updated with them. Whatever must see the target as it
 * stands, or shows the user something, first has the waiting rows written. Deletes on the source
 * are only recorded, and Carry() drops them again when the object stays.
 */
#include "transfer/TransferItemRun.h"

#include "core/AppInfo.h"
#include "core/CatalogSchema.h"
#include "core/RowWriter.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "core/transfer/TransferUnit.h"
#include "transfer/MoveReport.h"
#include "transfer/TransferFamily.h"
#include "transfer/TransferProtocol.h"
#include "transfer/frmMoveCopy.h"

// S and T are references, so both records must outlive the run. The mark is taken here, before any
// step can record a delete.
TransferItemRun::TransferItemRun(TransferProtocol &protocol, TransferUnit &unit, const TransferFamily &family,
                                 const DragItem &source, const DragItem &target, int action, Database &sourceDb,
                                 Database &targetDb)
    : S(source), T(target), protocol_(protocol), unit_(unit), family_(family), action_(action),
      deletesMark_(unit.DeletesMark()), sourceDb_(sourceDb), targetDb_(targetDb)
{
}

// Item() settles the question and returns on Cancel before it makes a run, so an action other than
// Move is a Copy here.
bool TransferItemRun::IsMove() const { return action_ == frmMoveCopy::Move; }

template <typename Step>
bool TransferItemRun::Read(bool fromMemory, const LazyText &shown, Step &&step)
{
    // A step that fails here runs a second time below, under the unit, which then has the text to
    // report. A step must therefore bear being repeated: those in this class assign their result
    // afresh.
    if (fromMemory) {
        try {
            step();
            return true;
        } catch (const std::exception &) {
            // Shown below, once the rows copied before it are written.
        }
    }
    if (!unit_.WriteWaiting())
        return false;
    protocol_.ShowWaitingStatus();
    return unit_.Run(shown, step);
}

std::optional<Recordset> TransferItemRun::Source(const QString &table, const Matches &matches, const LazyText &shown)
{
    // No matching rows is a success with an empty recordset; only a failed read gives nullopt.
    Recordset rows;
    if (!Read(protocol_.SourceHolds(sourceDb_, table, matches), shown,
              [&] { rows = protocol_.FromSource(sourceDb_, table, matches); }))
        return std::nullopt;
    return rows;
}

std::optional<Recordset> TransferItemRun::SourceRow(const QString &table, const Matches &matches,
                                                    const LazyText &shown)
{
    // The check for a row sits inside the step, so that a missing row takes the same path as a
    // failed read.
    Recordset row;
    if (!Read(protocol_.SourceHolds(sourceDb_, table, matches), shown, [&] {
            row = protocol_.FromSource(sourceDb_, table, matches);
            if (row.EOF_())
                ProgramError::Raise(ProgramError::NoCurrentRecord);
        }))
        return std::nullopt;
    return row;
}

std::optional<Recordset> TransferItemRun::Target(const QString &table, const Matches &matches, const LazyText &shown)
{
    Recordset rows;
    if (!Read(protocol_.TargetHolds(targetDb_, table, matches), shown,
              [&] { rows = protocol_.FromTarget(targetDb_, table, matches); }))
        return std::nullopt;
    return rows;
}

std::optional<Recordset> TransferItemRun::TargetRow(const QString &table, const Matches &matches,
                                                    const LazyText &shown)
{
    Recordset row;
    if (!Read(protocol_.TargetHolds(targetDb_, table, matches), shown, [&] {
            row = protocol_.FromTarget(targetDb_, table, matches);
            if (row.EOF_())
                ProgramError::Raise(ProgramError::NoCurrentRecord);
        }))
        return std::nullopt;
    return row;
}

std::optional<bool> TransferItemRun::TargetHas(const QString &table, const Matches &matches, const LazyText &shown)
{
    // The result has three states: testing the optional itself tells whether the read worked, and
    // only its value tells whether a row exists.
    const std::optional<Recordset> rows = Target(table, matches, shown);
    if (!rows)
        return std::nullopt;
    return !rows->EOF_();
}

bool TransferItemRun::DeleteOnTarget(const QString &table, const Matches &matches, const QString &sql)
{
    if (!unit_.WriteWaiting() || !unit_.Run(sql, [&] { targetDb_.Execute(sql); }))
        return false;
    // The held rows are adjusted by matches while the data source obeys sql, so both must describe
    // the same rows. This comes only after the delete succeeded.
    protocol_.TargetRows().Removed(targetDb_, table, matches);
    return true;
}

void TransferItemRun::Inform(const QString &text)
{
    // Had a row copied before failed, the transfer would have ended there.
    if (!unit_.WriteWaiting())
        return;
    protocol_.ShowStatus();
    Prompt::Current().MsgBox(text, Prompt::OkOnly, Prompt::Information, AppInfo::Title());
}

bool TransferItemRun::Ask(const QString &text)
{
    // False can also mean that the waiting rows failed to be written, not that the user said No.
    if (!unit_.WriteWaiting())
        return false;
    protocol_.ShowStatus();
    return Prompt::Current().MsgBox(text, Prompt::YesNo, Prompt::Question, AppInfo::Title()) == Prompt::Yes;
}

bool TransferItemRun::Copy(const QString &table, const Recordset &row,
                           const CatalogRowCopier::Replacements &replacements, const LazyText &shownRead)
{
    RowWriter &writer = unit_.Writer();
    RowWriter::Row bound;
    if (!Read(true, shownRead, [&] {
            if (row.EOF_())
                ProgramError::Raise(ProgramError::NoCurrentRecord);
            bound = CatalogRowCopier::Bound(writer, table, row, replacements);
        }))
        return false;
    if (unit_.RowsWait()) {
        // Copied before bound is moved into the waiting entry, as Written() needs the values
        // afterwards.
        const QList<QVariant> values = bound.bound;
        if (!unit_.Wait({std::move(bound), table, row, replacements, unit_.Routine(), CallStack::Instance().Entries(),
                         protocol_.StatusText()}))
            return false;
        // Recorded while the row still waits, so that later questions about the target already
        // count it.
        protocol_.TargetRows().Written(targetDb_, table, CatalogSchema::Columns(table), values);
        return true;
    }
    // A failure shows the INSERT with the row's values written in; the text
    // is built only then, so that a transfer that stands builds none.
    QString shown;
    const bool written = unit_.Run(shown, [&] {
        try {
            writer.Insert(bound);
        } catch (...) {
            shown = CatalogRowCopier::Insert(table, row, replacements);
            throw;
        }
    });
    if (written)
        protocol_.TargetRows().Written(targetDb_, table, CatalogSchema::Columns(table), bound.bound);
    return written;
}

bool TransferItemRun::Carry()
{
    // An object can be carried and still not be whole: it stands in the target, true is returned,
    // and its deletes are dropped all the same. Deletes recorded before the mark are left alone.
    const bool carried = family_.carry(*this);
    if (!carried || !whole_)
        unit_.DropDeletesSince(deletesMark_);
    return carried;
}

bool TransferItemRun::Children(const TransferFamily &family, DragItem source, DragItem target)
{
    // Collection() takes the action and both records by reference and overwrites the records for
    // each row, so it gets copies. Its result is ignored, since it is also false when nothing was
    // transferred; the unit tells a real failure.
    int action = action_;
    QStringList stayed;
    protocol_.Collection(family, source, target, action, &stayed);
    if (unit_.Failed())
        return false;
    if (IsMove() && !stayed.isEmpty()) {
        stayedChildren_ += stayed;
        KeepInSource();
    }
    return true;
}

void TransferItemRun::Stays(const QString &why)
{
    if (!IsMove())
        return;
    reasons_ << why;
    KeepInSource();
}

QString TransferItemRun::WhyItStays() const
{
    // With the reason "r1" and two children kept, this gives "r1; its Table 'ORDERS' and Table
    // 'CUSTOMERS' could not be moved"; with neither it is empty.
    QStringList why = reasons_;
    if (!stayedChildren_.isEmpty())
        why << QStringLiteral("its ") + MoveReport::Listed(stayedChildren_) + QStringLiteral(" could not be moved");
    return why.join(QStringLiteral("; "));
}

// The action is not tested here or in the two methods below, so they are to be called on a Move
// only.
void TransferItemRun::DeleteAfterwards(const QString &sql) { unit_.DeleteAfterwards(sourceDb_, sql); }

void TransferItemRun::DeleteOneRowAfterwards(const QString &sql)
{
    unit_.DeleteOneRowAfterwards(sourceDb_, sql, Named());
}

void TransferItemRun::DeleteOwnRowAfterwards(const QString &sql) { unit_.DeleteAfterwards(sourceDb_, sql, Named()); }

// The target's text needs both records, because a family's target record may end at the parent and
// leave the object's own name to the source.
TransferUnit::Object TransferItemRun::Named() const { return {family_.inTarget(S, T), family_.inSource(S)}; }
