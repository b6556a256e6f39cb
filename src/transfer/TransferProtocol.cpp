#include "transfer/TransferProtocol.h"

#include "core/AppInfo.h"
#include "core/CatalogNames.h"
#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "core/transfer/SourceReads.h"
#include "core/transfer/TransferSql.h"
#include "core/transfer/TransferUnit.h"
#include "gui/CMouseSleeper.h"
#include "shell/kit/PaneRouter.h"
#include "transfer/DropRules.h"
#include "transfer/TransferFamily.h"
#include "transfer/TransferItemRun.h"
#include "transfer/TransferListing.h"
#include "transfer/frmMoveCopy.h"
#include "transfer/frmYesToAll.h"

#include <optional>
#include <utility>

namespace {

// How many files of the tables it carries a transfer asks the target about
// with one query: at most those of a batch of tables.
constexpr qsizetype FilesPerRead = TransferListing::RowsPerBatch;

void Inform(const QString &text)
{
    if (!text.isEmpty() && TransferUnit::WriteWaitingOfOpen())
        Prompt::Current().MsgBox(text, Prompt::OkOnly, Prompt::Information, AppInfo::Title());
}

// The question of Move or Copy, once the rows copied so far are written.
int MoveOrCopy(const QString &prompt)
{
    return TransferUnit::WriteWaitingOfOpen() ? frmMoveCopy::Query(prompt) : frmMoveCopy::Cancel;
}

}

TransferProtocol::TransferProtocol(PaneRouter *router) : router_(router) {}

namespace {

// Hands every error on to the responder that was there before, once the
// status line tells the object being carried, as it does before anything
// else is shown.
class StatusBeforeErrors final : public ErrorResponder {
public:
    explicit StatusBeforeErrors(TransferProtocol &protocol) : protocol_(protocol), next_(ErrorResponder::Current())
    {
        Install(this);
    }
    ~StatusBeforeErrors() override
    {
        if (&Current() == this)
            Install(&next_);
    }
    StatusBeforeErrors(const StatusBeforeErrors &) = delete;
    StatusBeforeErrors &operator=(const StatusBeforeErrors &) = delete;

    int OnError(const QString &routine, const QString &additional, const RuntimeError &error) override
    {
        protocol_.ShowStatus();
        return next_.OnError(routine, additional, error);
    }

private:
    TransferProtocol &protocol_;
    ErrorResponder &next_;
};

// The names of a record by the family's columns, from Data(1) on, at most
// count of them.
HeldRows::Matches Named(const TransferFamily &family, const DragItem &item, int count)
{
    HeldRows::Matches matches;
    for (int i = 1; i < count && i - 1 < family.keyColumns.size(); ++i)
        matches.append({family.keyColumns.at(i - 1), item.Data.value(i), false});
    return matches;
}

// Whether the row a collection's listing found is the one its item reads by
// its names. The listing asks the data source by its "=", which may take a
// row for the parent's that the item's own comparison does not: a name with
// a trailing blank, in capitals the program did not learn that "=" ignores,
// or missing and so read as empty.
bool ListedUnderItsNames(const Recordset &rows, const QList<int> &keyAt, const TransferFamily &family,
                         const QStringList &names, TextEquality equality)
{
    for (qsizetype i = 0; i < keyAt.size(); ++i) {
        const HeldRows::Match match{family.keyColumns.at(i), names.value(i + 1), false};
        if (keyAt.at(i) >= 0 && HeldRows::Equal(rows.Value(keyAt.at(i)), match, equality) != true)
            return false;
    }
    return true;
}

// The catalog tables whose target rows a transfer that holds them reads per
// database; the others it reads whole, once per data source.
bool ReadPerDatabase(const QString &table)
{
    return table == QLatin1String(CatalogSchema::KX_TABLE) || table == QLatin1String(CatalogSchema::KX_COLUMN) ||
           table == QLatin1String(CatalogSchema::KX_DBPRV) || table == QLatin1String(CatalogSchema::KX_TBLPRV);
}

// The file a question of a file's row or of its fields names exactly.
std::optional<QString> OneFile(const QString &table, const HeldRows::Matches &matches)
{
    if (table != QLatin1String(CatalogSchema::KX_FILE) && table != QLatin1String(CatalogSchema::KX_FIELD))
        return std::nullopt;
    for (const HeldRows::Match &match : matches)
        if (match.column == QLatin1String("FILE_NAME") && !match.number && !match.caseless)
            return match.value;
    return std::nullopt;
}

// What the tests ask of the target's rows: their keys, the file of a table,
// the place of a column. Only these are kept of the target. A test of
// whether a name is taken asks the names of its place alone, and the
// places of columns.
QStringList LookedUp(const QString &table, bool nameTest = false)
{
    QStringList columns = TransferSql::KeyColumns(table);
    if (table == QLatin1String(CatalogSchema::KX_TABLE) && !nameTest)
        columns << QStringLiteral("FILE_NAME");
    if (table == QLatin1String(CatalogSchema::KX_COLUMN))
        columns << QStringLiteral("COLUMN_TYPE") << QStringLiteral("COLUMN_NUMBER");
    return columns;
}

// The names of scope that are columns of table.
HeldCatalog::Scope Within(const HeldCatalog::Scope &scope, const QString &table)
{
    const QStringList columns = CatalogSchema::Columns(table);
    HeldCatalog::Scope within;
    for (const auto &name : scope)
        if (columns.contains(name.first))
            within.append(name);
    return within;
}

// The rows a question finds, read by the names it gives and held nowhere.
// A name matched in any letter case is looked for among the names of its
// place: the data source's "=" may tell cases apart, and the tree does not.
Recordset ByKey(Database &db, TextEquality equality, const QString &table, const HeldRows::Matches &matches)
{
    HeldCatalog::Scope named;
    bool nameTest = false;
    for (const HeldRows::Match &match : matches) {
        if (match.caseless)
            nameTest = true;
        else if (!match.number)
            named.append({match.column, match.value});
    }
    return HeldRows(db.OpenRecordset(TransferSql::Rows(table, named, LookedUp(table, nameTest))), equality)
        .Find(matches);
}

}

