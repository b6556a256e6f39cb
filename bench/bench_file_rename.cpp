// A file of many fields renamed in its record pane, as a person meets it:
// the file's pane in edit mode over the main window, the new name typed
// into its name box, OK pressed. What is timed is the click on OK: the
// file's row, the table that presents it and every field moved to the new
// name, the pane's own UPDATE, and the tree and the pane showing the file
// under it. Its floor is a plain program of ODBC calls (bench/floors/) that
// gives the file, its table and its fields the new name by one UPDATE
// each in one transaction; every round checks that the floor's catalog
// holds what the program's holds, row for row. The rounds rename the file
// back and forth.
//
// The figures are the CPU time of the program's thread and the wall time,
// off screen and then on a virtual X server of the benchmark's own, where
// every synchronous repaint is a round trip to the server; each size runs
// in a process of its own. "--sizes A,B,..." sets the fields of the file
// (3000,30000 by default), "--rounds N" the rounds per figure (3),
// "--x-server" takes only the figures on the X server.
//
// Last, the rename's peak memory at files of 100,000 and 1,000,000 fields
// ("--memory-sizes A,B,..."; "--memory-only" takes only these): each side
// renames the file once in a fresh process with its data source connected,
// through the driver set to hand a query's rows over as they are fetched
// (StepAPI = 1), so that what is held is the process's own. The figure is
// the peak resident memory the rename adds to what the process held, beside
// its floor's, which reads every field row of the file one at a time,
// keeping none, and then renames as above. The two catalogs must end alike.

#include "DirectCatalog.h"
#include "FileRenameFloor.h"
#include "PlainConnection.h"
#include "RenameChild.h"
#include "SameCatalogs.h"
#include "ScriptedResponder.h"
#include "TestFixture.h"
#include "TreeTestSupport.h"
#include "WindowBenchSizes.h"

#include "core/Connections.h"
#include "core/Settings.h"
#include "core/modUpdate.h"
#include "editors/files/frmFile.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <optional>

namespace {

constexpr char SizeFlag[] = "--size";
const QString Names[] = {QStringLiteral("WIDE"), QStringLiteral("BROAD")};

// The file WIDE with every value of its row given, and the table WIDE of
// the database BIG presenting it with a column of each field.
void BuildCatalog(const QString &path, int fields)
{
    DirectCatalog(path).ExecScript(
        QStringLiteral("BEGIN;"
                       "INSERT INTO KX_DB (DATABASE_NAME, DEFAULT_DIRECTORY) VALUES ('BIG', '/data/big');") +
        BenchSupport::WideFile(fields) +
        QStringLiteral("UPDATE KX_FILE SET OPEN_STRING = '/data/big/wide.dat', RECORD_SIZE = 65535, FILE_ORGANISATION = 'INDEXED', "
                       "RECORD_TYPE = 'FIXED', REMARKS = 'A file of many fields' WHERE FILE_NAME = 'WIDE';"
                       "INSERT INTO KX_TABLE VALUES ('BIG', 'WIDE', 'TABLE', 'WIDE', '/data/big/wide.dat', %1, '', "
                       "'', 'WIDE');")
            .arg(fields) +
        BenchSupport::Numbers(QStringLiteral("d"), fields) +
        QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                       "SQL_TYPE_NAME, LENGTH, PRECISION, DISPLAY_NAME) "
                       "SELECT 'BIG', 'WIDE', i, printf('COLUMN_%05d', i), printf('FIELD-%05d', i), 'CHAR', 10, 10, "
                       "printf('COLUMN_%05d', i) FROM d;"
                       "COMMIT;"));
}

QString FileKey(const QString &dsn, const QString &file)
{
    return NodeKey::Child(NodeKey::Build({{QStringLiteral("DSN"), dsn}, {QStringLiteral("FI"), dsn}}),
                          QStringLiteral("fi"), file);
}

