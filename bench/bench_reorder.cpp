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
// in a process of its own. "--sizes A,B,..." sets the fields of the file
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