namespace {

// What a batch's deletes of a Move left in the source: when the tables'
// delete removed fewer rows than the batch moved, the tables still in its
// range, each with what a report says of it. Read only then, so that a
// Move keeps no name of the tables it deletes by range.
TransferUnit::KeptCheck StayedOfBatch(const TransferFamily &family, const QStringList &sourceParent,
                                      const QStringList &targetParent, const QString &database,
                                      const std::optional<QString> &after, const std::optional<QString> &upTo,
                                      qsizetype moved)
{
    return [&family, sourceParent, targetParent, database, after, upTo, moved](Database &db, qint64 removed) {
        QList<TransferUnit::Object> stayed;
        // A data source that does not tell the rows it deleted is taken at
        // its word.
        if (removed < 0 || removed >= moved)
            return stayed;
        for (Recordset left = db.OpenRecordset(TransferSql::TablesBetween(database, after, upTo)); !left.EOF_();
             left.MoveNext()) {
            const QString name = left.Fields(0).Text();
            const DragItem source{{}, family.sourceRowKind, sourceParent + QStringList{name}, {}};
            const DragItem target{{}, family.targetRowKind, targetParent + QStringList{name}, {}};
            stayed << TransferUnit::Object{family.inTarget(source, target), family.inSource(source)};
        }
        return stayed;
    };
}

}

TransferProtocol::Outermost::Outermost(TransferProtocol &protocol, const TransferFamily &family,
                                       const DragItem &source, const DragItem &target, int names)
    : protocol_(protocol)
{
    if (protocol_.depth_++ != 0)
        return;
    protocol_.report_.Clear();
    protocol_.targetChanged_ = false;
    protocol_.sourceRows_.Clear();
    protocol_.targetRows_.Clear();
    protocol_.dragged_.clear();
    protocol_.draggedOnTarget_.clear();
    protocol_.carriedAlone_.clear();
    protocol_.sourceDb_ = nullptr;
    protocol_.carriedFiles_.clear();
    protocol_.carriedFileAt_.clear();
    protocol_.targetBatches_.clear();
    protocol_.tablesBatch_.reset();
    protocol_.targetTable_.clear();
    protocol_.targetDatabase_.clear();
    protocol_.movedRows_.clear();
    protocol_.readyDue_ = false;
    protocol_.statusBeforeErrors_ = std::make_unique<StatusBeforeErrors>(protocol_);
    const HeldRows::Matches named = Named(family, source, names);
    for (qsizetype i = 0; i < named.size(); ++i) {
        const HeldRows::Match &match = named.at(i);
        protocol_.dragged_.append({match.column, match.value});
        // The object keeps its own name on the target, under the target's
        // parents.
        const bool own = i == family.parentNames - 1;
        protocol_.draggedOnTarget_.append({match.column, own ? match.value : target.Data.value(i + 1)});
    }
    protocol_.holdsTarget_ = names == family.parentNames || family.holdsMany;
}

