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
//
// Off screen it then prints the peak memory the generation adds to what
// the process held, without its window, at files of 3,000 and 30,000
// fields ("--memory-sizes A,B,..."), through a data source whose driver
// hands the rows over as they are fetched (StepAPI = 1), beside the
// floor's, which holds the file's fields until it writes their columns.

#include "BenchGui.h"
#include "DirectCatalog.h"
#include "FileToTableFloor.h"
#include "PlainConnection.h"
#include "ScriptedPrompt.h"
#include "TestFixture.h"
#include "VirtualDisplay.h"

#include "core/Connections.h"
#include "core/interchange/FileToTable.h"
#include "interchange/frmWizardFileToTable.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The generation's peak memory at a file of the given fields beside the
// floor's, each making tables of its own in one catalog; false when a side
// failed or made other rows than the other.
bool PrintMemory(int fields, int rounds)
{
    const QString dsn = QStringLiteral("FETCHED%1").arg(fields);
    const QString path = TestFixture::AddDataSourceReadingRowByRow(dsn, TestFixture::Catalog::Fresh);
    BuildCatalog(path, fields);
    Database &db = Connections().Item(dsn)->db();
    PlainConnection plain(dsn.toStdString());
    std::vector<double> program, floor;
    for (int round = 0; round < rounds; ++round) {
        const QString table = QStringLiteral("M%1").arg(round);
        BenchSupport::Peak peak;
        peak.Reset();
        const FileToTable::Request request{QStringLiteral("WIDE"),
                                           QStringLiteral("BIG"),
                                           table,
                                           table,
                                           QString::fromStdString(Made.fileSpecification),
                                           QString::fromStdString(Made.remarks)};
        if (FileToTable::Generate(db, request, QStringLiteral("bench.Generate"), {}) != FileToTable::Outcome::Created)
            return false;
        program.push_back(peak.Above());
        FileToTableFloor::Table floorTable = Made;
        floorTable.name = (QStringLiteral("F%1").arg(round)).toStdString();
        floorTable.displayName = floorTable.name;
        peak.Reset();
        if (FileToTableFloor::MakeTable(plain, floorTable) != fields)
            return false;
        floor.push_back(peak.Above());
    }
    DirectCatalog catalog(path);
    const QString columns = QStringLiteral("SELECT COLUMN_NUMBER, FIELD_NAME, SQL_TYPE_NAME, LENGTH FROM KX_COLUMN "
                                           "WHERE TABLE_NAME = '%1' ORDER BY COLUMN_NUMBER");
    if (!BenchSupport::SameRows(catalog.Rows(columns.arg(QStringLiteral("M0"))),
                                catalog.Rows(columns.arg(QStringLiteral("F0")))))
        return false;
    const double programMb = BenchSupport::Median(program), floorMb = BenchSupport::Median(floor);
    std::printf("file-to-table peak memory at %d fields, rows read as fetched / floor: %.1f MB %.1f MB %.2f\n", fields,
                programMb, floorMb, floorMb > 0 ? programMb / floorMb : 0.0);
    return true;
}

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
        QList<int> memorySizes{3000, 30000};
        for (int i = 1; i + 1 < argc; ++i) {
            if (std::strcmp(argv[i], "--memory-sizes") == 0)
                memorySizes = BenchSupport::ReadSizes(argv[i + 1]);
        }
        for (const int fields : memorySizes) {
            if (!PrintMemory(fields, options.rounds)) {
                std::printf("The generation at %d fields failed or made other rows than its floor.\n", fields);
                return EXIT_FAILURE;
            }
        }
        if (!BenchSupport::RunOnVirtualDisplay(arguments))
            return EXIT_FAILURE;
    }
    return same ? EXIT_SUCCESS : EXIT_FAILURE;
}
