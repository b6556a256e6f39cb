#pragma once

#include "core/interchange/CatalogText.h"

#include <QList>
#include <QString>

class CatalogTargetKeys;
class CatalogTextReader;

// The lines of a catalog text file as the checks take them: a batch at a
// time, the target's keys that the batch's checks need read before its
// first line is given, so that what is held of the file and of the target
// grows with a batch, never with either.
class CatalogLineBatches {
public:
    // The lines of a batch, for the checks and for the import alike, which
    // reads as many ahead of the one it writes.
    static constexpr int LinesPerBatch = 1000;

    // A line as read, with its values as cut.
    struct Line {
        CatalogText::Record record;
        QString text;
    };

    CatalogLineBatches(CatalogTextReader &reader, CatalogTargetKeys &target, int linesPerBatch = LinesPerBatch);

    // The next line, empty ones included; nullptr past the last. A failure
    // to read the file or the target passes to the caller; the same call
    // then goes on where the failure stopped it.
    const Line *Next();

private:
    CatalogTextReader &reader_;
    CatalogTargetKeys &target_;
    int linesPerBatch_;
    QList<Line> batch_;
    qsizetype next_ = 0;
    // Whether the batch's lines are all read, and its keys.
    bool linesRead_ = false;
    bool keysRead_ = false;
};