TransferProtocol::Outermost::~Outermost()
{
    if (--protocol_.depth_ != 0)
        return;
    protocol_.sourceRows_.Clear();
    protocol_.targetRows_.Clear();
    if (std::exchange(protocol_.readyDue_, false))
        protocol_.Status(QStringLiteral("Ready"));
    protocol_.ShowStatus();
    protocol_.statusBeforeErrors_.reset();
    protocol_.report_.Show();
    protocol_.report_.Clear();
}

Recordset TransferProtocol::FromSource(Database &db, const QString &table, const HeldRows::Matches &matches)
{
    if (std::optional<Recordset> held = sourceRows_.Held(db, table, matches))
        return *held;
    // Everything the dragged object takes along shares its names; a question
    // outside them (none is asked) reads just what it asks for.
    HeldCatalog::Scope scope = Within(dragged_, table);
    if (!HeldCatalog::Takes(scope, matches, sourceRows_.EqualityOf(db))) {
        scope.clear();
        for (const HeldRows::Match &match : matches)
            if (!match.number && !match.caseless)
                scope.append({match.column, match.value});
    } else if (const std::optional<HeldCatalog::Scope> group = GroupInOrder(table, scope, matches)) {
        if (!ReadForwardLasts(table, *group))
            return sourceRows_.FindGroup(db, table, *group, matches);
        return sourceRows_.FindInOrder(db, table, *group, matches, PartOf(table, *group));
    }
    return sourceRows_.Find(db, table, scope, matches);
}

void TransferProtocol::LeaveTableBefore(const Database &db, const QString &table, const HeldRows::Matches &matches)
{
    if (table != QLatin1String(CatalogSchema::KX_COLUMN) && table != QLatin1String(CatalogSchema::KX_TBLPRV))
        return;
    HeldRows::Matches ofTable;
    for (const QString &column : {QStringLiteral("DATABASE_NAME"), QStringLiteral("TABLE_NAME")})
        for (const HeldRows::Match &match : matches)
            if (match.column == column && !match.number && !match.caseless)
                ofTable.append(match);
    if (ofTable.size() != 2)
        return;
    HeldRows::Matches &before = targetTable_[table];
    const bool same = !before.isEmpty() && before.at(0).value == ofTable.at(0).value &&
                      before.at(1).value == ofTable.at(1).value;
    if (same)
        return;
    // The target's rows below a table are asked about while that table is
    // carried, and never again: those of the table before are let go, so
    // that what is held never grows with the tables carried.
    if (!before.isEmpty())
        targetRows_.Removed(db, table, before);
    before = ofTable;
}

Recordset TransferProtocol::FromTarget(Database &db, const QString &table, const HeldRows::Matches &matches)
{
    LeaveTableBefore(db, table, matches);
    if (std::optional<Recordset> held = targetRows_.Held(db, table, matches))
        return *held;
    // The objects of a batch being carried are asked about by their names
    // one after the other: the target's rows of all of them are read at the
    // first, and held until the next batch.
    if (const TargetBatch *batch = BatchAsked(db, table, matches))
        return targetRows_.FindAmongNames(db, table, batch->place, batch->column, batch->names, matches,
                                          LookedUp(table));
    const HeldCatalog::Scope place = Within(draggedOnTarget_, table);
    if (!place.isEmpty() && HeldCatalog::Takes(place, matches, targetRows_.EqualityOf(db)))
        return targetRows_.Find(db, table, place, matches, LookedUp(table));
    if (!holdsTarget_)
        return ByKey(db, targetRows_.EqualityOf(db), table, matches);
    // The tables or files carried ask about files one after the other: the
    // target's rows of those files are read by their names, a batch of the
    // carried tables' files at a time, and held only until the next read,
    // so that the target's other files are never read.
    if (const std::optional<QString> file = OneFile(table, matches))
        return targetRows_.FindInPassing(db, table, QStringLiteral("FILE_NAME"), FilesReadWith(*file), matches,
                                         LookedUp(table));
    HeldCatalog::Scope scope;
    if (ReadPerDatabase(table)) {
        for (const HeldRows::Match &match : matches)
            if (match.column == QLatin1String("DATABASE_NAME") && !match.number && !match.caseless)
                scope.append({match.column, match.value});
        // The databases are carried one after the other: what was read for
        // the one before is let go, so that neither what is held nor the
        // search of it grows with the databases carried.
        HeldCatalog::Scope &before = targetDatabase_[table];
        if (!scope.isEmpty() && before != scope) {
            if (!before.isEmpty())
                targetRows_.DropScope(db, table, before);
            before = scope;
        }
    }
    return targetRows_.Find(db, table, scope, matches, LookedUp(table));
}

