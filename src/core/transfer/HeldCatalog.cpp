/*
 * Answers a transfer's questions about catalog rows from memory where an earlier read covers them,
 * and runs a query where none does. Each Find method first asks Covering; failing that, it reads
 * rows, files them in reads_ and looks the matches up there. Reads by scope stay until dropped or
 * forgotten, while a new read in passing, batch or group replaces the one before of its own kind
 * and table. Written and Removed carry changes into reads_; inOrder_ holds the open cursors from
 * which FindInOrder takes its groups.
 */
#include "core/transfer/HeldCatalog.h"

#include "core/CatalogNames.h"
#include "core/transfer/TransferSql.h"

// Each HeldRows takes its equality when it is built, so this has to come before the first read
// from db; reads already held go on comparing as before.
void HeldCatalog::Compares(const Database &db, TextEquality equality)
{
    for (auto &[known, held] : equalities_)
        if (known == &db) {
            held = equality;
            return;
        }
    equalities_.append({&db, equality});
}

TextEquality HeldCatalog::EqualityOf(const Database &db) const
{
    for (const auto &[known, held] : equalities_)
        if (known == &db)
            return held;
    return {};
}

bool HeldCatalog::Takes(const Scope &scope, const HeldRows::Matches &matches, TextEquality equality)
{
    // A match by number or in any letter case does not count, as it can reach rows outside the
    // scope. With scope Db = A, the matches Db = A and Name = T are taken, while Name = T alone is
    // not; an empty scope takes any matches.
    for (const auto &[column, value] : scope) {
        bool named = false;
        for (const HeldRows::Match &match : matches)
            if (!match.number && !match.caseless && match.column == column && equality.Equal(match.value, value))
                named = true;
        if (!named)
            return false;
    }
    return true;
}

bool HeldCatalog::Holds(const Read &read, const HeldRows::Matches &matches)
{
    if (!Takes(read.scope, matches, read.rows.Equality()))
        return false;
    if (read.amongColumn.isEmpty())
        return true;
    // A read limited to names covers a question only if a match ties the name column to one of
    // them. A caseless match needs a folded read, since the others may lack rows under another
    // spelling.
    for (const HeldRows::Match &match : matches)
        if (!match.number && (!match.caseless || read.folded) && match.column == read.amongColumn &&
            AmongNames(read, match.value))
            return true;
    return false;
}

bool HeldCatalog::AmongNames(const Read &read, const QString &value)
{
    return read.among.contains(read.folded ? CatalogNames::Folded(value) : read.rows.Equality().Key(value));
}

const HeldCatalog::Read *HeldCatalog::Covering(const Database &db, const QString &table,
                                               const HeldRows::Matches &matches) const
{
    // The pointer belongs to reads_ and is good only until that read is removed. The columns a
    // read was made with are not looked at here, so they must include those that later questions
    // in its scope match on; HeldRows raises otherwise.
    for (const std::shared_ptr<Read> &read : reads_)
        if (read->db == &db && read->table == table && Holds(*read, matches))
            return read.get();
    return nullptr;
}

bool HeldCatalog::Answers(const Database &db, const QString &table, const HeldRows::Matches &matches) const
{
    return Covering(db, table, matches) != nullptr;
}

std::optional<Recordset> HeldCatalog::Held(const Database &db, const QString &table,
                                           const HeldRows::Matches &matches) const
{
    if (const Read *read = Covering(db, table, matches))
        return read->rows.Find(matches);
    // Nothing means unknown, whereas a Recordset without rows means the table is known to hold
    // none.
    return std::nullopt;
}

Recordset HeldCatalog::Find(Database &db, const QString &table, const Scope &scope, const HeldRows::Matches &matches,
                            const QStringList &columns)
{
    if (const Read *read = Covering(db, table, matches))
        return read->rows.Find(matches);
    const Recordset rows = db.OpenRecordset(TransferSql::Rows(table, scope, columns));
    auto read = std::make_shared<Read>(Read{&db, table, scope, HeldRows(rows, EqualityOf(db)), {}, {}, false});
    reads_ << read;
    return read->rows.Find(matches);
}

Recordset HeldCatalog::FindInPassing(Database &db, const QString &table, const QString &column,
                                     const QStringList &names, const HeldRows::Matches &matches,
                                     const QStringList &columns)
{
    if (const Read *read = Covering(db, table, matches))
        return read->rows.Find(matches);
    // The query runs before the old read is dropped, so if it raises, the earlier read is still
    // held.
    const Recordset rows = db.OpenRecordset(TransferSql::RowsAmong(table, column, names, columns));
    reads_.removeIf([&](const std::shared_ptr<Read> &held) {
        return !held->amongColumn.isEmpty() && !held->batch && held->db == &db && held->table == table;
    });
    const TextEquality equality = EqualityOf(db);
    QSet<QString> among;
    for (const QString &name : names)
        among.insert(equality.Key(name));
    auto read = std::make_shared<Read>(Read{&db, table, {}, HeldRows(rows, equality), column, among, false});
    reads_ << read;
    return read->rows.Find(matches);
}

