/*
 * Tries all waiting rows as one step of the change and falls back to a step per row only when that
 * attempt was undone, leaving the list empty either way.
 */
#include "core/transfer/WaitingRows.h"

#include "core/errors/CallStack.h"

bool WaitingRows::Write(RowWriter &writer, CatalogChange &change, const StatusLine &status)
{
    if (rows_.empty() || change.Failed()) {
        Drop();
        return !change.Failed();
    }
    // These point into rows_, which must not change until the insert is done.
    QList<const RowWriter::Row *> rows;
    rows.reserve(Size());
    for (const Copied &copied : rows_)
        rows << &copied.row;
    // stood without written means the rows were refused but the change is still whole, so they can
    // be tried singly.
    bool written = false;
    bool stood = false;
    {
        // A refusal that could not be undone is the failure of every row: it
        // is shown as the first one's.
        const Copied &first = rows_.front();
        const StackAsItWas stack(first.callStack);
        stood = change.Run(first.routine, QString(), [&] { written = writer.InsertAllOrNone(rows); });
    }
    if (stood && !written)
        return WriteOneByOne(writer, change, status);
    Drop();
    return stood;
}

bool WaitingRows::WriteOneByOne(RowWriter &writer, CatalogChange &change, const StatusLine &status)
{
    // Reading the status line blanks it, so the old text is put back after the loop.
    const QString statusNow = status ? status(QString()) : QString();
    for (const Copied &copied : rows_) {
        const StackAsItWas stack(copied.callStack);
        if (status)
            status(copied.status);
        QString shown;
        const bool written = change.Run(copied.routine, shown, [&] {
            try {
                writer.Insert(copied.row);
            } catch (...) {
                // Built only for a row that fails.
                shown = CatalogRowCopier::Insert(copied.table, copied.source, copied.replacements);
                throw;
            }
        });
        // If the second of three rows fails, the third is not tried.
        if (!written)
            break;
    }
    if (status)
        status(statusNow);
    Drop();
    return !change.Failed();
}