bool TransferProtocol::SourceHolds(const Database &db, const QString &table, const HeldRows::Matches &matches) const
{
    if (sourceRows_.Answers(db, table, matches))
        return true;
    const HeldCatalog::Scope scope = Within(dragged_, table);
    if (!HeldCatalog::Takes(scope, matches, sourceRows_.EqualityOf(db)))
        return false;
    const std::optional<HeldCatalog::Scope> group = GroupInOrder(table, scope, matches);
    return group && ReadForwardLasts(table, *group) && sourceRows_.NextInOrder(db, table, *group);
}

bool TransferProtocol::ReadForwardLasts(const QString &table, const HeldCatalog::Scope &group) const
{
    // Each table of a Tables folder is carried alone: read forward under
    // their database, the rows of a whole batch of tables would be read
    // again for every table, to serve one group each.
    return Within(carriedAlone_, table).size() < group.size();
}

std::optional<HeldCatalog::Scope> TransferProtocol::GroupInOrder(const QString &table, const HeldCatalog::Scope &scope,
                                                                 const HeldRows::Matches &matches) const
{
    // Read forward only from a source apart from the target: nothing the
    // transfer writes can then come into the rows while they are read.
    if (!sourceApart_)
        return std::nullopt;
    // The rows of one object's place (the columns of one table) below the
    // parent the dragged object holds them under, named by the first
    // columns of their key: the parent's rows come group after group.
    const QStringList keys = TransferSql::KeyColumns(table);
    if (matches.size() < 2 || matches.size() >= keys.size() || scope.size() >= matches.size())
        return std::nullopt;
    HeldCatalog::Scope group;
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const HeldRows::Match &match = matches.at(i);
        if (match.number || match.caseless || match.column != keys.at(i))
            return std::nullopt;
        group.append({match.column, match.value});
    }
    return group;
}

QStringList TransferProtocol::FilesReadWith(const QString &file)
{
    const qsizetype at = carriedFileAt_.value(file, -1);
    if (at < 0)
        return {file};
    return carriedFiles_.mid(at - at % FilesPerRead, FilesPerRead);
}

TransferProtocol::BatchHeld::BatchHeld(TransferProtocol &protocol, const TransferFamily &family,
                                       const TransferListing *listing, const Database &source,
                                       const Database &targetDb, const DragItem &target)
    : protocol_(protocol), family_(family), listing_(listing), source_(source), targetDb_(targetDb)
{
    for (const HeldRows::Match &match : Named(family, target, family.parentNames))
        place_.append({match.column, match.value});
    // Whether an object is taken on the target is asked by its name, and
    // its row there by its key. The columns and privileges are asked by
    // their places as well, and are read by the table they belong to.
    const QString &table = family.table;
    onTarget_ = listing && family.targetTakesRowName && table != QLatin1String(CatalogSchema::KX_COLUMN) &&
                table != QLatin1String(CatalogSchema::KX_DBPRV) && table != QLatin1String(CatalogSchema::KX_TBLPRV);
}

TransferProtocol::BatchHeld::~BatchHeld()
{
    if (!listing_)
        return;
    protocol_.sourceRows_.DropBatch(source_, family_.table);
    if (onTarget_) {
        protocol_.targetBatches_.remove(family_.table);
        protocol_.targetRows_.DropBatch(targetDb_, family_.table);
    }
    if (family_.table == QLatin1String(CatalogSchema::KX_TABLE)) {
        protocol_.carriedFiles_.clear();
        protocol_.carriedFileAt_.clear();
        protocol_.tablesBatch_.reset();
    }
}

