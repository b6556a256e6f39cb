#pragma once

#include "core/interchange/CatalogText.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

class QIODevice;

// Reads a catalog text file line by line. A line ends at CR LF, CR or LF;
// a quoted value that holds line breaks carries the line on over them, so
// a line may span several lines of the file, and keeps its breaks exactly.
// Lines are numbered from 1 by the file line they start on, empty lines
// counted.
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
    // The file's content; a file that cannot be opened or read, or that is
    // not a regular file, raises the path/file access error.
    static CatalogTextReader FromFile(const QString &path);

    // Where a line stands in the text the reader holds.
    struct Line {
        int lineNo = 0;
        qsizetype begin = 0;
        qsizetype size = 0;
    };

    // The next line, empty ones included; false at the end of the file.
    bool NextLine(Line &line);
    bool Next(int &lineNo, QString &text);
    // The text of a line this reader returned, valid while the reader lives.
    QStringView Text(const Line &line) const { return QStringView(text_).mid(line.begin, line.size); }
    // The next line that is not empty, cut into values; false at the end.
    bool NextRecord(CatalogText::Record &record);

    // The number of lines the file holds, a line that spans several file
    // lines counted once.
    int CountLines() const;
    // Goes back to the first line, so that the text is read again where it
    // stands rather than kept line by line.
    void Rewind()
    {
        pos_ = 0;
        physical_ = 0;
    }

private:
    bool NextPhysical(qsizetype &begin, qsizetype &end);
    // Where the first line end at or after from stands, limit if none
    // stands before it.
    qsizetype LineEndBefore(qsizetype from, qsizetype limit) const;
    // Passes the file lines that end before limit; end receives where the
    // last of them ends, its line end left out.
    void SkipLinesBefore(qsizetype limit, qsizetype &end);

    QString text_;
    qsizetype pos_ = 0;
    int physical_ = 0;
};
