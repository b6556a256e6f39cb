#pragma once

#include "core/CatalogChange.h"
#include "core/RowWriter.h"
#include "core/interchange/CatalogImport.h"

#include <optional>

class RuntimeError;

// One run of CatalogImport::ImportLines, as one catalog change: the lines
// read a batch ahead, with the numbers the catalog gives their files and
// tables; each line's row made once; the rows queued while they share a
// shape and fit one statement, then written together; a failure asked
// about with its line's number and INSERT; and, without a transaction, the
// rows written taken out again when the import fails.
class CatalogImportRun {
public:
    CatalogImportRun(CatalogImport &import, const CatalogImport::LineSource &next,
                     const std::function<void(int)> &afterLine, const std::function<void(int)> &beforeAsking,
                     const std::function<bool()> &sourceWhole);

    // Imports every line the source gives; true when the change stands.
    bool Run();
    bool EndedUnseen() const { return change_.EndedUnseen(); }
    int MostLinesHeld() const { return mostLinesHeld_; }

private:
    // A line read, its position among the lines from 1, and its row once
    // made. The lines without a row that follow a queued one are only
    // counted, to be reported after it: a file of millions of empty lines
    // holds none of them.
    struct Line {
        int value = 0;
        int lineNo = 0;
        CatalogText::Record record;
        std::optional<RowWriter::Row> row;
        int rowlessAfter = 0;
    };

    // Reads the next batch of lines and the numbers their files and tables
    // hold; false past the last line or when the import failed.
    bool ReadAhead();
    // Makes the line's row, counting its number once, so that a Retry
    // writes the same row again; false when the import failed.
    bool MakeRow(Line &line, const CatalogText::Block &block);
    // Queues a line whose row is made, the queue written first when the
    // row does not join it; false when the import failed.
    bool Queue(Line &&line);
    // Writes the queued rows with as few statements as the data source
    // takes; when it refuses them, nothing of them stands and they are
    // written one by one, so that the line refused is the one asked about.
    bool WriteQueue();
    bool WriteOne(const Line &line);
    // What follows a line's row standing: its undo, and the progress of it
    // and of the lines without a row after it.
    void Stood(const Line &line);
    // Asks about a failure of the lines from first to last, which the
    // status line is brought to first; true when the user chose Retry.
    bool Ask(const Line &first, const Line &last, const QString &insert, const RuntimeError &failure);
    bool Retry(const Line &line, const RuntimeError &failure);
    void TakeOutWrittenRows();
    void NoteLinesHeld();

    CatalogImport &import_;
    const CatalogImport::LineSource &next_;
    const std::function<void(int)> &afterLine_;
    const std::function<void(int)> &beforeAsking_;
    const std::function<bool()> &sourceWhole_;
    CatalogChange change_;
    RowWriter writer_;
    // Without a transaction the rows written so far are taken out again
    // when a line fails, so that the catalog is left as it was.
    QStringList undo_;
    // The lines whose rows wait to be written together, all of one shape.
    QList<Line> queue_;
    int queueShape_ = -1;
    int queueRows_ = 0;
    // The lines read ahead, and the next of them to take.
    QList<Line> ahead_;
    qsizetype nextAhead_ = 0;
    // The lines taken so far.
    int taken_ = 0;
    int mostLinesHeld_ = 0;
};
