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

#include "DirectCatalog.h"
#include "FileRenameFloor.h"
#include "PlainConnection.h"
#include "TestFixture.h"
#include "TreeTestSupport.h"
#include "WindowBenchSizes.h"

#include "core/Connections.h"
#include "editors/files/frmFile.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>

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

}

int main(int argc, char **argv)
{
    return BenchSupport::RunSizesApart(
        argc, argv, SizeFlag, {3000, 30000},
        [](int rounds) {
            std::printf("Medians of %d rounds, the click on OK in the file's pane with the new name typed; CPU time "
                        "of the program's thread and wall time. The floor gives the file, its table and its fields "
                        "the new name by one UPDATE each in one transaction.\n",
                        rounds);
        },
        RenameAtSize);
}
