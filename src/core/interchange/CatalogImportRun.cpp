/*
 * Carries out one import as a single change. Lines are read ahead in batches, made into rows and
 * queued; rows of one shape that follow one another go out in one statement, and one at a time
 * when that statement fails. Work goes on in line order, so numbering, progress calls and
 * questions to the user follow the source. A failure that is not retried marks change_ as failed,
 * which stops the later steps; rows already written outside a transaction are then deleted again
 * before Commit is called.
 */
#include "core/interchange/CatalogImportRun.h"

#include "core/dao/RuntimeError.h"
#include "core/errors/StandardHandler.h"
#include "core/interchange/CatalogLineBatches.h"

#include <algorithm>

namespace {

const QString Routine = QStringLiteral("frmCSVValidate.ImportLine");

}

CatalogImportRun::CatalogImportRun(CatalogImport &import, const CatalogImport::LineSource &next,
                                   const std::function<void(int)> &afterLine,
                                   const std::function<void(int)> &beforeAsking,
                                   const std::function<bool()> &sourceWhole)
    : import_(import), next_(next), afterLine_(afterLine), beforeAsking_(beforeAsking), sourceWhole_(sourceWhole),
      change_(import.db_), writer_(import.db_)
{
}

bool CatalogImportRun::Run()
{
    // ReadAhead gives false both at the end of the source and on failure, so the state of change_
    // is what tells them apart afterwards.
    while (!change_.Failed() && (nextAhead_ < ahead_.size() || ReadAhead())) {
        ++taken_;
        Line line = std::move(ahead_[nextAhead_++]);
        if (const CatalogText::Block *block = line.record.FindBlock()) {
            if (!MakeRow(line, *block) || !Queue(std::move(line)))
                break;
        } else if (queue_.isEmpty()) {
            // With nothing queued, no earlier line is still waiting, so this one can be reported
            // at once.
            Stood(line);
        } else {
            // Reporting it now would overtake the queued lines. It is counted on the last of them
            // instead, and Stood reports it after that line.
            ++queue_.last().rowlessAfter;
        }
    }
    // The last statement is usually not full, so its rows are still in the queue when the lines
    // run out.
    if (!change_.Failed())
        WriteQueue();
    if (change_.Failed())
        TakeOutWrittenRows();
    return change_.Commit(Routine);
}

void CatalogImportRun::NoteLinesHeld()
{
    mostLinesHeld_ = std::max(mostLinesHeld_, static_cast<int>(ahead_.size() + queue_.size()));
}

// The numbers the catalog gives the files and tables the lines read ahead
// name, and no line before them did, are read before the first of them is
// written.
bool CatalogImportRun::ReadAhead()
{
    ahead_.clear();
    nextAhead_ = 0;
    CatalogImport::Line read;
    while (ahead_.size() < CatalogLineBatches::LinesPerBatch && next_(read)) {
        Line line;
        // A batch is read only when the one before is used up, so taken_ counts all lines before
        // it: with 200 taken, the third line of the batch gets 200 + 2 + 1 = 203.
        line.value = taken_ + static_cast<int>(ahead_.size()) + 1;
        line.lineNo = read.lineNo;
        if (!read.text.isEmpty())
            line.record = CatalogText::ParseAndComplete(read.lineNo, read.text, &import_.localTypes_);
        ahead_.append(std::move(line));
    }
    NoteLinesHeld();
    if (ahead_.isEmpty()) {
        // Lines that are not all the source had, as it was checked, are not
        // imported.
        if (sourceWhole_ && !sourceWhole_())
            change_.Fail();
        return false;
    }
    QList<CatalogText::Record> records;
    records.reserve(ahead_.size());
    for (const Line &line : std::as_const(ahead_))
        records << line.record;
    for (;;) {
        try {
            import_.ReadCountersOf(records);
            return true;
        } catch (const RuntimeError &error) {
            // The read concerns the whole batch; its first line stands for it in the question. It
            // has no row yet, so no INSERT is shown.
            if (!Retry(ahead_.first(), error))
                break;
        } catch (const std::exception &error) {
            if (!Retry(ahead_.first(), StandardHandler::AsRuntimeError(error)))
                break;
        }
    }
    change_.Fail();
    return false;
}

// The statements of the error report are written out only for a failure.
bool CatalogImportRun::MakeRow(Line &line, const CatalogText::Block &block)
{
    for (;;) {
        std::optional<RuntimeError> failure;
        try {
            const int shape = import_.Shape(writer_, block);
            const CatalogImport::RowValues values = import_.Values(line.record);
            line.row = writer_.Checked(shape, values.values);
            // The number is stored only after Checked has accepted the row. With the counter at 4,
            // a line that fails here was given 5 and gets 5 again when retried.
            values.Count();
            return true;
        } catch (const RuntimeError &error) {
            failure = error;
        } catch (const std::exception &error) {
            failure = StandardHandler::AsRuntimeError(error);
        }
        // The lines before it are written first, as they come first.
        if (!WriteQueue() || !Retry(line, *failure)) {
            // When the queue could not be written, the import has already failed and this line is
            // not asked about.
            change_.Fail();
            return false;
        }
    }
}

