// The file-to-table wizard making a table from a file of many fields, as a
// person meets it: the wizard shown over the main window with its file,
// database and properties chosen, Finish pressed. What is timed runs from
// Finish to the wizard's "Table Created": the table's row and one column
// per field, written while the status line and the progress bar follow the
// fields. Its floor is a plain program of ODBC calls (bench/floors/) that
// reads the file's fields and their type once and writes the same rows by
// prepared INSERTs in one transaction; every round checks that the floor's
// catalog holds what the program's holds, row for row.
//
// The figures are taken off screen, and then on a virtual X server, where
// every synchronous repaint is a round trip to the server ("--x-server"
// takes only the second). "--fields N" sets the file's fields (2000),
// "--rounds N" the rounds (5).

#include "BenchGui.h"
#include "DirectCatalog.h"
#include "FileToTableFloor.h"
#include "PlainConnection.h"
#include "ScriptedPrompt.h"
#include "TestFixture.h"
#include "VirtualDisplay.h"

#include "interchange/frmWizardFileToTable.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The database BIG and the file WIDE: the wizard's column of field i,
// FIELD-i, is FIELD_i, of its own length.
void BuildCatalog(const QString &path, int fields)
{
    DirectCatalog(path).ExecScript(
        QStringLiteral("BEGIN;"
                       "INSERT INTO KX_DB (DATABASE_NAME, DEFAULT_DIRECTORY) VALUES ('BIG', '/data/big');") +
        BenchSupport::WideFile(fields) + QStringLiteral("COMMIT;"));
}

// The table's name and display name are each round's own.
const FileToTableFloor::Table Made{"WIDE", "BIG", "", "", "/data/big/wide.dat", "Made from WIDE"};

}

int main(int argc, char **argv)
{
    const BenchSupport::Options options = BenchSupport::ReadOptions(argc, argv, "--fields", 2000);
    BenchSupport::FindDefaults();
    std::optional<BenchSupport::VirtualDisplay> display;
    if (BenchSupport::WantsVirtualDisplay(argc, argv) && !display.emplace().Start())
        return EXIT_FAILURE;
    BenchSupport::WindowProcess process(argc, argv);

    const QString dsn = QStringLiteral("BENCH");
    const QString programPath = TestFixture::AddDataSource(dsn, TestFixture::Catalog::Fresh);
    BuildCatalog(programPath, options.size);
    const QString floorPath = TestFixture::AddDataSource(QStringLiteral("FLOOR"), TestFixture::Catalog::Fresh);
    BuildCatalog(floorPath, options.size);

    mdiMain main;
    BenchSupport::ShowMainWindow(main);
    PlainConnection plain("FLOOR");
    BenchSupport::CpuAndWall program, floor;
    bool ok = true;
    bool same = true;
    for (int round = 0; round < options.rounds; ++round) {
        const QString table = QStringLiteral("T%1").arg(round);
        {
            frmWizardFileToTable wizard(&main);
            wizard.SetRouter(&main);
            wizard.Prepare(dsn, QStringLiteral("WIDE"), QStringLiteral("BIG"));
            wizard.txtProperty(0)->setText(table);
            wizard.txtProperty(1)->setText(table);
            wizard.txtProperty(2)->setText(QString::fromStdString(Made.fileSpecification));
            wizard.txtProperty(4)->setText(QString::fromStdString(Made.remarks));
            wizard.dialog()->show();
            QCoreApplication::processEvents();
            BenchSupport::Stopwatch stopwatch;
            process.prompt.Answer(Prompt::Ok, [&] { stopwatch.Stop(program); });
            stopwatch.Start();
            wizard.cmdFinish_Click();
            ok = process.prompt.Questions().size() == round + 1 &&
                 process.prompt.Questions().last().text == QLatin1String("Table Created") && ok;
        }
        FileToTableFloor::Table floorTable = Made;
        floorTable.name = table.toStdString();
        floorTable.displayName = floorTable.name;
        BenchSupport::Stopwatch stopwatch;
        stopwatch.Start();
        ok = FileToTableFloor::MakeTable(plain, floorTable) == options.size && ok;
        stopwatch.Stop(floor);
        same = BenchSupport::SameRows(DirectCatalog(programPath).RawDump(), DirectCatalog(floorPath).RawDump()) &&
               same;
    }
    ok = static_cast<int>(program.cpu.size()) == options.rounds && ok;
    if (ok) {
        const QString at = QStringLiteral("file-to-table wizard, %1 fields, %2")
                               .arg(options.size)
                               .arg(display ? QStringLiteral("on an X server") : QStringLiteral("off screen"));
        BenchSupport::PrintCpuAndWall(at, program, floor);
    }
    if (!same)
        std::printf("The floor's catalog is NOT the program's!\n");
    const bool clean = process.responder.Unexpected() == 0 && process.prompt.Unanswered() == 0;
    if (!ok || !clean) {
        BenchSupport::ReportFailedStep(process.prompt, process.responder);
        return EXIT_FAILURE;
    }
    if (!display) {
        std::printf("Medians of %d rounds, from Finish to \"Table Created\"; CPU time of the program's thread and "
                    "wall time. The floor reads the file's fields and their type once and writes the same rows by "
                    "prepared INSERTs in one transaction.\n",
                    options.rounds);
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (!BenchSupport::RunOnVirtualDisplay(arguments))
            return EXIT_FAILURE;
    }
    return same ? EXIT_SUCCESS : EXIT_FAILURE;
}