// The figures of one size, in this process.
int RenameAtSize(int argc, char **argv, int size, int rounds)
{
    BenchSupport::WindowProcess process(argc, argv);

    const BenchSupport::SideCatalogs catalogs([size](const QString &path) { BuildCatalog(path, size); });
    const QString &dsn = catalogs.dsn;

    mdiMain main;
    if (!BenchSupport::ShownWithSource(main, dsn))
        return EXIT_FAILURE;
    PlainConnection plain("FLOOR");
    BenchSupport::CpuAndWall program, floor;
    bool ok = true;
    bool same = true;
    for (int round = 0; round < rounds && ok && same; ++round) {
        const QString from = Names[round % 2];
        const QString to = Names[(round + 1) % 2];
        // As a person comes to it: the file's node opened in the tree, Edit
        // on its pane, the name box's text replaced by typing.
        ok = TreeTestSupport::Open(main.tvwExplorer(), FileKey(dsn, from)) != nullptr;
        main.PaneEdit(QStringLiteral("frmFile"), {dsn, from});
        auto *pane = qobject_cast<frmFile *>(main.LoadedForm(QStringLiteral("frmFile")));
        QToolBar *toolbar = main.Toolbar(QStringLiteral("tbrFile"));
        QAction *okButton = toolbar ? toolbar->findChild<QAction *>(QStringLiteral("OK")) : nullptr;
        // The box the pane gave the focus; on an X server without a window
        // manager the window is never the active one, so the window's own
        // record of it is asked.
        QWidget *name = main.focusWidget();
        ok = ok && pane && okButton && name == pane->txtProperty(0);
        if (!ok)
            break;
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, to);
        QCoreApplication::processEvents();
        BenchSupport::Stopwatch stopwatch;
        stopwatch.Start();
        QTest::mouseClick(toolbar->widgetForAction(okButton), Qt::LeftButton);
        stopwatch.Stop(program);
        QCoreApplication::processEvents();
        ok = pane->RowKey() == to && int(pane->CurrentMode()) == int(RecordPane::Mode::View);

        stopwatch.Start();
        FileRenameFloor::Rename(plain, from.toStdString(), to.toStdString());
        stopwatch.Stop(floor);
        same = catalogs.Same();
    }
    return BenchSupport::EndOfSize(process, ok, same, [&] {
        BenchSupport::PrintCpuAndWall(QStringLiteral("rename of a file of %1 fields presented by a table, %2")
                                          .arg(size)
                                          .arg(BenchSupport::WhereShown()),
                                      program, floor);
    });
}

// The rename's memory: each side renames the file of a catalog copied from
// a template once, in a process of its own (RenameChild).
constexpr char MemoryChildFlag[] = "--rename-memory";
constexpr int MemorySizes[] = {100000, 1000000};

bool HasArgument(int argc, char **argv, const char *argument)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], argument) == 0)
            return true;
    return false;
}

int PrintRenameMemory(int argc, char **argv)
{
    BenchSupport::FindDefaults();
    TestFixture::Prepare();
    QCoreApplication app(argc, argv);
    QList<int> sizes(std::begin(MemorySizes), std::end(MemorySizes));
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--memory-sizes") == 0)
            sizes = BenchSupport::ReadSizes(argv[++i]);
    }
    std::printf("\nPeak resident memory a rename adds to what its process held, in MB, beside its floor's, which "
                "reads every field row of the file one at a time and keeps none; each side renames once in a fresh "
                "process, the driver set to hand rows over as they are fetched (StepAPI = 1), which it does outside "
                "a transaction only: inside one it builds a query's whole result first. Without transactions "
                "(CatalogChange/Transactions=0) every row read is the program's own.\n");
    const bool taken = RenameChild::EachSize(
        MemoryChildFlag, sizes, BuildCatalog,
        [](int size, bool transactions, const QList<double> &program, const QList<double> &floor) {
            const double programAdded = program.value(0), floorAdded = floor.value(0);
            std::printf("rename peak memory at %d fields, rows read as fetched, %s, in all %.1f MB and %.1f MB / "
                        "floor: %.1f MB %.1f MB %.2f\n",
                        size, transactions ? "in a transaction" : "without transactions", program.value(1),
                        floor.value(1), programAdded, floorAdded, floorAdded > 0 ? programAdded / floorAdded : 0.0);
        });
    return taken ? EXIT_SUCCESS : EXIT_FAILURE;
}

}

int main(int argc, char **argv)
{
    if (RenameChild::IsChild(argc, argv, MemoryChildFlag))
        return RenameChild::Run(
            argc, argv, [](const QString &dsn) { return modUpdate::UpdateFile(dsn, Names[0], Names[1]); },
            [](PlainConnection &plain) {
                return FileRenameFloor::RenameAfterReadingFields(plain, Names[0].toStdString(),
                                                                 Names[1].toStdString()) > 0;
            });
    if (!HasArgument(argc, argv, "--memory-only")) {
        const int timed = BenchSupport::RunSizesApart(
            argc, argv, SizeFlag, {3000, 30000},
            [](int rounds) {
                std::printf("Medians of %d rounds, the click on OK in the file's pane with the new name typed; CPU "
                            "time of the program's thread and wall time. The floor gives the file, its table and its "
                            "fields the new name by one UPDATE each in one transaction.\n",
                            rounds);
            },
            RenameAtSize);
        // A run of one size, or of the sizes on the X server, is a part of
        // the whole run, which takes the memory once.
        if (timed != EXIT_SUCCESS || HasArgument(argc, argv, SizeFlag) || HasArgument(argc, argv, "--x-server"))
            return timed;
    }
    return PrintRenameMemory(argc, argv);
}