void TransferProtocol::BatchHeld::Hold(const Recordset &rows) const
{
    if (!listing_)
        return;
    protocol_.sourceRows_.HoldBatch(source_, family_.table, listing_->Parent(), listing_->Column(), rows);
    const int nameAt = rows.IndexOf(listing_->Column());
    if (onTarget_) {
        TargetBatch batch{place_, listing_->Column(), {}};
        for (const Recordset::Row &row : rows.Rows())
            batch.names.insert(CatalogNames::Folded(row.value(nameAt).toString()));
        protocol_.targetBatches_.insert(family_.table, batch);
    }
    if (family_.table == QLatin1String(CatalogSchema::KX_TABLE)) {
        // The rows below the tables are read forward by the batch of
        // tables they belong to, the next batch's once it is carried.
        protocol_.sourceRows_.EndReadsInOrder(source_);
        protocol_.tablesBatch_ =
            TablesBatch{listing_->Parent(), {listing_->Column(), listing_->After(), listing_->UpTo()}};
        protocol_.carriedFiles_.clear();
        protocol_.carriedFileAt_.clear();
        const int fileAt = rows.IndexOf(QStringLiteral("FILE_NAME"));
        for (const Recordset::Row &row : rows.Rows()) {
            const QString name = row.value(fileAt).toString();
            if (fileAt >= 0 && !protocol_.carriedFileAt_.contains(name)) {
                protocol_.carriedFileAt_.insert(name, protocol_.carriedFiles_.size());
                protocol_.carriedFiles_ << name;
            }
        }
    }
}

std::optional<HeldCatalog::Between> TransferProtocol::PartOf(const QString &table,
                                                             const HeldCatalog::Scope &group) const
{
    const QStringList keys = TransferSql::KeyColumns(table);
    if (!tablesBatch_ || group.size() < 2 || group.mid(0, group.size() - 1) != tablesBatch_->parent ||
        keys.value(group.size() - 1) != tablesBatch_->part.column)
        return std::nullopt;
    return tablesBatch_->part;
}

const TransferProtocol::TargetBatch *TransferProtocol::BatchAsked(const Database &db, const QString &table,
                                                                  const HeldRows::Matches &matches) const
{
    const auto batch = targetBatches_.constFind(table);
    if (batch == targetBatches_.cend() || !HeldCatalog::Takes(batch->place, matches, targetRows_.EqualityOf(db)))
        return nullptr;
    for (const HeldRows::Match &match : matches)
        if (!match.number && match.column == batch->column &&
            batch->names.contains(CatalogNames::Folded(match.value)))
            return &*batch;
    return nullptr;
}

void TransferProtocol::Status(const QString &text)
{
    if (!router_)
        return;
    status_ = text;
    statusWaiting_ = true;
    // A text per object and per row: painting the line for each would cost
    // a long transfer more than some of its statements.
    router_->LoopStatus(text);
}

void TransferProtocol::ShowStatus()
{
    if (!router_ || !statusWaiting_)
        return;
    statusWaiting_ = false;
    // The line may be keeping the text back for its pace: it is written to
    // the label now, to be painted with whatever is shown next.
    const PaneRouter::HeldStatus held(*router_);
    router_->Status(status_);
}

void TransferProtocol::ShowWaitingStatus()
{
    if (router_)
        router_->ShowWaitingStatus();
}

Database *TransferProtocol::Connect(const QString &dataSource)
{
    CConnection *connection = Connections().Item(dataSource);
    if (!connection)
        return nullptr;
    // The rows read from either side are looked up as its "=" finds them.
    sourceRows_.Compares(connection->db(), connection->Equality());
    targetRows_.Compares(connection->db(), connection->Equality());
    return &connection->db();
}

