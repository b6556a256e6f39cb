/*
 * Moves catalog rows to a new key: the old row is read, its replacement is built and checked, then
 * the INSERT and the DELETE run as separate steps. Open must succeed first, because it sets the
 * database, the change and the writer that the later calls dereference. A failed step comes back
 * as false, which the methods here pass up to their caller, and Finish commits at the end. The
 * statements are put in texts before they run, so that an error report can show them.
 */
#include "core/RekeyCascade.h"

#include "core/CatalogNames.h"
#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/KeyBatches.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/PasswordMask.h"
#include "core/modDatabase.h"

#include <QHash>
#include <exception>
#include <limits>

// The row writer of the outermost cascade on a database, shared by the
// cascades it runs: a rename moves many rows of few shapes, and each shape's
// INSERT is prepared once for all of them.
class RekeyCascade::SharedWriter {
public:
    explicit SharedWriter(Database &db) : db_(&db)
    {
        // A cascade started while another is open on the same database finds the outer one's
        // writer here and borrows it. own_ then stays empty, which is how the destructor knows to
        // leave the entry alone. The borrower must be gone before the owner is, as the writer goes
        // with its owner.
        const auto open = Open().constFind(db_);
        if (open != Open().cend()) {
            writer_ = *open;
            return;
        }
        own_ = std::make_unique<RowWriter>(db);
        writer_ = own_.get();
        Open().insert(db_, writer_);
    }
    ~SharedWriter()
    {
        if (own_)
            Open().remove(db_);
    }
    SharedWriter(const SharedWriter &) = delete;
    SharedWriter &operator=(const SharedWriter &) = delete;

    RowWriter &writer() { return *writer_; }

private:
    static QHash<Database *, RowWriter *> &Open()
    {
        static QHash<Database *, RowWriter *> writers;
        return writers;
    }

    Database *db_;
    std::unique_ptr<RowWriter> own_;
    RowWriter *writer_ = nullptr;
};

// The field's cascade, and only it, shows its statements a blank line apart.
RekeyCascade::RekeyCascade(const QString &procedure)
    : routine_(QStringLiteral("modUpdate.") + procedure), scope_(routine_)
{
    if (procedure == QLatin1String("UpdateField"))
        texts.separator = QStringLiteral("\r\n\r\n");
}

RekeyCascade::~RekeyCascade() = default;

QString RekeyCascade::Where(const QList<Condition> &conditions, bool trailingBlank)
{
    // An empty list gives an empty text, so a statement built with it would act on the whole
    // table.
    QString text;
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        text += (i == 0 ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + conditions[i].first +
                QStringLiteral(" = ") + modDatabase::SQLLiteral(conditions[i].second);
        if (i + 1 < conditions.size() || trailingBlank)
            text += QLatin1Char(' ');
    }
    return text;
}

bool RekeyCascade::KeyChanges(const QList<Condition> &parts)
{
    // One part that differs by more than letter case is enough: Orders to ORDERS beside an
    // unchanged part gives false, Orders to Sales gives true.
    for (const Condition &part : parts) {
        if (!CatalogNames::Same(part.first, part.second))
            return true;
    }
    return false;
}

QString RekeyCascade::Value(const Recordset &rs, const char *column)
{
    return rs.Fields(QLatin1String(column)).Text();
}

QString RekeyCascade::Secret(const Recordset &rs, const char *column)
{
    const QString password = Value(rs, column);
    RememberSecret(password);
    return password;
}

int RekeyCascade::Int32(const Recordset &rs, const char *column)
{
    const QString text = rs.Fields(QLatin1String(column)).Text();
    if (text.isEmpty())
        return 0;
    if (!modDatabase::IsNumber(text))
        ProgramError::Raise(ProgramError::TypeMismatch);
    const double value = text.toDouble();
    if (value < std::numeric_limits<int>::min() - 0.5 || value > std::numeric_limits<int>::max() + 0.5)
        ProgramError::Raise(ProgramError::Overflow);
    // Fractions are rounded, not cut off: 2.6 gives 3, where a bare cast would give 2.
    return static_cast<int>(qRound64(value));
}

