// Reading a catalog text file whose first quote is never closed, followed by
// ordinary lines: the whole rest of the file is then one line. The reader's
// time is set beside the least a plain library needs to show the same: the
// file read, decoded and its line ends found once.
//
// bench_catalog_reader [--lines 100000] [--rounds 5]: the figure is given for
// the number of lines asked and for twice as many, so that a time growing
// faster than the file shows at once.

#include "BenchSupport.h"

#include "core/interchange/CatalogTextReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

// The reader's lines, and how many file lines the last one spans.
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

int RawLines(const QString &path)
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
    std::printf("%-34s %12s %12s %8s\n", "stray quote, then ordinary lines", "reader ms", "bare ms", "ratio");
    for (const int lines : {options.size, 2 * options.size}) {
        const QString path = dir.filePath(QStringLiteral("stray-%1.txt").arg(lines));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(StrayQuoteFile(lines)) < 0)
            return EXIT_FAILURE;
        file.close();
        std::vector<double> reader;
        std::vector<double> bare;
        for (int round = 0; round < options.rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            int lastLineNo = 0;
            // The unclosed quote carries the first line to the end of the file.
            ok = ok && ReadLines(path, lastLineNo) == 1 && lastLineNo == 1;
            reader.push_back(BenchSupport::Milliseconds(timer));
            timer.restart();
            ok = ok && RawLines(path) == lines + 1;
            bare.push_back(BenchSupport::Milliseconds(timer));
        }
        const double readerMs = BenchSupport::Median(reader);
        const double bareMs = BenchSupport::Median(bare);
        std::printf("%-34s %12.1f %12.1f %8.1f\n", qPrintable(QStringLiteral("%1 lines").arg(lines)), readerMs, bareMs,
                    bareMs > 0 ? readerMs / bareMs : 0.0);
    }
    if (!ok)
        std::printf("The reader did not see the file as one line.\n");
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
