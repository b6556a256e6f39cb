// Prints the time and the peak memory of one table dropped onto a database
// of another data source and answered Copy, at target databases of growing
// size, beside its floor: a plain program of ODBC calls (bench/floors/)
// that checks the target by key, reads the table's row, columns and
// privileges by their key on the source and writes them by prepared
// INSERTs, in one transaction. Every round checks that the floor leaves the
// dropped table's rows as the program left them, value for value.
//
// Both catalogs hold the database BIG of n tables of m columns, each table on
// a file of its own with m fields, and five users' privileges on every
// table; the target's BIG lacks T00001, the table dropped. What is timed is
// the transfer the drop runs, as far as its end on the status line; the
// tree's refresh after it, which shows the target's Tables grid, is not.
// The time is the CPU time of the program's thread, where the driver runs,
// so that other work on a busy machine does not count; the memory is the
// peak above what the process held before the drop, in every round. Each
// size runs in a process of its own.
//
// Runs with no arguments from its build folder. "--sizes A,B,..." sets the
// numbers of tables per database (1000,10000 by default), "--columns N" the
// columns of each table (20), "--rounds N" the rounds per figure (5).

#include "DirectCatalog.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "TestFixture.h"
#include "BenchGui.h"
#include "PlainConnection.h"
#include "TableDropFloor.h"
#include "app/AllPanes.h"

#include "core/Connections.h"
#include "shell/window/mdiMain.h"
#include "transfer/TransferFamilies.h"
#include "transfer/TransferProtocol.h"
#include "transfer/frmMoveCopy.h"

#include <QApplication>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using BenchSupport::PrivilegedUsers;

constexpr char SizeFlag[] = "--size";
const QString Dropped = QStringLiteral("T00001");

// The files, users and the database BIG of n tables of m columns.
QString Catalog(int n, int m)
{
    return QStringLiteral("BEGIN;") + BenchSupport::BigFilesAndUsers(n, m) + BenchSupport::BigDatabase(n, m) +
           QStringLiteral("COMMIT;");
}

const QString RemoveDropped = QStringLiteral(
    "DELETE FROM KX_TBLPRV WHERE DATABASE_NAME = 'BIG' AND TABLE_NAME = 'T00001';"
    "DELETE FROM KX_COLUMN WHERE DATABASE_NAME = 'BIG' AND TABLE_NAME = 'T00001';"
    "DELETE FROM KX_TABLE WHERE DATABASE_NAME = 'BIG' AND TABLE_NAME = 'T00001';");

// The dropped table's rows on the target, every value with its storage
// class as the data source holds it.
QStringList DroppedRows(DirectCatalog &catalog)
{
    QStringList rows;
    for (const char *table : {"KX_TABLE", "KX_COLUMN", "KX_TBLPRV"}) {
        QStringList values;
        for (const QString &column :
             catalog.Rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(QLatin1String(table))))
            values << QStringLiteral("typeof(%1) || quote(%1)").arg(column);
        rows << catalog.Rows(QStringLiteral("SELECT %1 FROM %2 WHERE DATABASE_NAME = 'BIG' AND TABLE_NAME = 'T00001' "
                                            "ORDER BY 1")
                                 .arg(values.join(QStringLiteral(" || '|' || ")), QLatin1String(table)));
    }
    return rows;
}

// What the process holds above what it held when the peak was last reset.
// The memory an earlier round freed goes back to the system first, or the
// rounds after the first would find it at hand and show no peak.
struct Peak {
    double before = 0;
    void Reset()
    {
        malloc_trim(0);
        BenchSupport::ResetPeak();
        before = BenchSupport::ProcStatus("VmRSS:");
    }
    double Above() const { return BenchSupport::ProcStatus("VmHWM:") - before; }
};

