// Reading a catalog text file whose first quote is never closed, followed by
// ordinary lines: the rest of the file is looked through for a quote that
// would close the value, and, none found, the first line stands alone and
// every line after it is a line. The reader's time is set beside its floor,
// the least a plain program needs to find the same lines: a quote-aware
// line splitter over the file's bytes (bench/floors/), checked in every
// round to find what the reader finds.
// Printed beside it: the old floor, the file decoded once and its line ends
// and quotes tracked in one pass, and the old bare side, the file decoded
// and its line feeds counted without a look at the quotes.
//
// bench_catalog_reader [--lines 100000] [--rounds 5]: the figure is given for
// the number of lines asked and for twice as many, so that a time growing
// faster than the file shows at once.

#include "BenchSupport.h"
#include "LineSplitFloor.h"

#include "core/interchange/CatalogTextReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QByteArray StrayQuoteFile(int lines)
{
    QByteArray bytes = "\"FILE\",\"NEVER CLOSED\r\n";
    bytes.reserve(bytes.size() + qsizetype(lines) * 32);
    // Bare values: a quote followed by a comma would close the stray one.
    for (int i = 0; i < lines; ++i)
        bytes += "FILE,F" + QByteArray::number(i) + ",INDEXED,FIXED,10\r\n";
    return bytes;
}

// The reader's lines, and the file line the last one starts on.
int ReadLines(const QString &path, int &lastLineNo)
{
    CatalogTextReader reader = CatalogTextReader::FromFile(path);
    CatalogTextReader::Line line;
    int count = 0;
    while (reader.NextLine(line)) {
        ++count;
        lastLineNo = line.lineNo;
    }
    return count;
}

// The old floor: the file decoded once, then one pass that finds the line
// ends outside quotes and numbers the lines by the file line they start on.
int SplitDecodedLines(const QString &path, int &lastLineNo)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromUtf8(file.readAll());
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    bool quoted = false;
    bool lineOpen = false;
    int fileLine = 1;
    int count = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        if (!lineOpen) {
            lineOpen = true;
            lastLineNo = fileLine;
        }
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n')
                ++i;
            ++fileLine;
            if (!quoted) {
                ++count;
                lineOpen = false;
            }
        }
    }
    return lineOpen ? count + 1 : count;
}

// The old bare side: the file decoded and its line feeds counted.
int CountLineFeeds(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromUtf8(file.readAll());
    return static_cast<int>(text.count(QLatin1Char('\n')));
}

}

int main(int argc, char **argv)
{
    BenchSupport::FindDefaults();
    QCoreApplication app(argc, argv);
    const BenchSupport::Options options = BenchSupport::ReadOptions(argc, argv, "--lines", 100000);
    QTemporaryDir dir;
    bool ok = true;
    std::printf("A stray quote, then ordinary lines; medians of %d rounds, CPU time\n", options.rounds);
    for (const int lines : {options.size, 2 * options.size}) {
        const QString path = dir.filePath(QStringLiteral("stray-%1.txt").arg(lines));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(StrayQuoteFile(lines)) < 0)
            return EXIT_FAILURE;
        file.close();
        std::vector<double> reader;
        std::vector<double> floor;
        std::vector<double> oldFloor;
        std::vector<double> lineFeeds;
        for (int round = 0; round < options.rounds; ++round) {
            double start = BenchSupport::ThreadMilliseconds();
            int readerLastLineNo = 0;
            const int readerLines = ReadLines(path, readerLastLineNo);
            reader.push_back(BenchSupport::ThreadMilliseconds() - start);
            start = BenchSupport::ThreadMilliseconds();
            int floorLastLineNo = 0;
            const int floorLines =
                LineSplitFloor::SplitLines(QFile::encodeName(path).toStdString(), floorLastLineNo);
            floor.push_back(BenchSupport::ThreadMilliseconds() - start);
            start = BenchSupport::ThreadMilliseconds();
            int oldLastLineNo = 0;
            ok = ok && SplitDecodedLines(path, oldLastLineNo) == 1 && oldLastLineNo == 1;
            oldFloor.push_back(BenchSupport::ThreadMilliseconds() - start);
            // The unclosed quote takes no line after it; the old floor
            // carried the first line to the end of the file.
            ok = ok && readerLines == lines + 1 && readerLastLineNo == lines + 1 && floorLines == readerLines &&
                 floorLastLineNo == readerLastLineNo;
            start = BenchSupport::ThreadMilliseconds();
            ok = ok && CountLineFeeds(path) == lines + 1;
            lineFeeds.push_back(BenchSupport::ThreadMilliseconds() - start);
        }
        const double readerMs = BenchSupport::Median(reader);
        const QString measure = QStringLiteral("catalog reader, %1 lines").arg(lines);
        BenchSupport::PrintFigure(measure + QStringLiteral(" / floor"), readerMs, BenchSupport::Median(floor));
        BenchSupport::PrintFigure(measure + QStringLiteral(" / old floor"), readerMs, BenchSupport::Median(oldFloor));
        BenchSupport::PrintFigure(measure + QStringLiteral(" / old bare side"), readerMs,
                                  BenchSupport::Median(lineFeeds));
    }
    std::printf("floor: the file's bytes read once, a line's end looked for, and a line whose quoted value is open "
                "at its end read on from quote to quote to where the value closes or the line stands alone; old "
                "floor: the file decoded once, its line ends found and its quotes tracked in one pass, the rest of "
                "the file one line; old bare side: the file decoded and its line feeds counted\n");
    if (!ok)
        std::printf("The reader or the floor did not leave the first line alone, or the old floor did not see the "
                    "file as one line.\n");
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
