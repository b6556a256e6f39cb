#pragma once

#include "core/KeyBatches.h"
#include "core/RenameBordersAhead.h"
#include "core/RowWriter.h"
#include "core/dao/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class Database;
class RekeyCascade;

// The fields of a renamed file moved to its new name, each keeping its own
// name and offset, as UpdateField would move them one by one, without
// visiting their columns: a field that keeps its name leaves every column
// that presents it as it is.
//
// What it holds is bounded by a batch, whatever the file's size: the names
// are read first, through a cursor, and only the name that closes each
// batch is kept; then each batch's rows are read by the range of names
// between two of those, and moved before the next is read. No cursor stays
// open while rows are written: a data source may show a query the rows
// written after it began (SQLite does, to a cursor on the same connection),
// or take no second statement while one is open at all. In a file of more
// than a batch, a row that the data source's comparison sets in no range
// (a Null name) is neither read nor removed: it stays under the old file.
//
// Inside a transaction each batch's old rows go by one DELETE of its range
// and its new rows are written together, as few statements as the data
// source takes; without one, each field's new row is written and its old
// row removed on its own, so that a failure loses no field. There a refused
// DELETE leaves the field under both names, as every change of several
// statements without a transaction may leave what it did before the
// failure.
class FileFieldsMove {
public:
    FileFieldsMove(QString dsn, QString oldFile, QString newFile);

    // Moves every field of the old file, as steps of file, the file's own
    // cascade; false when the move failed and was answered.
    bool Run(RekeyCascade &file);

    // The fields read and moved together.
    static constexpr int FieldsPerBatch = KeyBatches::RowsPerBatch;

    // A field's row under its new file, name and offset, every other value
    // copied from the old row.
    static QStringList FieldValues(const Recordset &old, const QString &newFile, const QString &newField,
                                   int newOffset);
    // The condition that finds one field of a file.
    static QString FieldWhere(const QString &file, const QString &field);

    // The fields of a file, read a batch at a time by their names.
    static RenameBordersAhead::Rows Fields(const QString &file);
    // The query of the names of a file's fields, in the data source's order.
    static QString NamesQuery(const QString &file);
    // Reads those names forward on db into the batches of the file's fields.
    static KeyBatches ReadBatches(Database &db, const QString &file);

private:
    static QString FromFile(const QString &file);
    static KeyBatches Batches();
    // The batches of the old file's fields: those read ahead of the change
    // (RenameBordersAhead), or else read now.
    bool ReadBorders(RekeyCascade &file);
    // The condition that finds the fields of one batch: those of the old
    // file whose names lie between the borders before and after it.
    QString BatchWhere(qsizetype batch) const;
    bool MoveBatch(RekeyCascade &file, qsizetype batch);
    // Moves the field at fields' current row, or makes its new row to be
    // written with the others of its batch.
    bool MoveField(RekeyCascade &file, const Recordset &fields, const QString &query, const QString &remove);
    // Writes the new rows of a batch as few statements as the data source
    // takes; when it refuses one, nothing of them stays, and they are
    // written one by one, so that the field refused fails as its own move
    // would.
    bool WriteRows(RekeyCascade &file, const QString &query, const QString &remove);

    QString dsn_;
    QString oldFile_;
    QString newFile_;
    bool keyChanges_;
    // The batches of the old file's fields, by the ranges of their names.
    KeyBatches batches_;
    // The new rows of the batch, waiting to be written together.
    std::vector<RowWriter::Row> rows_;
};