bool TransferProtocol::Collection(const TransferFamily &family, DragItem &source, DragItem &target, int &action,
                                  QStringList *stayed)
{
    const Outermost outermost(*this, family, source, target, family.parentNames);
    const QString routine = QStringLiteral("modDragAndDrop.") + family.collectionRoutine;
    ProcedureScope scope(routine);
    CMouseSleeper hourglass;
    if (DropRules::SamePlace(source, target, family.parentNames)) {
        ShowStatus();
        Inform(family.collectionSameMessage);
        return false;
    }
    if (action == frmMoveCopy::AskFirst) {
        ShowStatus();
        action = MoveOrCopy(family.collectionPrompt(source, target));
    }
    if (action == frmMoveCopy::Cancel)
        return false;
    Database *targetDb = Connect(target.Data.value(0));
    if (!targetDb)
        return false;
    Database *sourceDb = Connect(source.Data.value(0));
    if (!sourceDb)
        return false;
    sourceDb_ = sourceDb;
    sourceApart_ = sourceDb != targetDb;

    // The rows of the collection are read a batch at a time, every column,
    // and the batch is held while its objects are carried: their own rows
    // come from it. The columns and privileges of each table a dragged
    // object takes along come from what the transfer reads of its source
    // forward, in the order of their key.
    Recordset rows;
    const bool nested = depth_ > 1;
    const HeldRows::Matches parent = Named(family, source, family.parentNames);
    HeldCatalog::Scope parentScope;
    for (const HeldRows::Match &match : parent)
        parentScope.append({match.column, match.value});
    const HeldCatalog::Scope draggedScope = Within(dragged_, family.table);
    const std::optional<HeldCatalog::Scope> group =
        nested && HeldCatalog::Takes(draggedScope, parent, sourceRows_.EqualityOf(*sourceDb))
            ? GroupInOrder(family.table, draggedScope, parent)
            : std::nullopt;
    std::optional<TransferListing> listing;
    if (!group)
        listing.emplace(family.table, parentScope,
                        !nested && family.listingCondition ? family.listingCondition() : QString(),
                        family.keyColumns.last());
    if ((!group || !SourceHolds(*sourceDb, family.table, parent)) && !TransferUnit::WriteWaitingOfOpen())
        return false;
    if (!StandardHandler::RunStep(routine, QStringLiteral("None"), [&] {
            if (!listing) {
                rows = FromSource(*sourceDb, family.table, parent);
                return;
            }
            listing->Open(*sourceDb);
            rows = listing->NextBatch(*sourceDb);
        }))
        return false;
    const int nameAt = rows.IndexOf(family.keyColumns.last());
    const BatchHeld batchHeld(*this, family, listing ? &*listing : nullptr, *sourceDb, *targetDb, target);
    batchHeld.Hold(rows);
    // A Move of a database's tables keeps the deletes of a batch whose every
    // table moved whole as a few statements over the batch's range.
    TransferUnit *const unit = TransferUnit::Outer();
    const bool deletesByBatch = unit && listing && nested && action == frmMoveCopy::Move &&
                                family.table == QLatin1String(CatalogSchema::KX_TABLE);
    const QString parentName = parentScope.isEmpty() ? QString() : parentScope.last().second;
    const QStringList sourceParent = source.Data.mid(0, family.parentNames);
    const QStringList targetParent = target.Data.mid(0, family.parentNames);
    qsizetype batchDeletes = deletesByBatch ? unit->DeletesMark() : 0;
    qsizetype movedWhole = 0;
    QHash<QString, qint64> movedBefore = movedRows_;
    // A batch whose range would take other rows than it carried keeps its
    // deletes row by row, which take only what was carried.
    const auto batchDone = [&] {
        if (deletesByBatch && movedWhole > 0 && movedWhole == rows.Rows().size() && !unit->Failed() &&
            RangeTakesWhatMoved(*unit, *sourceDb, parentName, *listing, movedBefore))
            unit->ReplaceDeletesSince(
                batchDeletes, *sourceDb, TransferSql::DeleteTablesBetween(parentName, listing->After(), listing->UpTo()),
                StayedOfBatch(family, sourceParent, targetParent, parentName, listing->After(), listing->UpTo(),
                              movedWhole));
        batchDeletes = deletesByBatch ? unit->DeletesMark() : 0;
        movedWhole = 0;
        movedBefore = movedRows_;
    };
    // The next row, from the next batch once the batch is done; false past
    // the last, or when reading failed.
    const auto next = [&] {
        rows.MoveNext();
        if (rows.EOF_())
            batchDone();
        while (rows.EOF_() && listing && !listing->AtEnd()) {
            if (sourceDb == targetDb && !TransferUnit::WriteWaitingOfOpen())
                return false;
            if (!StandardHandler::RunStep(routine, QStringLiteral("None"),
                                          [&] { rows = listing->NextBatch(*sourceDb); }))
                return false;
            batchHeld.Hold(rows);
        }
        return !rows.EOF_();
    };

    QList<int> keyAt;
    for (const QString &column : family.keyColumns)
        keyAt << rows.IndexOf(column);
    const TextEquality sourceEquality = sourceRows_.EqualityOf(*sourceDb);

    int carryOn = frmYesToAll::Yes;
    bool result = family.trueOnceListed;
    for (bool onRow = !rows.EOF_(); onRow; onRow = next()) {
        const QString name = rows.Fields(nameAt).Text();
        source.NodeType = family.sourceRowKind;
        source.Data = sourceParent + QStringList{name};
        target.NodeType = family.targetRowKind;
        target.Data = family.targetTakesRowName ? targetParent + QStringList{name} : targetParent;
        // A row its item would not find is not carried: it stays in the
        // source, and the drop names it at its end. Nothing was said of it
        // yet, so the rest goes on unasked.
        if (!ListedUnderItsNames(rows, keyAt, family, source.Data, sourceEquality)) {
            report_.AddNotCarried(family.inSource(source), action == frmMoveCopy::Move);
            if (stayed)
                *stayed << family.named(name);
            result = true;
            continue;
        }
        const bool carried = Item(family, source, target, action, sourceDb, targetDb);
        movedWhole += carried && lastItemWhole_ ? 1 : 0;
        if (stayed && !(carried && lastItemWhole_))
            *stayed << family.named(name);
        if (!carried) {
            // Inside an object whose change has failed nothing more would be
            // written: the rest is not tried, and not asked about.
            if (TransferUnit::OuterFailed())
                break;
            if (!TransferUnit::WriteWaitingOfOpen())
                break;
            ShowStatus();
            if (carryOn == frmYesToAll::Yes)
                carryOn = frmYesToAll::GetAnswer(QStringLiteral("Do you want to continue with the remainder of the ") +
                                                 family.plural + QStringLiteral(" in this collection?"));
            if (carryOn == frmYesToAll::No) {
                while (stayed && next())
                    *stayed << family.named(rows.Fields(nameAt).Text());
                break;
            }
        }
        result = true;
    }
    return result;
}

