// Reorder Fields on a file of many fields, as a person meets it: the field
// reorder dialog shown over the main window, the second field clicked and
// moved up one place, OK clicked. What is timed runs from the click on OK to
// the message "Field re-ordering complete": every field numbered again
// while the status line follows them. Its floor is a plain program of ODBC
// calls (bench/floors/) that reads the file's field names in the order of
// their numbers, moves the same field up and numbers them all by one
// prepared UPDATE in one transaction; every round checks that the floor's
// catalog holds what the program's holds, row for row.
//
// The figures are the CPU time of the program's thread and the wall time,
// off screen and then on a virtual X server of the benchmark's own, where
// every synchronous repaint is a round trip to the server; each size runs
// in a process of its own.
//
// Before them, what the dialog holds for each name: the dialog opened on
// the file, shown and cancelled, through a data source whose driver hands
// the rows over as they are fetched (StepAPI = 1), so that the memory is
// the program's own; the peak resident memory it adds to what the process
// held, and the CPU time, beside a floor of a plain QDialog whose plain
// QListWidget is given the same names, read a row at a time by plain ODBC
// calls. "--sizes A,B,..." sets the fields of the file
// (3000,30000 by default), "--rounds N" the rounds per figure (3),
// "--x-server" takes only the figures on the X server.

#include "DirectCatalog.h"
#include "PaintCounter.h"
#include "PlainConnection.h"
#include "ReorderFloor.h"
#include "ScriptedPrompt.h"
#include "TestFixture.h"
#include "WindowBenchSizes.h"

#include "core/Connections.h"

#include "editors/files/frmFieldReorder.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr char SizeFlag[] = "--size";
const QString File = QStringLiteral("WIDE");

void BuildCatalog(const QString &path, int fields)
{
    DirectCatalog(path).ExecScript(QStringLiteral("BEGIN;") + BenchSupport::WideFile(fields) +
                                   QStringLiteral("COMMIT;"));
}

void Click(QWidget *widget, const QPoint &at = QPoint())
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
}

// The peak memory and the CPU time of one side's openings.
struct Opened {
    std::vector<double> mb;
    BenchSupport::CpuAndWall times;
};

// The field reorder dialog opened on the file, shown and cancelled, as a
// person opens it to look and thinks better of it; false when it did not
// list every field.
bool OpenAndCancel(mdiMain &main, const QString &dsn, int size, Opened &opened)
{
    BenchSupport::Peak peak;
    peak.Reset();
    BenchSupport::Stopwatch stopwatch;
    stopwatch.Start();
    bool listed = false;
    {
        frmFieldReorder reorder(&main);
        reorder.SetRouter(&main);
        listed = reorder.Prepare(dsn, File) && reorder.lstField()->count() == size;
        QDialog *window = reorder.dialog();
        window->show();
        QCoreApplication::processEvents();
        Click(window->findChild<QPushButton *>(QStringLiteral("cmdCancel")));
        QCoreApplication::processEvents();
    }
    stopwatch.Stop(opened.times);
    opened.mb.push_back(peak.Above());
    return listed;
}

// The floor's dialog: a plain QDialog and QListWidget given the same names.
bool OpenPlainList(QWidget *parent, PlainConnection &plain, int size, Opened &opened)
{
    BenchSupport::Peak peak;
    peak.Reset();
    BenchSupport::Stopwatch stopwatch;
    stopwatch.Start();
    int listed = 0;
    {
        QDialog window(parent);
        auto *list = new QListWidget(&window);
        listed = ReorderFloor::ListFieldNames(plain, File.toStdString(), *list);
        window.show();
        QCoreApplication::processEvents();
        window.reject();
        QCoreApplication::processEvents();
    }
    stopwatch.Stop(opened.times);
    opened.mb.push_back(peak.Above());
    return listed == size;
}

