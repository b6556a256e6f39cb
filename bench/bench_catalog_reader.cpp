// Reading a catalog text file whose first quote is never closed, followed by
// ordinary lines: the whole rest of the file is then one line. The reader's
// time is set beside its floor, the least a plain program needs to find the
// same lines: a quote-aware line splitter (bench/floors/) that decodes the
// file once, finds the line ends and tracks the quotes, and finds what the
// reader finds. The old bare side, the file decoded
// and its line feeds counted without a look at the quotes, is printed
// beside it.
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
        std::vector<double> lineFeeds;
        for (int round = 0; round < options.rounds; ++round) {
            double start = BenchSupport::ThreadMilliseconds();
            int readerLastLineNo = 0;
            const int readerLines = ReadLines(path, readerLastLineNo);
            reader.push_back(BenchSupport::ThreadMilliseconds() - start);
            start = BenchSupport::ThreadMilliseconds();
            int floorLastLineNo = 0;
            const int floorLines = LineSplitFloor::SplitLines(path, floorLastLineNo);
            floor.push_back(BenchSupport::ThreadMilliseconds() - start);
            // The unclosed quote carries the first line to the end of the
            // file, for the reader as for its floor.
            ok = ok && readerLines == 1 && readerLastLineNo == 1 && floorLines == readerLines &&
                 floorLastLineNo == readerLastLineNo;
            start = BenchSupport::ThreadMilliseconds();
            ok = ok && CountLineFeeds(path) == lines + 1;
            lineFeeds.push_back(BenchSupport::ThreadMilliseconds() - start);
        }
        const double readerMs = BenchSupport::Median(reader);
        const QString measure = QStringLiteral("catalog reader, %1 lines").arg(lines);
        BenchSupport::PrintFigure(measure + QStringLiteral(" / floor"), readerMs, BenchSupport::Median(floor));
        BenchSupport::PrintFigure(measure + QStringLiteral(" / old bare side"), readerMs,
                                  BenchSupport::Median(lineFeeds));
    }
    std::printf("floor: the file decoded once, its line ends found and its quotes tracked in one pass; old bare "
                "side: the file decoded and its line feeds counted\n");
    if (!ok)
        std::printf("The reader or the floor did not see the file as one line.\n");
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