// Step 2: the database of the data source.
bool RekeyCascade::Open(const QString &dsn, const std::function<void(Database &)> &beforeChange)
{
    Database *db = nullptr;
    const auto joined = [this] { return texts.Joined(); };
    // The change does not exist yet, so this step goes to StandardHandler directly; Step would
    // dereference an empty change_.
    const bool opened = StandardHandler::RunStep(routine_, joined, [&] {
        CConnection *connection = Connections().Item(dsn);
        if (!connection)
            ProgramError::Raise(ProgramError::ObjectNotSet);
        db = &connection->db();
    });
    if (!opened)
        return false;
    db_ = db;
    if (beforeChange)
        beforeChange(*db);
    change_.emplace(*db);
    writer_ = std::make_unique<SharedWriter>(*db);
    return true;
}

bool RekeyCascade::Step(const std::function<void()> &step)
{
    const auto joined = [this] { return texts.Joined(); };
    return change_->Run(routine_, joined, step);
}

bool RekeyCascade::Rekey(const QString &table, const QString &where, bool keyChanges,
                         const std::function<QStringList(const Recordset &)> &values, const QStringList &bareColumns)
{
    Recordset old;
    texts.query = QStringLiteral("SELECT * ") + QStringLiteral("FROM ") + table + QLatin1Char(' ') + where;
    // A query that finds no row still succeeds here; MakeRow then raises the error for it, before
    // anything is written or deleted.
    if (!Step([&] { old = db().OpenRecordset(texts.query); }))
        return false;
    return Move(table, where, keyChanges, old, values, bareColumns);
}

bool RekeyCascade::Move(const QString &table, const QString &where, bool keyChanges, const Recordset &old,
                        const std::function<QStringList(const Recordset &)> &values, const QStringList &bareColumns)
{
    texts.remove = QStringLiteral("DELETE FROM ") + table + QLatin1Char(' ') + where;
    // The new row is made before either statement runs, so a value that is no number for a number
    // column stops the move with the old row still in place.
    if (!MakeRow(table, old, values, bareColumns))
        return false;
    RowWriter &writer = Writer();
    const auto remove = [&] { modDatabase::ExecuteOnRow(db(), texts.remove); };
    const auto insert = [&] { writer.Insert(*row_); };
    // Inserting first means that a refused INSERT leaves the old row untouched. It needs a key
    // that the old row does not hold, or the two copies would clash.
    if (change_->InsertFirst(keyChanges))
        return Step(insert) && Step(remove);
    if (!Step(remove))
        return false;
    if (Step(insert))
        return true;
    // The row keeps its key, so its new copy could only be written after
    // the old one was gone; with no transaction to roll that back, the
    // old row is written again as it was read.
    if (!change_->Transactional())
        PutBack(table, old);
    return false;
}

std::optional<RowWriter::Row> RekeyCascade::NewRow(const QString &table, const QString &remove, const Recordset &old,
                                                   const std::function<QStringList(const Recordset &)> &values)
{
    texts.remove = remove;
    if (!MakeRow(table, old, values))
        return std::nullopt;
    return row_;
}

bool RekeyCascade::Write(const RowWriter::Row &row, const QString &remove)
{
    texts.remove = remove;
    // The INSERT text is made from row_ when a report asks for it, and a later NewRow may have
    // replaced row_ since this row was made, so it is set again here.
    row_ = row;
    texts.insert = [this] { return Writer().Statement(*row_); };
    RowWriter &writer = Writer();
    return Step([&] { writer.Insert(*row_); });
}

RowWriter &RekeyCascade::Writer() { return writer_->writer(); }

bool RekeyCascade::ForEach(const QString &query, const std::function<bool(const Recordset &)> &each)
{
    Recordset rows;
    texts.query = query;
    // The result is held in full before each runs, so each may delete or rewrite the rows it is
    // given without disturbing the walk.
    if (!Step([&] { rows = db().OpenRecordset(texts.query); }))
        return false;
    return EachRow(rows, each);
}

