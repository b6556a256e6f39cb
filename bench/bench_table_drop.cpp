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
// Then a whole database dropped onto another data source and answered Copy,
// at targets of growing size, beside its floor, a plain program that checks
// the target by key (the database's name free, each table's file defined,
// that file's fields, each privilege's user known), reads the database's
// rows on the source with one query per catalog table and writes them by
// prepared INSERTs, in one transaction. The source holds the database BIG
// of d tables of m columns, each table on a file of its own; the target
// holds no BIG, but the files of BIG's tables and as many more, each of m
// fields, so that what a drop would read of its KX_FILE and KX_FIELD grows
// with the target. Times and peaks are measured as above; the rows of BIG
// the floor leaves on the target must be the program's, value for value.
//
// Runs with no arguments from its build folder. "--sizes A,B,..." sets the
// numbers of tables per database (1000,10000 by default), "--columns N" the
// columns of each table (20), "--rounds N" the rounds per figure (5).
// "--database-sizes A,B,..." sets the numbers of files on the target of the
// database drop (10000,50000), "--database-tables N" the tables of the
// database dropped (1000); "--database-sizes 0" leaves the database drop
// out, "--sizes 0" the table drop.

#include "DirectCatalog.h"
#include "TestFixture.h"
#include "BenchGui.h"
#include "PlainConnection.h"
#include "TableDropFloor.h"

#include "core/Connections.h"
#include "shell/window/mdiMain.h"
#include "transfer/TransferFamilies.h"
#include "transfer/TransferProtocol.h"
#include "transfer/frmMoveCopy.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using BenchSupport::PrivilegedUsers;

constexpr char SizeFlag[] = "--size";
constexpr char DatabaseSizeFlag[] = "--database-size";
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

const QString RemoveBig = QStringLiteral(
    "DELETE FROM KX_TBLPRV WHERE DATABASE_NAME = 'BIG'; DELETE FROM KX_COLUMN WHERE DATABASE_NAME = 'BIG';"
    "DELETE FROM KX_TABLE WHERE DATABASE_NAME = 'BIG'; DELETE FROM KX_DB WHERE DATABASE_NAME = 'BIG';");

// The rows of BIG on the target, as DroppedRows gives the dropped table's.
QStringList RowsOfBig(DirectCatalog &catalog)
{
    QStringList rows;
    for (const char *table : {"KX_DB", "KX_TABLE", "KX_COLUMN", "KX_TBLPRV"}) {
        QStringList values;
        for (const QString &column :
             catalog.Rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(QLatin1String(table))))
            values << QStringLiteral("typeof(%1) || quote(%1)").arg(column);
        rows << catalog.Rows(QStringLiteral("SELECT %1 FROM %2 WHERE DATABASE_NAME = 'BIG' ORDER BY 1")
                                 .arg(values.join(QStringLiteral(" || '|' || ")), QLatin1String(table)));
    }
    return rows;
}

