/*
 * Reads a result one row at a time: Next fetches a row and has the readers fill row_, and Value
 * hands out references into it, which the following Next overwrites. The statement is freed at the
 * end, at the row limit or on a failure, and from then on Next returns false.
 */
#include "core/dao/RowCursor.h"

#include "core/dao/Database.h"
#include "core/dao/OdbcCall.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"

RowCursor::RowCursor(Database &db, OdbcHandle statement, QString sql, QList<Recordset::Column> columns,
                     std::vector<ColumnReader> readers, qsizetype most)
    : db_(&db), statement_(std::move(statement)), sql_(std::move(sql)), columns_(std::move(columns)),
      readers_(std::move(readers)), row_(static_cast<qsizetype>(readers_.size())), left_(most)
{
}

bool RowCursor::Next()
{
    // Cleared first, so that after an end or a failure Value raises instead of giving the old row.
    onRow_ = false;
    // A negative left_ means no limit; with 2, the third call frees the statement without
    // fetching.
    if (left_ == 0)
        statement_.reset();
    if (!statement_)
        return false;
    try {
        const SQLRETURN fetched = SQLFetch(statement_.get());
        if (fetched == SQL_NO_DATA) {
            statement_.reset();
            return false;
        }
        OdbcCall::Check(fetched, SQL_HANDLE_STMT, statement_.get());
        for (size_t i = 0; i < readers_.size(); ++i)
            row_[static_cast<qsizetype>(i)] = readers_[i].Read(statement_.get());
    } catch (RuntimeError &error) {
        // Let go before the transaction is looked at: a data source may
        // refuse to touch a transaction while one of its statements reads.
        statement_.reset();
        error.SetStatement(sql_);
        db_->NoteFailure(error);
        throw;
    }
    if (left_ > 0)
        --left_;
    onRow_ = true;
    return true;
}

const QVariant &RowCursor::Value(int index) const
{
    if (index < 0 || index >= columns_.size())
        ProgramError::Raise(ProgramError::ItemNotFound);
    if (!onRow_)
        ProgramError::Raise(ProgramError::NoCurrentRecord);
    // Needs one reader per column: index is checked against columns_, but row_ is sized by
    // readers_.
    return row_[index];
}
