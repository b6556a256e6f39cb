#pragma once

#include "core/KeyBatches.h"
#include "core/dao/Database.h"
#include "core/dao/Recordset.h"
#include "core/transfer/HeldCatalog.h"

#include <QList>
#include <QString>
#include <optional>

// The rows of a collection a transfer goes through, read a batch at a time,
// so that what it holds of them never grows with the collection: first the
// rows, forward, keeping only the name that closes each batch, and the rows
// of the first batch; then each later batch's rows, every column, by the
// range of names between two of those, in the order of the key, which is
// the order the data source lists them in by their parent. A collection of
// no more rows than a batch (most databases' tables) is thus listed once.
// No cursor stays open while the transfer works: a driver may end a query's
// reading when the connection runs another statement.
//
// In a collection of more rows than a batch, a row whose name the data
// source's comparison sets in no range is read with the first batch if its
// name is Null, and not at all otherwise.
class TransferListing {
public:
    // How many rows a batch holds.
    static constexpr int RowsPerBatch = 500;

    // The rows of table under parent's names (the names of their key before
    // their own), meeting condition too where one is given; column holds
    // their own names.
    TransferListing(QString table, HeldCatalog::Scope parent, QString condition, QString column);

    // Reads where the batches end; raises what the data source raises.
    void Open(Database &db);
    // The next batch's rows; raises as Open does. Nothing past the last.
    Recordset NextBatch(Database &db);
    bool AtEnd() const { return next_ >= batches_.Count(); }
    // Where the batch read last lies: after one name (none: from the
    // first) and up to another (none: to the last).
    std::optional<QString> After() const;
    std::optional<QString> UpTo() const;

    const HeldCatalog::Scope &Parent() const { return parent_; }
    const QString &Column() const { return column_; }

private:
    // Where a batch lies, by its place among the batches.
    std::optional<QString> After(qsizetype batch) const;
    std::optional<QString> UpTo(qsizetype batch) const;

    QString table_;
    HeldCatalog::Scope parent_;
    QString condition_;
    QString column_;
    // The names that close each batch but the last, as read.
    KeyBatches batches_;
    qsizetype next_ = 0;
    // The first batch's rows, as the listing read them, while the first
    // batch is the whole collection and has not been handed out.
    std::optional<Recordset> first_;
};