bool TransferProtocol::Item(const TransferFamily &family, const DragItem &source, const DragItem &target, int action,
                            Database *sourceDb, Database *&targetDb)
{
    const Outermost outermost(*this, family, source, target, family.parentNames + 1);
    lastItemWhole_ = false;
    const QString routine = QStringLiteral("modDragAndDrop.") + family.itemRoutine;
    ProcedureScope scope(routine);
    std::optional<CMouseSleeper> hourglass;
    if (family.itemHourglass)
        hourglass.emplace();
    // Said when the whole transfer ends: an item of a collection, or a
    // child carried with its parent, leaves the line naming it until the
    // next one names itself.
    struct ReadyAtTheEnd {
        TransferProtocol &protocol;
        ~ReadyAtTheEnd() { protocol.readyDue_ = true; }
    } ready{*this};

    if (DropRules::SamePlace(source, target, family.parentNames)) {
        ShowStatus();
        Inform(family.itemSameMessage);
        return false;
    }
    if (!targetDb)
        targetDb = Connect(target.Data.value(0));
    if (!targetDb)
        return false;
    if (!sourceDb)
        sourceDb = Connect(source.Data.value(0));
    if (!sourceDb)
        return false;
    sourceDb_ = sourceDb;
    sourceApart_ = sourceDb != targetDb;
    if (action == frmMoveCopy::AskFirst) {
        ShowStatus();
        action = MoveOrCopy(family.itemPrompt(source, target));
    }
    if (action == frmMoveCopy::Cancel)
        return false;
    Status(family.processing(source, target));

    SourceReads reads(*sourceDb, *targetDb);
    TransferUnit unit(*targetDb, routine);
    if (unit.IsOuter()) {
        carriedAlone_.clear();
        for (const HeldRows::Match &match : Named(family, source, family.parentNames + 1))
            carriedAlone_.append({match.column, match.value});
    }
    if (unit.IsOuter())
        unit.SetBeforeWriting([this] { ShowWaitingStatus(); });
    if (unit.IsOuter())
        unit.SetStatusLine([this](const QString &text) {
            const QString before = status_;
            if (!text.isEmpty())
                Status(text);
            return before;
        });
    // The source's forward reads end with the object, before its read
    // transaction does.
    struct ReadsInOrderEnd {
        HeldCatalog &rows;
        const Database &source;
        bool outer;
        ~ReadsInOrderEnd()
        {
            if (outer)
                rows.EndReadsInOrder(source);
        }
    } readsInOrderEnd{sourceRows_, *sourceDb, unit.IsOuter()};
    TransferItemRun run(*this, unit, family, source, target, action, *sourceDb, *targetDb);
    // What the object's children reported is void when the object itself
    // does not stand in the target.
    const int reported = report_.Mark();
    if (!run.Carry()) {
        report_.DropSince(reported);
        // A failed change is undone on the target: what was read of it may
        // hold rows that are gone again.
        if (unit.Failed())
            targetRows_.Forget(*targetDb);
        return false;
    }
    // Told at the end only when the object stands in the target after all;
    // its children, done before it, are told before it.
    if (!run.Whole())
        report_.Add(family.inTarget(source, target), family.inSource(source), run.WhyItStays(),
                    MoveReport::Left::Whole);
    if (unit.IsOuter())
        sourceRows_.EndReadsInOrder(*sourceDb);
    reads.End();
    const bool committed = unit.Commit();
    ReportTied(unit, family.inTarget(source, target), family.inSource(source));
    for (const TransferUnit::Object &kept : unit.KeptInSource())
        report_.Add(kept.inTarget, kept.inSource, QStringLiteral("rows below it are still there"),
                    unit.SourceWhole() ? MoveReport::Left::Whole : MoveReport::Left::InPart);
    if (unit.IsOuter() && (committed || unit.DeletesFailed()))
        targetChanged_ = true;
    // The Move's deletes on the source are statements the reads cannot
    // follow; they touch the target's reads only where it is the source.
    if (run.IsMove() && unit.IsOuter())
        targetRows_.Forget(*sourceDb);
    if (!committed) {
        if (!unit.DeletesFailed()) {
            targetRows_.Forget(*targetDb);
            report_.DropSince(reported);
            return false;
        }
        // The failing DELETE has had its error dialog; what it left behind
        // is told with the rest at the end.
        report_.Add(family.inTarget(source, target), family.inSource(source),
                    QStringLiteral("deleting it there failed"),
                    !unit.SourceKnown() ? MoveReport::Left::Unknown
                    : unit.SourceWhole() ? MoveReport::Left::Whole
                                         : MoveReport::Left::InPart);
        return false;
    }
    lastItemWhole_ = run.Whole() && unit.KeptInSource().isEmpty() && unit.TiedInSource().isEmpty();
    if (run.IsMove() && lastItemWhole_)
        ++movedRows_[family.table];
    return true;
}

