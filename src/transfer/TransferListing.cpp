#include "transfer/TransferListing.h"

#include "core/transfer/TransferSql.h"

#include <utility>

TransferListing::TransferListing(QString table, HeldCatalog::Scope parent, QString condition, QString column)
    : table_(std::move(table)), parent_(std::move(parent)), condition_(std::move(condition)),
      column_(std::move(column))
{
}

void TransferListing::Open(Database &db)
{
    borders_.clear();
    next_ = 0;
    RowCursor names = db.OpenCursor(
        TransferSql::RowsBetween(table_, parent_, condition_, column_, std::nullopt, std::nullopt, {column_}));
    // A name closes a batch once the next one is read, so that the last
    // name closes none and no batch is left empty.
    std::optional<QString> last;
    int inBatch = 0;
    while (names.Next()) {
        const QVariant &name = names.Value(0);
        if (!name.isValid())
            continue;
        if (inBatch == RowsPerBatch) {
            borders_ << *last;
            inBatch = 0;
        }
        last = name.toString();
        ++inBatch;
    }
}

std::optional<QString> TransferListing::After(qsizetype batch) const
{
    return batch > 0 ? std::optional<QString>(borders_.at(batch - 1)) : std::nullopt;
}

std::optional<QString> TransferListing::UpTo(qsizetype batch) const
{
    return batch < borders_.size() ? std::optional<QString>(borders_.at(batch)) : std::nullopt;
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
