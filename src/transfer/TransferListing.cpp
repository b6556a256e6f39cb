#include "transfer/TransferListing.h"

#include "core/transfer/TransferSql.h"

#include <optional>
#include <utility>

TransferListing::TransferListing(QString table, HeldCatalog::Scope parent, QString condition, QString column)
    : table_(std::move(table)), parent_(std::move(parent)), condition_(std::move(condition)),
      column_(std::move(column)), batches_({column_}, RowsPerBatch)
{
}

namespace {

// The rows a cursor reads, every column but the first, which repeats the
// name before them, kept until more than a batch has been read.
class FirstBatch {
public:
    explicit FirstBatch(RowCursor &cursor) : cursor_(cursor) {}

    // Called once the cursor stands on a row.
    void Take()
    {
        if (++read_ > TransferListing::RowsPerBatch) {
            rows_.clear();
            return;
        }
        const int width = static_cast<int>(cursor_.Columns().size());
        Recordset::Row row;
        row.reserve(width - 1);
        for (int i = 1; i < width; ++i)
            row << cursor_.Value(i);
        rows_ << std::move(row);
    }
    // The rows, when they were all the cursor read.
    std::optional<Recordset> Whole() const
    {
        if (read_ > TransferListing::RowsPerBatch)
            return std::nullopt;
        return Recordset(cursor_.Columns().mid(1), rows_);
    }

private:
    RowCursor &cursor_;
    QList<Recordset::Row> rows_;
    qsizetype read_ = 0;
};

}

void TransferListing::Open(Database &db)
{
    next_ = 0;
    first_.reset();
    // The name first, for the batches' borders; then the whole row.
    RowCursor rows = db.OpenCursor(TransferSql::RowsBetween(table_, parent_, condition_, column_, std::nullopt,
                                                            std::nullopt, {column_, table_ + QStringLiteral(".*")}));
    FirstBatch first(rows);
    batches_.Take(rows, [&] { first.Take(); });
    if (batches_.Count() == 1)
        first_ = first.Whole();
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
    if (first_) {
        ++next_;
        return *std::exchange(first_, std::nullopt);
    }
    // Counted once read, so that a read tried again reads the same batch.
    Recordset rows =
        db.OpenRecordset(TransferSql::RowsBetween(table_, parent_, condition_, column_, After(next_), UpTo(next_)));
    ++next_;
    return rows;
}
