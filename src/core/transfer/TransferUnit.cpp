#include "core/transfer/TransferUnit.h"

#include "core/transfer/TransferSql.h"

QList<TransferUnit *> &TransferUnit::Open()
{
    static QList<TransferUnit *> units;
    return units;
}

TransferUnit::TransferUnit(Database &target, QString routine)
    : target_(target), routine_(std::move(routine)), change_(target)
{
    if (!Open().isEmpty())
        outer_ = Open().first();
    Open().append(this);
}

TransferUnit::~TransferUnit() { Open().removeAll(this); }

bool TransferUnit::OuterFailed() { return !Open().isEmpty() && Open().first()->Failed(); }

namespace {

// Enough rows to fill the longest statements many times over, few enough
// that waiting ones take little memory.
constexpr qsizetype MostWaiting = 2000;

}

TransferUnit &TransferUnit::Owner() { return outer_ && &outer_->target_ == &target_ ? *outer_ : *this; }

RowWriter &TransferUnit::Writer()
{
    TransferUnit &owner = Owner();
    if (!owner.writer_)
        owner.writer_ = std::make_unique<RowWriter>(owner.target_);
    return *owner.writer_;
}

bool TransferUnit::Wait(WaitingRows::Copied copied)
{
    TransferUnit &owner = Owner();
    owner.waiting_.Add(std::move(copied));
    return owner.waiting_.Size() < MostWaiting || WriteWaiting();
}

bool TransferUnit::WriteWaiting()
{
    TransferUnit &owner = Owner();
    if (owner.waiting_.Size() == 0)
        return !Failed();
    if (owner.beforeWriting_)
        owner.beforeWriting_();
    return owner.waiting_.Write(Writer(), owner.change_, owner.status_);
}

bool TransferUnit::WriteWaitingOfOpen()
{
    bool stood = true;
    for (TransferUnit *unit : Open())
        stood = unit->WriteWaiting() && stood;
    return stood;
}

void TransferUnit::DeleteAfterwards(Database &source, const QString &statement, std::optional<Object> object)
{
    const bool ownRow = object.has_value();
    Deletes().append({&source, statement, std::move(object), ownRow, {}});
}

void TransferUnit::DeleteOneRowAfterwards(Database &source, const QString &statement, Object object)
{
    Deletes().append({&source, statement, std::move(object), false, {}});
}

void TransferUnit::DropDeletesSince(qsizetype mark)
{
    if (mark < Deletes().size())
        Deletes().resize(mark);
}

void TransferUnit::ReplaceDeletesSince(qsizetype mark, Database &source, const QStringList &statements,
                                       KeptCheck kept)
{
    DropDeletesSince(mark);
    for (qsizetype i = 0; i < statements.size(); ++i)
        Deletes().append(
            {&source, statements.at(i), std::nullopt, false, i + 1 == statements.size() ? kept : KeptCheck()});
}

bool TransferUnit::Commit()
{
    if (outer_)
        return !change_.Failed() && !outer_->Failed();
    WriteWaiting();
    if (beforeWriting_)
        beforeWriting_();
    if (!change_.Commit(routine_))
        return false;
    deletesFailed_ = !RunDeletes();
    return !deletesFailed_;
}

std::optional<qint64> TransferUnit::RowsItWouldTake(CatalogChange &change, Database &source, const Delete &d)
{
    const QString count = TransferSql::CountOf(d.statement);
    qint64 takes = 0;
    if (!change.Run(routine_, count, [&] { takes = source.OpenRecordset(count).Fields(0).Value().toLongLong(); }))
        return std::nullopt;
    return takes;
}

bool TransferUnit::RunDeletes()
{
    // The deletes were recorded children first, so a parent's guarded delete
    // sees what its children left behind.
    QList<Database *> sources;
    for (const Delete &d : deletes_)
        if (!sources.contains(d.source))
            sources.append(d.source);
    bool stood = true;
    bool deleted = false;
    bool endedUnseen = false;
    for (Database *source : sources) {
        // The deletes and their commit may take a good part of a Move: the
        // line names them rather than the last object carried.
        if (status_)
            status_(QStringLiteral("Deleting the moved objects from Datasource '") + source->Name() +
                    QLatin1Char('\''));
        if (beforeWriting_)
            beforeWriting_();
        // What the source's data source may undo by itself is the deletion
        // alone: the copy has been committed in the target.
        CatalogChange change(*source, RuntimeError::Scope::SourceDeletion);
        // A deletion this change alone holds can be undone at its end; one
        // without a transaction, or inside another's, cannot, and its
        // deletes of one carried row are counted before they run instead,
        // which costs a statement each.
        const bool undoable = change.IsOuter() && change.Transactional();
        bool ran = false;
        bool undone = false;
        QList<Object> kept;
        QList<Tied> tied;
        for (const Delete &d : deletes_) {
            if (d.source != source)
                continue;
            const QString statement = d.statement;
            if (d.object && !undoable) {
                const std::optional<qint64> takes = RowsItWouldTake(change, *source, d);
                if (!takes)
                    break;
                if (*takes > 1) {
                    tied.append({*d.object, d.ownRow});
                    continue;
                }
            }
            qint64 removed = -1;
            if (!change.Run(routine_, statement, [&] { removed = source->Execute(statement); }))
                break;
            ran = true;
            // A data source that does not tell the rows it deleted is
            // taken at its word.
            if (d.object && removed > 1 && undoable) {
                tied = {{*d.object, d.ownRow}};
                undone = true;
                change.Fail();
                break;
            }
            if (d.ownRow && removed == 0)
                kept << *d.object;
            if (d.kept && !change.Run(routine_, statement, [&] { kept += d.kept(*source, removed); }))
                break;
        }
        const bool committed = change.Commit(routine_);
        endedUnseen = endedUnseen || (ran && change.EndedUnseen());
        if (undone && !change.EndedUnseen()) {
            // Rolled back on purpose: the source holds all it held.
            tiedInSource_ += tied;
            deletionUndone_ = true;
            continue;
        }
        if (committed) {
            keptInSource_ += kept;
            tiedInSource_ += tied;
        }
        stood = committed && stood;
        deleted = deleted || (ran && (committed || !change.Transactional()));
    }
    sourceWhole_ = !deleted;
    sourceKnown_ = !endedUnseen;
    return stood;
}