void HeldCatalog::PutBatch(std::shared_ptr<Read> read)
{
    reads_.removeIf([&](const std::shared_ptr<Read> &held) {
        return held->batch && held->db == read->db && held->table == read->table;
    });
    reads_ << std::move(read);
}

void HeldCatalog::DropBatch(const Database &db, const QString &table)
{
    reads_.removeIf([&](const std::shared_ptr<Read> &held) {
        return held->batch && held->db == &db && held->table == table;
    });
}

void HeldCatalog::DropScope(const Database &db, const QString &table, const Scope &scope)
{
    reads_.removeIf([&](const std::shared_ptr<Read> &held) {
        // Only plain reads by scope go; a batch or group with the same scope stays. Scopes are
        // compared pair by pair, so the names must come in the order used for the read.
        return !held->batch && !held->inOrder && held->amongColumn.isEmpty() && held->db == &db &&
               held->table == table && held->scope == scope;
    });
}

void HeldCatalog::HoldBatch(const Database &db, const QString &table, const Scope &scope, const QString &column,
                            const Recordset &rows)
{
    const TextEquality equality = EqualityOf(db);
    QSet<QString> names;
    const int nameAt = rows.IndexOf(column);
    // Only names that have a row here enter the set. A question about a name without rows is
    // therefore not covered by the batch, unlike after FindAmongNames, which keeps each name asked
    // for and can answer that it has no rows.
    for (const Recordset::Row &row : rows.Rows())
        if (nameAt >= 0 && row.value(nameAt).isValid())
            names.insert(equality.Key(row.value(nameAt).toString()));
    auto read = std::make_shared<Read>(Read{&db, table, scope, HeldRows(rows, equality), column, names, false});
    read->batch = true;
    PutBatch(std::move(read));
}