// The figures of one size, in this process.
int DropAtSize(int argc, char **argv, int size, int columns, int rounds)
{
    BenchSupport::WindowProcess process(argc, argv);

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
    BenchSupport::Peak peak;
    for (int round = 0; round < rounds && same; ++round) {
        target.ExecScript(RemoveDropped);
        QCoreApplication::processEvents();
        peak.Reset();
        double start = BenchSupport::ThreadMilliseconds();
        process.prompt.Answer(frmMoveCopy::Copy);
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
    const bool clean = BenchSupport::EndedClean(process.responder, process.prompt);
    return clean ? EXIT_SUCCESS : EXIT_FAILURE;
}

// The sizes of "--sizes A,B,...", or none for "0".
QList<int> SizesOrNone(const char *list)
{
    return std::strcmp(list, "0") == 0 ? QList<int>{} : BenchSupport::ReadSizes(list);
}

// The figures of the database drop onto a target of files files, in this
// process.
int DatabaseDropAtSize(int argc, char **argv, int files, int tables, int columns, int rounds)
{
    BenchSupport::WindowProcess process(argc, argv);

    const QString from = QStringLiteral("FROM");
    const QString onto = QStringLiteral("ONTO");
    DirectCatalog source(TestFixture::AddDataSource(from, TestFixture::Catalog::Fresh));
    DirectCatalog target(TestFixture::AddDataSource(onto, TestFixture::Catalog::Fresh));
    source.ExecScript(Catalog(tables, columns));
    target.ExecScript(QStringLiteral("BEGIN;") + BenchSupport::BigFilesAndUsers(std::max(files, tables), columns) +
                      QStringLiteral("COMMIT;"));
    const int targetRows = target.Value(QStringLiteral("SELECT (SELECT COUNT(*) FROM KX_FILE) + "
                                                       "(SELECT COUNT(*) FROM KX_FIELD)"))
                               .toInt();
    std::printf("Dropped: the database BIG of %d tables of %d columns with %d privileges each, onto a data source "
                "of %d files and fields; medians of %d rounds\n",
                tables, columns, PrivilegedUsers, targetRows, rounds);

    mdiMain main;
    BenchSupport::ShowMainWindow(main);
    if (!Connections().Item(from) || !Connections().Item(onto))
        return EXIT_FAILURE;
    PlainConnection plainSource(from.toStdString());
    PlainConnection plainTarget(onto.toStdString());

    const int written = 1 + tables * (1 + columns + PrivilegedUsers);
    std::vector<double> program, floor, programPeak, floorPeak;
    bool same = true;
    BenchSupport::Peak peak;
    for (int round = 0; round < rounds && same; ++round) {
        target.ExecScript(RemoveBig);
        QCoreApplication::processEvents();
        peak.Reset();
        double start = BenchSupport::ThreadMilliseconds();
        process.prompt.Answer(frmMoveCopy::Copy);
        TransferProtocol protocol(&main);
        Database *targetDb = nullptr;
        const bool dropped =
            protocol.Item(TransferFamilies::Databases(), DragItem{{}, QStringLiteral("db"), {from, "BIG"}, {}},
                          DragItem{{}, QStringLiteral("DSN"), {onto}, {}}, frmMoveCopy::AskFirst, nullptr, targetDb);
        QCoreApplication::processEvents();
        program.push_back(BenchSupport::ThreadMilliseconds() - start);
        programPeak.push_back(peak.Above());
        const QStringList programRows = RowsOfBig(target);

        target.ExecScript(RemoveBig);
        peak.Reset();
        start = BenchSupport::ThreadMilliseconds();
        const TableDropFloor::Result result = TableDropFloor::CopyDatabase(plainSource, plainTarget, "BIG");
        floor.push_back(BenchSupport::ThreadMilliseconds() - start);
        floorPeak.push_back(peak.Above());
        same = dropped && result.warnings == 0 && result.written == written &&
               BenchSupport::SameRows(programRows, RowsOfBig(target));
    }
    if (!same) {
        std::printf("The floor did not write the program's rows.\n");
        return EXIT_FAILURE;
    }
    BenchSupport::PrintFigure(QStringLiteral("database drop onto %1 files and fields / floor").arg(targetRows),
                              BenchSupport::Median(program), BenchSupport::Median(floor));
    std::printf("database drop onto %d files and fields, peak memory above before: %.1f MB, floor %.1f MB\n\n",
                targetRows, BenchSupport::Median(programPeak), BenchSupport::Median(floorPeak));
    const bool clean = BenchSupport::EndedClean(process.responder, process.prompt);
    return clean ? EXIT_SUCCESS : EXIT_FAILURE;
}

}

int main(int argc, char **argv)
{
    BenchSupport::FindDefaults();
    int rounds = 5;
    int columns = 20;
    int size = 0;
    int databaseSize = 0;
    int databaseTables = 1000;
    QList<int> sizes{1000, 10000};
    QList<int> databaseSizes{10000, 50000};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--columns") == 0) {
            columns = std::clamp(std::atoi(argv[++i]), 1, 99);
        } else if (std::strcmp(argv[i], SizeFlag) == 0) {
            size = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--sizes") == 0) {
            sizes = SizesOrNone(argv[++i]);
        } else if (std::strcmp(argv[i], DatabaseSizeFlag) == 0) {
            databaseSize = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--database-sizes") == 0) {
            databaseSizes = SizesOrNone(argv[++i]);
        } else if (std::strcmp(argv[i], "--database-tables") == 0) {
            databaseTables = std::max(1, std::atoi(argv[++i]));
        }
    }
    if (size > 0)
        return DropAtSize(argc, argv, size, columns, rounds);
    if (databaseSize > 0)
        return DatabaseDropAtSize(argc, argv, databaseSize, databaseTables, columns, rounds);

    QCoreApplication app(argc, argv);
    const QStringList shared{QStringLiteral("--columns"), QString::number(columns), QStringLiteral("--rounds"),
                             QString::number(rounds)};
    const bool dropped = BenchSupport::RunSizesApart(sizes, SizeFlag, shared) &&
                         BenchSupport::RunSizesApart(databaseSizes, DatabaseSizeFlag,
                                                     shared + QStringList{QStringLiteral("--database-tables"),
                                                                          QString::number(databaseTables)});
    return dropped ? EXIT_SUCCESS : EXIT_FAILURE;
}