// The memory and time of opening the dialog, beside the floor's, at one
// size; false when either side did not list every field.
bool PrintOpening(mdiMain &main, int size, int rounds)
{
    const QString dsn = QStringLiteral("FETCHED");
    BuildCatalog(TestFixture::AddDataSourceReadingRowByRow(dsn, TestFixture::Catalog::Fresh), size);
    PlainConnection plain(dsn.toStdString());
    Opened program, floor;
    // One opening of each first, so that neither pays alone for what the
    // first dialog of a process loads.
    Opened warm;
    if (!OpenAndCancel(main, dsn, size, warm) || !OpenPlainList(&main, plain, size, warm))
        return false;
    for (int round = 0; round < rounds; ++round) {
        if (!OpenAndCancel(main, dsn, size, program) || !OpenPlainList(&main, plain, size, floor))
            return false;
    }
    const double programMb = BenchSupport::Median(program.mb), floorMb = BenchSupport::Median(floor.mb);
    std::printf("reorder fields opened and cancelled at %d fields, rows read as fetched, peak memory added / floor: "
                "%.1f MB %.1f MB %.2f\n",
                size, programMb, floorMb, floorMb > 0 ? programMb / floorMb : 0.0);
    std::printf("  (%.0f and %.0f bytes a name)\n", programMb * 1048576.0 / size, floorMb * 1048576.0 / size);
    BenchSupport::PrintCpuAndWall(QStringLiteral("reorder fields opened and cancelled at %1 fields, %2")
                                      .arg(size)
                                      .arg(BenchSupport::WhereShown()),
                                  program.times, floor.times);
    return true;
}

// The figures of one size, in this process.
int ReorderAtSize(int argc, char **argv, int size, int rounds)
{
    BenchSupport::WindowProcess process(argc, argv);

    const BenchSupport::SideCatalogs catalogs([size](const QString &path) { BuildCatalog(path, size); });
    const QString &dsn = catalogs.dsn;

    mdiMain main;
    if (!BenchSupport::ShownWithSource(main, dsn))
        return EXIT_FAILURE;
    PlainConnection plain("FLOOR");
    BenchSupport::CpuAndWall program, floor;
    std::vector<int> paints;
    bool ok = true;
    bool same = true;
    for (int round = 0; round < rounds && ok && same; ++round) {
        {
            frmFieldReorder reorder(&main);
            reorder.SetRouter(&main);
            ok = reorder.Prepare(dsn, File) && reorder.lstField()->count() == size;
            if (!ok)
                break;
            QDialog *window = reorder.dialog();
            window->show();
            QCoreApplication::processEvents();
            QListWidget *list = reorder.lstField();
            Click(list->viewport(), list->visualItemRect(list->item(1)).center());
            Click(window->findChild<QPushButton *>(QStringLiteral("cmdUp")));
            QCoreApplication::processEvents();
            BenchSupport::Stopwatch stopwatch;
            const PaintCounter statusPaints(main.statusBar());
            process.prompt.Answer(Prompt::Ok, [&] { stopwatch.Stop(program); });
            QPushButton *cmdOK = window->findChild<QPushButton *>(QStringLiteral("cmdOK"));
            stopwatch.Start();
            Click(cmdOK);
            paints.push_back(statusPaints.paints);
            QCoreApplication::processEvents();
        }
        ok = process.prompt.Questions().size() == round + 1 &&
             process.prompt.Questions().last().text == QLatin1String("Field re-ordering complete") &&
             static_cast<int>(program.cpu.size()) == round + 1;
        BenchSupport::Stopwatch stopwatch;
        stopwatch.Start();
        ok = ReorderFloor::MoveFieldUp(plain, File.toStdString(), 1) == size && ok;
        stopwatch.Stop(floor);
        same = catalogs.Same();
    }
    ok = ok && same && PrintOpening(main, size, rounds);
    return BenchSupport::EndOfSize(process, ok, same, [&] {
        BenchSupport::PrintCpuAndWall(
            QStringLiteral("reorder fields, one moved one place of %1, %2").arg(size).arg(BenchSupport::WhereShown()),
            program, floor);
        std::printf("  (the status bar painted %d times in the longest round)\n",
                    *std::max_element(paints.begin(), paints.end()));
    });
}

}

int main(int argc, char **argv)
{
    return BenchSupport::RunSizesApart(
        argc, argv, SizeFlag, {3000, 30000},
        [](int rounds) {
            std::printf("Medians of %d rounds, from the click on OK to \"Field re-ordering complete\"; CPU time of "
                        "the program's thread and wall time. The floor reads the file's field names in order and "
                        "numbers them by one prepared UPDATE in one transaction.\n",
                        rounds);
        },
        ReorderAtSize);
}