bool CatalogImportRun::Queue(Line &&line)
{
    // One statement holds rows of one shape, up to the writer's limit, so a row that does not fit
    // first sends off what is queued. MakeRow must have filled line.row before.
    if (line.row->shape != queueShape_ || queueRows_ == writer_.RowsPerStatement(line.row->shape)) {
        if (!WriteQueue())
            return false;
        queueShape_ = line.row->shape;
    }
    ++queueRows_;
    queue_.append(std::move(line));
    NoteLinesHeld();
    return true;
}

bool CatalogImportRun::WriteQueue()
{
    // These point into queue_, which must not change until the rows are written.
    QList<const RowWriter::Row *> rows;
    for (const Line &line : std::as_const(queue_)) {
        if (line.row)
            rows << &*line.row;
    }
    // A single row gains nothing from a joint statement and goes straight to WriteOne, where a
    // failure can be retried.
    bool whole = rows.size() > 1;
    if (whole) {
        try {
            writer_.InsertAll(rows);
        } catch (const RuntimeError &error) {
            // With the transaction still standing, the rows are written again one by one below, so
            // that the failure is pinned to the line that causes it.
            whole = false;
            // Nothing of the import stands any more: the lines of the
            // statement are named together, and no line is written.
            if (error.EndedTransaction() != RuntimeError::TransactionEnd::No) {
                const auto hasRow = [](const Line &line) { return line.row.has_value(); };
                const Line &first = *std::find_if(queue_.cbegin(), queue_.cend(), hasRow);
                const Line &last = *std::find_if(queue_.crbegin(), queue_.crend(), hasRow);
                // The answer is not used: the earlier rows are gone with the transaction, so a
                // retry could not complete the import.
                Ask(first, last, writer_.Statement(rows, import_.BareColumns(first.record)), error);
                change_.Fail();
            }
        } catch (const std::exception &) {
            whole = false;
        }
    }
    for (const Line &line : std::as_const(queue_)) {
        if (change_.Failed())
            break;
        if (line.row && !whole && !WriteOne(line)) {
            change_.Fail();
            break;
        }
        // Only a line whose row is written gets here. If the third of five fails, the first two
        // are reported and noted for removal, the other three are not.
        Stood(line);
    }
    queue_.clear();
    queueShape_ = -1;
    queueRows_ = 0;
    return !change_.Failed();
}

bool CatalogImportRun::WriteOne(const Line &line)
{
    for (;;) {
        std::optional<RuntimeError> failure;
        try {
            writer_.Insert(*line.row);
            return true;
        } catch (const RuntimeError &error) {
            failure = error;
        } catch (const std::exception &error) {
            failure = StandardHandler::AsRuntimeError(error);
        }
        if (!Retry(line, *failure))
            return false;
    }
}

void CatalogImportRun::Stood(const Line &line)
{
    // A transaction takes its rows back itself; without one, the DELETE by the row's key is kept
    // for TakeOutWrittenRows.
    if (line.row && !change_.Transactional())
        undo_ << CatalogImport::DeleteStatement(line.record);
    if (afterLine_) {
        // A line at position 5 with two rowless lines after it reports 5, 6 and 7.
        for (int value = line.value; value <= line.value + line.rowlessAfter; ++value)
            afterLine_(value);
    }
}

bool CatalogImportRun::Ask(const Line &first, const Line &last, const QString &insert, const RuntimeError &failure)
{
    if (beforeAsking_)
        beforeAsking_(last.value);
    // The line is named first: the checks passed it, so only its number
    // leads the user back to it in the file.
    const QString crlf = QStringLiteral("\r\n");
    // Retry passes the same object twice, so equal addresses mean a single line.
    const QString lines = &first == &last ? QStringLiteral("Line %1").arg(first.lineNo)
                                          : QStringLiteral("Lines %1 to %2").arg(first.lineNo).arg(last.lineNo);
    return StandardHandler::AskRetry(Routine, lines + crlf + insert + crlf, failure);
}

bool CatalogImportRun::Retry(const Line &line, const RuntimeError &failure)
{
    return Ask(line, line, line.row ? writer_.Statement(*line.row, import_.BareColumns(line.record)) : QString(),
               failure);
}

void CatalogImportRun::TakeOutWrittenRows()
{
    // The newest rows go first, and a DELETE that fails does not keep the others from running.
    for (auto statement = undo_.crbegin(); statement != undo_.crend(); ++statement) {
        try {
            import_.db_.Execute(*statement);
        } catch (const std::exception &) {
            // What cannot be taken out stays; the user has been told the
            // import failed.
        }
    }
}