bool RekeyCascade::EachRow(Recordset &rows, const std::function<bool(const Recordset &)> &each)
{
    for (; !rows.EOF_(); rows.MoveNext()) {
        // The change is told of the failure here too, since each may return false without a step
        // of its own having failed.
        if (!each(rows))
            return Fail();
    }
    return true;
}

bool RekeyCascade::ForEachInBatches(const QString &select, const RenameBordersAhead::Rows &rows,
                                    const std::function<bool(const Recordset &)> &each)
{
    // Borders read ahead spare this cascade both the trial read and the reading of the keys below.
    if (const KeyBatches *ahead = RenameBordersAhead::Find(db(), rows))
        return EachBatch(select, rows.fromWhere, *ahead, each);
    // A row short of a batch: the data source, asked for one row past that
    // to tell whether there are more, then finds no more than a batch.
    std::optional<Recordset> whole;
    texts.query = select + rows.fromWhere;
    if (!Step([&] { whole = db().OpenRecordsetWithin(texts.query, KeyBatches::RowsPerBatch - 1); }))
        return false;
    // With 1000 rows to a batch the limit asked for is 999: 999 rows arrive in whole and are
    // walked here, while 1000 leave it empty and go on to the batches.
    if (whole)
        return EachRow(*whole, each);
    KeyBatches batches(rows.keys);
    // This text serves the error report alone; Read is given fromWhere and builds its own queries.
    texts.query = batches.KeysQuery(rows.fromWhere);
    if (!Step([&] { batches.Read(db(), rows.fromWhere); }))
        return false;
    return EachBatch(select, rows.fromWhere, batches, each);
}

bool RekeyCascade::EachBatch(const QString &select, const QString &fromWhere, const KeyBatches &batches,
                             const std::function<bool(const Recordset &)> &each)
{
    // With 2500 rows of distinct keys and 1000 to a batch, the borders are the 1000th and 2000th
    // keys, and three queries run: up to the first, between the two, and after the second. Each
    // query starts only once the batch before it is done.
    for (qsizetype batch = 0; batch < batches.Count(); ++batch) {
        if (!ForEach(select + fromWhere + batches.Range(batch, fromWhere), each))
            return false;
    }
    return true;
}

bool RekeyCascade::Execute(const QString &statement)
{
    texts.query = statement;
    return Step([&] { db().Execute(texts.query); });
}

bool RekeyCascade::Fail()
{
    // change_ is empty until Open has succeeded; a failure before that has no change to tell.
    if (change_)
        change_->Fail();
    return false;
}

bool RekeyCascade::Finish() { return change_->Commit(routine_); }

bool RekeyCascade::MakeRow(const QString &table, const Recordset &old,
                           const std::function<QStringList(const Recordset &)> &values,
                           const QStringList &bareColumns)
{
    RowWriter &writer = Writer();
    return Step([&] {
        // This comes before values(old), which reads the fields of the current row and needs one
        // to stand on.
        if (old.EOF_())
            ProgramError::Raise(ProgramError::NoCurrentRecord);
        row_ = writer.Checked(writer.Shape(table, CatalogSchema::Columns(table), old.Columns()), values(old));
        // The lambda outlives this call, so bareColumns is captured by value. row_ is read only
        // when the text is asked for, and so must keep the row being written until its step is
        // over.
        texts.insert = [this, bareColumns] { return Writer().Statement(*row_, bareColumns); };
    });
}

void RekeyCascade::PutBack(const QString &table, const Recordset &old)
{
    try {
        // The columns are taken from the row as read, not from CatalogSchema as in MakeRow, so
        // that a field outside the schema's list is restored as well. AsRead keeps a Null as Null,
        // which the plain texts given to Checked cannot express.
        QStringList columns;
        QList<QVariant> values;
        for (int i = 0; i < old.FieldCount(); ++i) {
            const Field field = old.Fields(i);
            columns << field.Name();
            values << field.Value();
        }
        RowWriter &writer = Writer();
        writer.Insert(writer.AsRead(writer.Shape(table, columns, old.Columns()), values));
    } catch (const std::exception &) {
    }
}