Recordset HeldCatalog::FindAmongNames(Database &db, const QString &table, const Scope &scope, const QString &column,
                                      const QSet<QString> &names, const HeldRows::Matches &matches,
                                      const QStringList &columns)
{
    if (const Read *read = Covering(db, table, matches))
        return read->rows.Find(matches);
    // A cursor is used so that rows whose name is not wanted are passed over one at a time and
    // never gathered.
    RowCursor cursor = db.OpenCursor(TransferSql::Rows(table, scope, columns));
    qsizetype nameAt = -1;
    for (qsizetype i = 0; nameAt < 0 && i < cursor.Columns().size(); ++i)
        if (cursor.Columns().at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            nameAt = i;
    QList<Recordset::Row> kept;
    const qsizetype width = cursor.Columns().size();
    while (cursor.Next()) {
        const QVariant &name = nameAt < 0 ? QVariant() : cursor.Value(static_cast<int>(nameAt));
        if (!name.isValid() || !names.contains(CatalogNames::Folded(name.toString())))
            continue;
        Recordset::Row row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row << cursor.Value(i);
        kept << row;
    }
    auto read = std::make_shared<Read>(Read{&db, table, scope,
                                            HeldRows(Recordset(cursor.Columns(), kept), EqualityOf(db)), column,
                                            names, false});
    read->batch = true;
    read->folded = true;
    // The pointer is copied, not moved, because read is still used below.
    PutBatch(read);
    return read->rows.Find(matches);
}

bool HeldCatalog::InGroup(const ReadInOrder &read, const Scope &group)
{
    if (!read.onRow)
        return false;
    for (qsizetype i = 0; i < group.size(); ++i) {
        const QVariant &value = read.cursor.Value(read.groupAt.at(i));
        if (!value.isValid() || !read.equality.Equal(value.toString(), group.at(i).second))
            return false;
    }
    return true;
}

Recordset HeldCatalog::FindInOrder(Database &db, const QString &table, const Scope &group,
                                   const HeldRows::Matches &matches, const std::optional<Between> &part)
{
    if (const Read *read = Covering(db, table, matches))
        return read->rows.Find(matches);
    const Scope parent = group.mid(0, group.size() - 1);
    std::shared_ptr<ReadInOrder> stream;
    // The part counts only when the cursor is opened. One already open for the same parent is used
    // as it is, so EndReadsInOrder has to come before the next part is asked for.
    for (const std::shared_ptr<ReadInOrder> &open : inOrder_)
        if (open->db == &db && open->table == table && open->parent == parent)
            stream = open;
    if (!stream) {
        RowCursor cursor = db.OpenCursor(
            part ? TransferSql::RowsBetween(table, parent, {}, part->column, part->after, part->upTo)
                 : TransferSql::Rows(table, parent, {}));
        QList<int> groupAt;
        for (const auto &[column, value] : group) {
            qsizetype at = -1;
            for (qsizetype i = 0; at < 0 && i < cursor.Columns().size(); ++i)
                if (cursor.Columns().at(i).name.compare(column, Qt::CaseInsensitive) == 0)
                    at = i;
            groupAt << static_cast<int>(at);
        }
        stream = std::make_shared<ReadInOrder>(
            ReadInOrder{&db, table, parent, std::move(cursor), groupAt, false, EqualityOf(db)});
        inOrder_ << stream;
        stream->onRow = stream->cursor.Next();
    }
    Recordset rows;
    // The cursor moves only while its row belongs to the group asked. If the parent holds groups A
    // and C and B is asked, C stays under the cursor, B is read by its own query, and C can still
    // be taken from the cursor. Asking for C while the cursor stands on A leaves it on A, and
    // other groups are read by their own queries until A is asked.
    if (InGroup(*stream, group)) {
        QList<Recordset::Row> taken;
        const qsizetype width = stream->cursor.Columns().size();
        do {
            Recordset::Row row;
            row.reserve(width);
            for (int i = 0; i < width; ++i)
                row << stream->cursor.Value(i);
            taken << row;
            // The step that leaves the group lands on the first row of the next one, which waits
            // there for a later call. This relies on the query giving the rows of a group side by
            // side.
            stream->onRow = stream->cursor.Next();
        } while (InGroup(*stream, group));
        rows = Recordset(stream->cursor.Columns(), taken);
    } else {
        rows = db.OpenRecordset(TransferSql::Rows(table, group, {}));
    }
    return HoldGroup(db, table, group, rows, matches);
}

Recordset HeldCatalog::FindGroup(Database &db, const QString &table, const Scope &group,
                                 const HeldRows::Matches &matches)
{
    if (const Read *read = Covering(db, table, matches))
        return read->rows.Find(matches);
    return HoldGroup(db, table, group, db.OpenRecordset(TransferSql::Rows(table, group, {})), matches);
}

Recordset HeldCatalog::HoldGroup(const Database &db, const QString &table, const Scope &group, const Recordset &rows,
                                 const HeldRows::Matches &matches)
{
    // The group before is done with.
    reads_.removeIf([&](const std::shared_ptr<Read> &held) {
        return held->inOrder && held->db == &db && held->table == table;
    });
    auto read = std::make_shared<Read>(Read{&db, table, group, HeldRows(rows, EqualityOf(db)), {}, {}, true});
    reads_ << read;
    return read->rows.Find(matches);
}

bool HeldCatalog::NextInOrder(const Database &db, const QString &table, const Scope &group) const
{
    // False while no cursor is open for the parent, even though FindInOrder would then open one,
    // because opening it runs a statement.
    const Scope parent = group.mid(0, group.size() - 1);
    for (const std::shared_ptr<ReadInOrder> &open : inOrder_)
        if (open->db == &db && open->table == table && open->parent == parent)
            return InGroup(*open, group);
    return false;
}

void HeldCatalog::EndReadsInOrder(const Database &db)
{
    inOrder_.removeIf([&](const std::shared_ptr<ReadInOrder> &read) { return read->db == &db; });
}

void HeldCatalog::Written(const Database &db, const QString &table, const QStringList &columns,
                          const QList<QVariant> &values)
{
    for (const std::shared_ptr<Read> &read : reads_) {
        if (read->db != &db || read->table != table)
            continue;
        bool inScope = true;
        // Each scope column must be among those written and hold the scope's value; one that is
        // missing or null keeps the row out of this read.
        for (const auto &[column, value] : read->scope) {
            const qsizetype at = columns.indexOf(column);
            if (at < 0 || HeldRows::Equal(values.value(at), {column, value}, read->rows.Equality()) != true)
                inScope = false;
        }
        if (!read->amongColumn.isEmpty()) {
            // If the name column was not written, indexOf gives -1 and value(-1) an invalid
            // QVariant, so the row stays out.
            const QVariant value = values.value(columns.indexOf(read->amongColumn));
            if (!value.isValid() || !AmongNames(*read, value.toString()))
                inScope = false;
        }
        if (inScope)
            read->rows.Add(columns, values);
    }
}

void HeldCatalog::Removed(const Database &db, const QString &table, const HeldRows::Matches &matches)
{
    // No scope test is needed, as rows that do not match are left alone. Each read of the table
    // must have the matched columns, though, or Remove raises.
    for (const std::shared_ptr<Read> &read : reads_)
        if (read->db == &db && read->table == table)
            read->rows.Remove(matches);
}

void HeldCatalog::Forget(const Database &db)
{
    // What Compares was told is kept, so new reads of db compare as before.
    reads_.removeIf([&](const std::shared_ptr<Read> &read) { return read->db == &db; });
    EndReadsInOrder(db);
}

qsizetype HeldCatalog::RowsHeld() const
{
    // A row held by two reads counts twice, and rows still ahead of a cursor do not count.
    qsizetype rows = 0;
    for (const std::shared_ptr<Read> &read : reads_)
        rows += read->rows.Size();
    return rows;
}
