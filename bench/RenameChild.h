#pragma once

#include "BenchSupport.h"
#include "PlainConnection.h"
#include "SameCatalogs.h"
#include "ScriptedResponder.h"
#include "TestFixture.h"

#include "core/Connections.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

// One side of a rename benchmark's memory figures, run in a process of its
// own so that its peak is its own: the side renames once in a catalog copied
// from a template, its data source connected, through the driver set to
// hand a query's rows over as they are fetched (StepAPI = 1) or, where
// asked, left at its default, which builds a query's whole result as it
// runs; it prints the peak resident memory the rename added to what the
// process held, that peak in all, in MB, and the rename's CPU time in ms;
// the catalog as it left it is copied out. The parent asks for each side by
// Figures.
namespace RenameChild {

// How the stand-in's driver hands a query's rows over.
enum class Rows {
    Fetched, // as they are fetched (StepAPI = 1), outside a transaction
    Built    // built whole as the query runs, its default
};

// Whether this process was started as a side: flag, the side, the
// catalog, where to copy it after, "1" or "0" for the setting
// CatalogChange/Transactions, and "fetched" or "built" for the driver's.
inline bool IsChild(int argc, char **argv, const char *flag)
{
    return argc == 7 && std::strcmp(argv[1], flag) == 0;
}

// The driver's setting a side was started with.
inline Rows RowsOf(char **argv) { return std::strcmp(argv[6], "built") == 0 ? Rows::Built : Rows::Fetched; }

// A child's end: its catalog kept as out for the parent to compare, once
// every connection to it has closed, and its figures printed.
inline int Report(const QString &path, const QString &out, double added, double all, double cpu)
{
    QFile::remove(out);
    if (!QFile::copy(path, out))
        return EXIT_FAILURE;
    std::printf("%.1f %.1f %.1f\n", added, all, cpu);
    return EXIT_SUCCESS;
}

// Runs the side named in argv: "program" renames by program on the
// connected data source, any other by floor on a plain connection.
inline int Run(int argc, char **argv, const std::function<bool(const QString &dsn)> &program,
               const std::function<bool(PlainConnection &plain)> &floor)
{
    const QString side = QString::fromLocal8Bit(argv[2]);
    const QString catalog = QString::fromLocal8Bit(argv[3]);
    const QString out = QString::fromLocal8Bit(argv[4]);
    const bool transactions = std::strcmp(argv[5], "0") != 0;
    BenchSupport::FindDefaults();
    TestFixture::Prepare();
    QCoreApplication app(argc, argv);
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), transactions ? 1 : 0);
    ScriptedResponder responder;
    const QString dsn = QStringLiteral("RENAMED");
    const QString path = RowsOf(argv) == Rows::Built
                             ? TestFixture::AddDataSource(dsn, TestFixture::Catalog::Empty)
                             : TestFixture::AddDataSourceReadingRowByRow(dsn, TestFixture::Catalog::Empty);
    QFile::remove(path);
    if (!QFile::copy(catalog, path))
        return EXIT_FAILURE;
    std::optional<PlainConnection> plain;
    std::function<bool()> rename;
    if (side == QLatin1String("program")) {
        if (!Connections().Item(dsn))
            return EXIT_FAILURE;
        rename = [&] { return program(dsn); };
    } else {
        plain.emplace(dsn.toStdString());
        rename = [&] { return floor(*plain); };
    }
    BenchSupport::Peak peak;
    peak.Reset();
    const double started = BenchSupport::ThreadMilliseconds();
    const bool renamed = rename();
    const double cpu = BenchSupport::ThreadMilliseconds() - started;
    const double added = peak.Above();
    const double all = BenchSupport::ProcStatus("VmHWM:");
    if (!renamed || !responder.Errors().isEmpty())
        return EXIT_FAILURE;
    Connections().Clear();
    plain.reset();
    return Report(path, out, added, all, cpu);
}

// The figures of one side, from a process of its own; nullopt when it
// failed.
inline std::optional<QList<double>> Figures(const char *flag, const char *side, const QString &catalog,
                                            const QString &out, bool transactions, Rows rows = Rows::Fetched)
{
    return BenchSupport::FiguresInChild({QLatin1String(flag), QLatin1String(side), catalog, out,
                                         transactions ? QStringLiteral("1") : QStringLiteral("0"),
                                         rows == Rows::Built ? QStringLiteral("built") : QStringLiteral("fetched")},
                                        3);
}

// Takes both sides' figures at each size, in a transaction and then
// without one, or in the modes given, through the driver set as rows says:
// build makes the catalog of a size at a path, and print is given the
// size, whether in a transaction, and the program's and the floor's
// figures. False, said, when a side failed or the two catalogs did not end
// alike.
inline bool EachSize(const char *flag, const QList<int> &sizes, const std::function<void(const QString &, int)> &build,
                     const std::function<void(int, bool, const QList<double> &, const QList<double> &)> &print,
                     const QList<bool> &transactionModes = {true, false}, Rows rows = Rows::Fetched)
{
    QTemporaryDir dir;
    for (const bool transactions : transactionModes) {
        for (const int size : sizes) {
            const QString catalog =
                TestFixture::AddDataSource(QStringLiteral("SIZED%1").arg(size), TestFixture::Catalog::Fresh);
            build(catalog, size);
            const QString programOut = dir.filePath(QStringLiteral("program.db"));
            const QString floorOut = dir.filePath(QStringLiteral("floor.db"));
            const std::optional<QList<double>> program =
                Figures(flag, "program", catalog, programOut, transactions, rows);
            const std::optional<QList<double>> floor = Figures(flag, "floor", catalog, floorOut, transactions, rows);
            QFile::remove(catalog);
            if (!program || !floor) {
                std::printf("The rename's figures at size %d could not be taken.\n", size);
                return false;
            }
            if (!BenchSupport::SameCatalogs(programOut, floorOut))
                return false;
            print(size, transactions, *program, *floor);
            std::fflush(stdout);
            QFile::remove(programOut);
            QFile::remove(floorOut);
        }
    }
    return true;
}

}
