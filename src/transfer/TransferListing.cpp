#include "transfer/TransferListing.h"

#include "core/transfer/TransferSql.h"

#include <utility>

TransferListing::TransferListing(QString table, HeldCatalog::Scope parent, QString condition, QString column)
    : table_(std::move(table)), parent_(std::move(parent)), condition_(std::move(condition)),
      column_(std::move(column)), batches_({column_}, RowsPerBatch)
{
}

void TransferListing::Open(Database &db)
{
    next_ = 0;
    RowCursor names = db.OpenCursor(
        TransferSql::RowsBetween(table_, parent_, condition_, column_, std::nullopt, std::nullopt, {column_}));
    batches_.Take(names);
}

std::optional<QString> TransferListing::After(qsizetype batch) const
{
    const auto border = batches_.After(batch);
    return border ? std::optional<QString>(border->at(0).toString()) : std::nullopt;
}

std::optional<QString> TransferListing::UpTo(qsizetype batch) const
{
    const auto border = batches_.UpTo(batch);
    return border ? std::optional<QString>(border->at(0).toString()) : std::nullopt;
}

std::optional<QString> TransferListing::After() const { return After(next_ - 1); }

std::optional<QString> TransferListing::UpTo() const { return UpTo(next_ - 1); }

Recordset TransferListing::NextBatch(Database &db)
{
    if (AtEnd())
        return {};
    // Counted once read, so that a read tried again reads the same batch.
    Recordset rows =
        db.OpenRecordset(TransferSql::RowsBetween(table_, parent_, condition_, column_, After(next_), UpTo(next_)));
    ++next_;
    return rows;
}
