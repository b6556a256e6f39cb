#pragma once

#include "BenchGui.h"
#include "DirectCatalog.h"
#include "TestFixture.h"
#include "VirtualDisplay.h"

#include "core/Connections.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>

// What the window benchmarks share whose sizes each run in a process of
// their own, off screen and then on a virtual X server of their own.
namespace BenchSupport {

// The catalogs of one size: the program's data source and the floor's,
// each made fresh and then built alike.
struct SideCatalogs {
    explicit SideCatalogs(const std::function<void(const QString &path)> &build)
        : program(TestFixture::AddDataSource(dsn, TestFixture::Catalog::Fresh)),
          floor(TestFixture::AddDataSource(QStringLiteral("FLOOR"), TestFixture::Catalog::Fresh))
    {
        build(program);
        build(floor);
    }
    // Whether the floor left its catalog as the program left its own.
    bool Same() const { return SameRows(DirectCatalog(program).RawDump(), DirectCatalog(floor).RawDump()); }

    const QString dsn = QStringLiteral("BENCH");
    const QString program;
    const QString floor;
};

// The main window shown with the program's data source open; false, once
// said, when the data source did not open.
inline bool ShownWithSource(mdiMain &main, const QString &dsn)
{
    ShowMainWindow(main);
    if (Connections().Item(dsn))
        return true;
    std::printf("The data source did not open.\n");
    return false;
}

// Where this process takes its figures, as they are printed.
inline QString WhereShown()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") ? QStringLiteral("on an X server")
                                                                    : QStringLiteral("off screen");
}

// How the run of one size ends: its figures printed when every round went
// through and the floor's catalog held what the program's held, and what
// failed said otherwise.
inline int EndOfSize(const WindowProcess &process, bool ok, bool same, const std::function<void()> &figures)
{
    if (!same)
        std::printf("The floor's catalog is NOT the program's!\n");
    if (ok && same)
        figures();
    const bool clean = EndedClean(process.responder, process.prompt);
    if (!ok || !clean) {
        ReportFailedStep(process.prompt, process.responder);
        return EXIT_FAILURE;
    }
    return same ? EXIT_SUCCESS : EXIT_FAILURE;
}

// The figures of one size, taken in this process.
using AtSize = std::function<int(int argc, char **argv, int size, int rounds)>;

// The whole run: "--size N" takes one size's figures in this process;
// otherwise each size of "--sizes A,B,..." (sizes by default) runs in a
// process of its own, off screen and then on a virtual X server, which
// "--x-server" alone runs. about says once, off screen, what the figures
// are; "--rounds N" sets the rounds per figure (3).
inline int RunSizesApart(int argc, char **argv, const char *sizeFlag, const QList<int> &sizes,
                         const std::function<void(int rounds)> &about, const AtSize &atSize)
{
    FindDefaults();
    const SizesApart options = ReadSizesApart(argc, argv, sizeFlag, 3, sizes);
    if (options.size > 0)
        return atSize(argc, argv, options.size, options.rounds);

    // The runs of the sizes take the server of this run from its
    // environment.
    const bool onX = WantsVirtualDisplay(argc, argv);
    VirtualDisplay display;
    if (onX && !display.Start())
        return EXIT_FAILURE;
    QCoreApplication app(argc, argv);
    if (!onX)
        about(options.rounds);
    const QStringList arguments{QStringLiteral("--rounds"), QString::number(options.rounds)};
    if (!RunSizesApart(options.sizes, sizeFlag, arguments))
        return EXIT_FAILURE;
    if (onX)
        return EXIT_SUCCESS;
    return RunOnVirtualDisplay(arguments + options.SizesArguments()) ? EXIT_SUCCESS : EXIT_FAILURE;
}

}