void TransferProtocol::ReportTied(const TransferUnit &unit, const QString &inTarget, const QString &inSource)
{
    const QString ties = QStringLiteral("its data source's \"=\" ties rows the Move did not carry to ");
    // The whole deletion was undone: what stays is the object carried.
    if (unit.DeletionUndone()) {
        for (const TransferUnit::Tied &tied : unit.TiedInSource()) {
            const QString &row = tied.object.inSource;
            report_.Add(inTarget, inSource,
                        ties + (row == inSource ? QStringLiteral("its name") : QStringLiteral("the name of ") + row),
                        MoveReport::Left::Whole);
        }
        return;
    }
    // Each row left out stays as it was; an object's own row, though, stays
    // without what the Move took from below it.
    for (const TransferUnit::Tied &tied : unit.TiedInSource())
        report_.Add(tied.object.inTarget, tied.object.inSource, ties + QStringLiteral("its name"),
                    tied.ownRow && !unit.SourceWhole() ? MoveReport::Left::InPart : MoveReport::Left::Whole);
}

bool TransferProtocol::RangeTakesWhatMoved(TransferUnit &unit, Database &source, const QString &database,
                                           const TransferListing &listing, const QHash<QString, qint64> &moved)
{
    // The batch's groups are all carried: no read forward stays open while
    // the counts run.
    sourceRows_.EndReadsInOrder(source);
    if (!sourceApart_ && !unit.WriteWaiting())
        return false;
    // Every table is counted, so that what the counts cost does not hang on
    // which of them differs.
    bool agree = true;
    for (const auto &[table, count] : TransferSql::CountBelowTablesBetween(database, listing.After(), listing.UpTo())) {
        qint64 taken = -1;
        if (!unit.Run(count, [&] { taken = source.OpenRecordset(count).Fields(0).Value().toLongLong(); }))
            return false;
        agree = agree && taken == movedRows_.value(table) - moved.value(table);
    }
    return agree;
}