// The figures of one size, in this process.
int DropAtSize(int argc, char **argv, int size, int columns, int rounds)
{
    TestFixture::Prepare();
    QApplication app(argc, argv);
    RegisterAllPanes();
    ScriptedPrompt prompt;
    ScriptedResponder responder;

    const QString from = QStringLiteral("FROM");
    const QString onto = QStringLiteral("ONTO");
    DirectCatalog source(TestFixture::AddDataSource(from, TestFixture::Catalog::Fresh));
    DirectCatalog target(TestFixture::AddDataSource(onto, TestFixture::Catalog::Fresh));
    source.ExecScript(Catalog(size, columns));
    target.ExecScript(Catalog(size, columns));
    std::printf("Dropped: the table T00001 of %d columns with %d privileges, onto a database of %d tables of %d "
                "columns; medians of %d rounds\n",
                columns, PrivilegedUsers, size - 1, columns, rounds);

    mdiMain main;
    BenchSupport::ShowMainWindow(main);
    // Both connected, as after a person has opened them in the tree.
    if (!Connections().Item(from) || !Connections().Item(onto))
        return EXIT_FAILURE;
    PlainConnection plainSource(from.toStdString());
    PlainConnection plainTarget(onto.toStdString());

    std::vector<double> program, floor, programPeak, floorPeak;
    bool same = true;
    Peak peak;
    for (int round = 0; round < rounds && same; ++round) {
        target.ExecScript(RemoveDropped);
        QCoreApplication::processEvents();
        peak.Reset();
        double start = BenchSupport::ThreadMilliseconds();
        prompt.Answer(frmMoveCopy::Copy);
        TransferProtocol protocol(&main);
        Database *targetDb = nullptr;
        const bool dropped =
            protocol.Item(TransferFamilies::Tables(), DragItem{{}, QStringLiteral("ta"), {from, "BIG", Dropped}, {}},
                          DragItem{{}, QStringLiteral("db"), {onto, "BIG"}, {}}, frmMoveCopy::AskFirst, nullptr,
                          targetDb);
        QCoreApplication::processEvents();
        program.push_back(BenchSupport::ThreadMilliseconds() - start);
        programPeak.push_back(peak.Above());
        const QStringList programRows = DroppedRows(target);

        target.ExecScript(RemoveDropped);
        peak.Reset();
        start = BenchSupport::ThreadMilliseconds();
        const TableDropFloor::Result result =
            TableDropFloor::CopyTable(plainSource, plainTarget, "BIG", Dropped.toStdString(), "BIG");
        floor.push_back(BenchSupport::ThreadMilliseconds() - start);
        floorPeak.push_back(peak.Above());
        same = dropped && result.warnings == 0 && result.written == 1 + columns + PrivilegedUsers &&
               BenchSupport::SameRows(programRows, DroppedRows(target));
    }
    if (!same) {
        std::printf("The floor did not write the program's rows.\n");
        return EXIT_FAILURE;
    }
    BenchSupport::PrintFigure(QStringLiteral("table drop at %1 tables / floor").arg(size), BenchSupport::Median(program),
                              BenchSupport::Median(floor));
    std::printf("table drop at %d tables, peak memory above before: %.1f MB, floor %.1f MB\n\n", size,
                BenchSupport::Median(programPeak), BenchSupport::Median(floorPeak));
    const bool clean = responder.Unexpected() == 0 && prompt.Unanswered() == 0 && prompt.Pending() == 0;
    if (!clean)
        std::printf("Unexpected: %d errors, %d unanswered questions, %d answers left\n", responder.Unexpected(),
                    prompt.Unanswered(), prompt.Pending());
    return clean ? EXIT_SUCCESS : EXIT_FAILURE;
}

}

int main(int argc, char **argv)
{
    BenchSupport::FindDefaults();
    int rounds = 5;
    int columns = 20;
    int size = 0;
    QList<int> sizes{1000, 10000};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--columns") == 0) {
            columns = std::clamp(std::atoi(argv[++i]), 1, 99);
        } else if (std::strcmp(argv[i], SizeFlag) == 0) {
            size = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--sizes") == 0) {
            sizes = BenchSupport::ReadSizes(argv[++i]);
        }
    }
    if (size > 0)
        return DropAtSize(argc, argv, size, columns, rounds);

    QCoreApplication app(argc, argv);
    return BenchSupport::RunSizesApart(sizes, SizeFlag,
                                       {QStringLiteral("--columns"), QString::number(columns), QStringLiteral("--rounds"),
                                        QString::number(rounds)})
               ? EXIT_SUCCESS
               : EXIT_FAILURE;
}
