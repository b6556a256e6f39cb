/*
 * Run settles the borders first, then moves one batch after another and stops at the first
 * failure. Inside a transaction MoveField only collects new rows in rows_, MoveBatch deletes the
 * old ones by their range and WriteRows inserts the new; without one, MoveField moves each row by
 * itself. The remove text tells the two ways apart: empty means no transaction. The steps of the
 * batch run on the file's cascade, while each field gets one of its own named UpdateField.
 */
#include "core/FileFieldsMove.h"

#include "core/RekeyCascade.h"
#include "core/dao/Database.h"
#include "core/modDatabase.h"

#include <optional>
#include <utility>

namespace {

const QString KX_FIELD = QStringLiteral("KX_FIELD");

}

// The later initialisers read the members, as the parameters have been moved from by then.
// oldFile_ and newFile_ must therefore stay declared before keyChanges_.
FileFieldsMove::FileFieldsMove(QString dsn, QString oldFile, QString newFile)
    : dsn_(std::move(dsn)), oldFile_(std::move(oldFile)), newFile_(std::move(newFile)),
      keyChanges_(RekeyCascade::KeyChanges({{oldFile_, newFile_}})), batches_(Batches())
{
}

QStringList FileFieldsMove::FieldValues(const Recordset &old, const QString &newFile, const QString &newField,
                                        int newOffset)
{
    using RC = RekeyCascade;
    // The twelve values stand in the order of the KX_FIELD columns in CatalogSchema, so a column
    // added there needs its value at the same place here.
    return QStringList{newFile,
                       RC::Value(old, "FIELD_NUMBER"),
                       newField,
                       RC::Value(old, "LOCAL_TYPE_NAME"),
                       QString::number(newOffset),
                       RC::Value(old, "LENGTH"),
                       RC::Value(old, "PRECISION"),
                       RC::Value(old, "SCALE"),
                       RC::Value(old, "ENCRYPTED"),
                       RC::Value(old, "FORMAT"),
                       RC::Value(old, "DEFAULT_VALUE"),
                       RC::Value(old, "REMARKS")};
}

QString FileFieldsMove::FieldWhere(const QString &file, const QString &field)
{
    return RekeyCascade::Where({{QStringLiteral("FILE_NAME"), file}, {QStringLiteral("FIELD_NAME"), field}});
}

bool FileFieldsMove::Run(RekeyCascade &file)
{
    if (!ReadBorders(file))
        return false;
    for (qsizetype batch = 0; batch < batches_.Count(); ++batch) {
        if (!MoveBatch(file, batch))
            return false;
    }
    return true;
}

QString FileFieldsMove::FromFile(const QString &file)
{
    return QStringLiteral("FROM KX_FIELD ") + RekeyCascade::Where({{QStringLiteral("FILE_NAME"), file}});
}

// FIELD_NAME alone is key enough, because FromFile already holds FILE_NAME to one file.
KeyBatches FileFieldsMove::Batches() { return KeyBatches({QStringLiteral("FIELD_NAME")}); }

RenameBordersAhead::Rows FileFieldsMove::Fields(const QString &file)
{
    return {FromFile(file), {QStringLiteral("FIELD_NAME")}};
}

QString FileFieldsMove::NamesQuery(const QString &file) { return Batches().KeysQuery(FromFile(file)); }

KeyBatches FileFieldsMove::ReadBatches(Database &db, const QString &file)
{
    KeyBatches batches = Batches();
    batches.Read(db, FromFile(file));
    return batches;
}

bool FileFieldsMove::ReadBorders(RekeyCascade &file)
{
    if (const KeyBatches *ahead = RenameBordersAhead::Find(file.db(), Fields(oldFile_))) {
        // Copied, so the move does not depend on how long the object that read them lives.
        batches_ = *ahead;
        return true;
    }
    file.texts.query = NamesQuery(oldFile_);
    return file.Step([&] { batches_ = ReadBatches(file.db(), oldFile_); });
}

// With borders D and M, batch 0 takes names up to and including D, batch 1 those after D up to M,
// and batch 2 those after M. The range text starts with AND, so it needs the WHERE in front of it.
QString FileFieldsMove::BatchWhere(qsizetype batch) const
{
    const QString where = RekeyCascade::Where({{QStringLiteral("FILE_NAME"), oldFile_}});
    return where + batches_.Range(batch, where);
}

bool FileFieldsMove::MoveBatch(RekeyCascade &file, qsizetype batch)
{
    const QString where = BatchWhere(batch);
    const QString query = QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_FIELD ") + where;
    // Inside a transaction the batch's old rows go first, by one DELETE:
    // a new row may be one key with its old row where the data source's
    // "=" ignores case, and the old rows of the batches moved before it lie
    // outside its range, whatever the comparison.
    const QString remove = file.Transactional() ? QStringLiteral("DELETE FROM KX_FIELD ") + where : QString();
    // MoveField appends to rows_, so each batch must start with none.
    rows_.clear();
    if (!file.ForEach(query, [&](const Recordset &fields) { return MoveField(file, fields, query, remove); }))
        return false;
    // Without a transaction MoveField has already written and removed each row.
    if (remove.isEmpty())
        return true;
    // The rows have been read to the end by now, and their new versions wait in rows_. From the
    // DELETE until WriteRows is done they exist in memory only, and the transaction is what can
    // bring the old ones back.
    file.texts.remove = remove;
    if (!file.Step([&] { file.db().Execute(remove); }))
        return false;
    return WriteRows(file, query, remove);
}

bool FileFieldsMove::MoveField(RekeyCascade &file, const Recordset &fields, const QString &query,
                               const QString &remove)
{
    QString name;
    int offset = 0;
    if (!file.Read([&] {
            name = fields.Fields(QStringLiteral("FIELD_NAME")).Text();
            offset = RekeyCascade::Int32(fields, "OFFSET");
        }))
        return false;
    // The field's own move is reported as UpdateField reports it.
    RekeyCascade c(QStringLiteral("UpdateField"));
    if (!c.Open(dsn_))
        return false;
    c.texts.query = query;
    const auto values = [&](const Recordset &old) { return FieldValues(old, newFile_, name, offset); };
    if (remove.isEmpty()) {
        if (!c.Move(KX_FIELD, FieldWhere(oldFile_, name), keyChanges_, fields, values))
            return false;
    } else {
        // Builds the row without writing it; an empty result means that this failed.
        std::optional<RowWriter::Row> row = c.NewRow(KX_FIELD, remove, fields, values);
        if (!row)
            return false;
        rows_.push_back(std::move(*row));
    }
    return c.Finish();
}

bool FileFieldsMove::WriteRows(RekeyCascade &file, const QString &query, const QString &remove)
{
    // Holds addresses of elements of rows_, so rows_ must neither grow nor be cleared until the
    // loop below is done.
    QList<const RowWriter::Row *> rows;
    rows.reserve(static_cast<qsizetype>(rows_.size()));
    for (const RowWriter::Row &row : rows_)
        rows << &row;
    bool written = false;
    if (!file.Step([&] { written = file.Writer().InsertAllOrNone(rows); }))
        return false;
    // Runs only when the joint insert was refused, and then writes the rows from the first one on,
    // since none of them stayed.
    for (qsizetype i = 0; !written && i < rows.size(); ++i) {
        RekeyCascade c(QStringLiteral("UpdateField"));
        if (!c.Open(dsn_))
            return file.Fail();
        c.texts.query = query;
        if (!c.Write(*rows[i], remove) || !c.Finish())
            return file.Fail();
    }
    rows_.clear();
    return true;
}
