#pragma once

#include "core/interchange/CatalogFileStamp.h"
#include "core/interchange/CatalogText.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>

class QIODevice;

// Reads a catalog text file line by line. A line ends at CR LF, CR or LF;
// a quoted value that holds line breaks carries the line on over them, so
// a line may span several lines of the file, and keeps its breaks exactly.
// A line is carried on only where the lines joined read whole by the
// export's quoting (CatalogText::ReadQuotes): any other line ends at its
// own line end, so that each line of a file written by the format's own
// rule, which escapes nothing, stays a line.
// Lines are numbered from 1 by the file line they start on, empty lines
// counted; inside a quoted value a lone CR is a character of the value, and
// only CR LF and LF end a file line.
//
// A file is read as its lines are asked for, a block at a time: what the
// reader holds is the block or two around the line, never the file, which
// may be far larger than the memory a check should take.
class CatalogTextReader {
public:
    // Reads the whole text as UTF-8. A byte that is not part of well-formed
    // UTF-8 (a file written in a single-byte code page) is carried as the
    // data layer carries it, so that the catalog receives the file's own
    // bytes and the good text around it stays as it is.
    explicit CatalogTextReader(const QByteArray &bytes);
    // The device's remaining content; a device not open for reading raises
    // the path/file access error.
    static CatalogTextReader FromDevice(QIODevice &device);

    // How a reading of a file uses its stamp: the first reading makes it,
    // a second one compares the file with it.
    enum class Stamping { Make, Compare };
    // The file, read as its lines are asked for; with stamp, stamped or
    // compared with it as it is read. A file that cannot be opened or read,
    // or that is not a regular file, raises the path/file access error.
    static CatalogTextReader FromFile(const QString &path, CatalogFileStamp *stamp = nullptr,
                                      Stamping stamping = Stamping::Make);

    CatalogTextReader(CatalogTextReader &&) noexcept;
    CatalogTextReader &operator=(CatalogTextReader &&) noexcept;
    ~CatalogTextReader();

    // Where a line stands in the text the reader holds.
    struct Line {
        int lineNo = 0;
        qsizetype begin = 0;
        qsizetype size = 0;
    };

    // The next line, empty ones included; false at the end of the file, and
    // at the first byte that is not the stamped file's (Changed). A file
    // that cannot be read raises the path/file access error.
    bool NextLine(Line &line);
    bool Next(int &lineNo, QString &text);
    // The text of the line this reader returned last, valid until the next
    // line is asked for (for a reader of bytes given whole, while it lives).
    QStringView Text(const Line &line) const { return QStringView(text_).mid(line.begin, line.size); }
    // The next line that is not empty, cut into values; false at the end.
    bool NextRecord(CatalogText::Record &record);

    // The number of lines the file holds, a line that spans several file
    // lines counted once: a file is read through once more for it.
    int CountLines() const;
    // Goes back to the first line, so that the text is read again where it
    // stands rather than kept line by line; a file is no longer stamped.
    void Rewind();

    // Why the file compared with its stamp is not the stamped file, as far
    // as it has been read; None while it is.
    CatalogFileStamp::Change Changed() const { return changed_; }

private:
    struct File;
    CatalogTextReader();

    enum class Found { Line, More, End };
    Found TryLine(Line &line);
    bool NextPhysical(qsizetype &begin, qsizetype &end, bool &more);
    // Where the first line end at or after from stands, limit if none
    // stands before it.
    qsizetype LineEndBefore(qsizetype from, qsizetype limit) const;
    // Passes the file lines that end before limit; end receives where the
    // last of them ends, its line end left out.
    void SkipLinesBefore(qsizetype limit, qsizetype &end);
    // Whether the line end at at is a CR with no LF behind it.
    bool LoneCarriageReturn(qsizetype at) const;
    // Reads at least bytes more of the file, unless it ends first; the text
    // before keep is let go. False when nothing more can be read.
    bool ReadMore(qsizetype keep, qsizetype bytes);
    void Decode(QByteArrayView bytes, bool last);

    QString text_;
    qsizetype pos_ = 0;
    int physical_ = 0;
    // Set once the whole text stands in text_.
    bool atEnd_ = true;
    std::unique_ptr<File> file_;
    CatalogFileStamp::Change changed_ = CatalogFileStamp::Change::None;
};
