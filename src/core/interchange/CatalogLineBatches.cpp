/*
 * Hands out parsed lines one by one from a batch filled from the reader, whose records go to the
 * target together before the first is returned.
 */
#include "core/interchange/CatalogLineBatches.h"

#include "core/interchange/CatalogTargetKeys.h"
#include "core/interchange/CatalogTextReader.h"

CatalogLineBatches::CatalogLineBatches(CatalogTextReader &reader, CatalogTargetKeys &target, int linesPerBatch)
    : reader_(reader), target_(target), linesPerBatch_(linesPerBatch)
{
}

const CatalogLineBatches::Line *CatalogLineBatches::Next()
{
    // Both flags must be set, so a call after a failure resumes the half-filled batch instead of
    // dropping it.
    if (next_ == batch_.size() && linesRead_ && keysRead_) {
        batch_.clear();
        next_ = 0;
        linesRead_ = false;
        keysRead_ = false;
    }
    if (!linesRead_) {
        CatalogTextReader::Line read;
        while (batch_.size() < linesPerBatch_ && reader_.NextLine(read)) {
            const QStringView text = reader_.Text(read);
            batch_.append({CatalogText::ParseLine(read.lineNo, text), text.toString()});
        }
        linesRead_ = true;
    }
    // Past the end keysRead_ stays false, so further calls return nullptr without reading again.
    if (batch_.isEmpty())
        return nullptr;
    if (!keysRead_) {
        QList<CatalogText::Record> records;
        records.reserve(batch_.size());
        for (const Line &line : std::as_const(batch_))
            records << line.record;
        target_.ReadFor(records);
        keysRead_ = true;
    }
    return next_ < batch_.size() ? &batch_[next_++] : nullptr;
}
