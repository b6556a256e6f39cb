// Prints the time of the database editors' two heavy operations over a large
// catalog against the same work done raw, painting included on both sides:
// - the grid of a database's tables, shown by the real pane, against the
//   grid's query read through the data layer plus a bare QTableWidget filled
//   with the same cells;
// - the delete of a database holding many tables of 20 columns each with
//   their privileges, from the database's record pane answered Yes, against
//   the same DELETEs run through the data layer in one transaction.
// Times are the CPU time of the program's thread (the driver runs and the
// window paints off screen in that thread as well), so that other work on a
// busy machine does not count.
//
// Runs with no arguments from its build folder: the stand-in driver and the
// catalog SQL are found beside it unless KX_STANDIN_DRIVER and KX_DATA_DIR
// say otherwise. "--tables N" sets the number of tables (2000 by default;
// as many files and users go with them), "--rounds N" the rounds per
// figure (5).

#include "DirectCatalog.h"
#include "TestFixture.h"
#include "BenchGui.h"

#include "core/Connections.h"
#include "core/catalog/DatabaseSql.h"
#include "core/catalog/TableSql.h"
#include "core/dao/Recordset.h"
#include "editors/common/TreeSync.h"
#include "editors/databases/frmTables.h"
#include "shell/explorer/NodeKey.h"
#include "shell/explorer/TreeNavigation.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/FlexGrid.h"

#include <QElapsedTimer>
#include <QTableWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using BenchSupport::Numbers;

constexpr int ColumnsPerTable = 20;
// The users holding privileges on the deleted database and on each of its
// tables.
constexpr int PrivilegedUsers = 5;

struct Medians {
    double program;
    double raw;
};

// The medians of rounds runs of program and of raw, taken in turn so that a
// change in the machine's load weighs on both alike, their pending events
// and painting included; prepare runs untimed before each run, check after.
Medians Time(int rounds, const std::function<void()> &program, const std::function<void()> &raw,
             const std::function<void()> &prepare = {}, const std::function<void()> &check = {})
{
    std::vector<double> times[2];
    for (int i = 0; i < rounds; ++i) {
        for (int side = 0; side < 2; ++side) {
            if (prepare) {
                prepare();
                QCoreApplication::processEvents();
            }
            const double start = BenchSupport::ThreadMilliseconds();
            (side == 0 ? program : raw)();
            QCoreApplication::processEvents();
            times[side].push_back(BenchSupport::ThreadMilliseconds() - start);
            if (check)
                check();
        }
    }
    return {BenchSupport::Median(times[0]), BenchSupport::Median(times[1])};
}

// The database BIG with n tables of ColumnsPerTable columns, each mapped
// onto one of n files, and n users, every one with privileges on BIG and on
// its first table.
void BuildCatalog(DirectCatalog &direct, int n)
{
    direct.ExecScript(
        QStringLiteral("BEGIN;") +
        QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME, DEFAULT_DIRECTORY) VALUES ('BIG', '/data/big');") +
        Numbers("f", n) +
        QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, OPEN_STRING) SELECT printf('F%05d', i), "
                       "printf('/data/f%05d.dat', i) FROM f;") +
        Numbers("t", n) +
        QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, "
                       "NUMBER_COLUMNS, CRITERIA, REMARKS, DISPLAY_NAME) "
                       "SELECT 'BIG', printf('T%05d', i), 'TABLE', printf('F%05d', i), printf('/data/f%05d.dat', i), "
                       "%1, '', 'Table number ' || i, printf('T%05d', i) FROM t;")
            .arg(ColumnsPerTable) +
        Numbers("t", n, "c", ColumnsPerTable) +
        QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, COLUMN_TYPE) "
                       "SELECT 'BIG', printf('T%05d', t.i), c.i, printf('C%02d', c.i), 0 FROM t, c;") +
        BenchSupport::UsersOfBig(n) + QStringLiteral("COMMIT;"));
}

// The database GONE as a copy of BIG's tables and columns, with privileges
// of PrivilegedUsers users on it and on each of its tables.
void BuildDoomedDatabase(DirectCatalog &direct)
{
    direct.ExecScript(
        QStringLiteral("BEGIN;") +
        QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME, DEFAULT_DIRECTORY) VALUES ('GONE', '/data/gone');") +
        QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, "
                       "NUMBER_COLUMNS, CRITERIA, REMARKS, DISPLAY_NAME) "
                       "SELECT 'GONE', TABLE_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, NUMBER_COLUMNS, "
                       "CRITERIA, REMARKS, DISPLAY_NAME FROM KX_TABLE WHERE DATABASE_NAME = 'BIG';") +
        QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, COLUMN_TYPE) "
                       "SELECT 'GONE', TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, COLUMN_TYPE FROM KX_COLUMN "
                       "WHERE DATABASE_NAME = 'BIG';") +
        Numbers("u", PrivilegedUsers) +
        QStringLiteral("INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME) SELECT printf('U%05d', i), 'GONE' FROM u;") +
        Numbers("u", PrivilegedUsers) +
        QStringLiteral("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) "
                       "SELECT 'GONE', TABLE_NAME, printf('U%05d', u.i) FROM KX_TABLE, u "
                       "WHERE DATABASE_NAME = 'GONE';") +
        QStringLiteral("COMMIT;"));
}

// The rows of GONE left in the catalog's tables it spreads over.
int DoomedRows(DirectCatalog &direct)
{
    int rows = 0;
    for (const char *table : {"KX_DB", "KX_TABLE", "KX_COLUMN", "KX_DBPRV", "KX_TBLPRV"})
        rows += direct.Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DATABASE_NAME = 'GONE'").arg(table))
                    .toInt();
    return rows;
}

}

int main(int argc, char **argv)
{
    const BenchSupport::Options options = BenchSupport::ReadOptions(argc, argv, "--tables", 2000);
    BenchSupport::FindDefaults();
    BenchSupport::WindowProcess process(argc, argv);

    QElapsedTimer build;
    build.start();
    const QString dsn = QStringLiteral("BENCH");
    DirectCatalog direct(TestFixture::AddDataSource(dsn, TestFixture::Catalog::Fresh));
    BuildCatalog(direct, options.size);
    BuildDoomedDatabase(direct);
    const int doomedRows = DoomedRows(direct);
    std::printf("Catalog: %d tables of %d columns in BIG, %d files, %d users; the deleted database: %d rows "
                "(built in %.0f ms)\nMedians of %d rounds, CPU time of the program's thread, painting included\n\n",
                options.size, ColumnsPerTable, options.size, options.size, doomedRows,
                static_cast<double>(build.elapsed()), options.rounds);

    mdiMain main;
    BenchSupport::ShowMainWindow(main);
    Database &db = Connections().Item(dsn)->db();
    const QString databases = NodeKey::Build({{QStringLiteral("DSN"), dsn}, {QStringLiteral("DB"), dsn}});

    // As a user reaches the grid: through the database's Tables folder.
    const QString big = NodeKey::Child(databases, QStringLiteral("db"), QStringLiteral("BIG"));
    modGUI::SelectNodeByKey(NodeKey::Child(big, QStringLiteral("TA"), QStringLiteral("BIG")));
    main.PaneDisplay(QStringLiteral("frmTables"), {dsn, QStringLiteral("BIG")});
    auto *pane = qobject_cast<frmTables *>(main.LoadedForm(QStringLiteral("frmTables")));
    if (!pane) {
        std::printf("The tables grid is not registered.\n");
        return EXIT_FAILURE;
    }
    const int gridRows = pane->grd()->Rows();

    QTableWidget bare;
    bare.resize(pane->grd()->size());
    bare.show();
    const QString query = TableSql::TablesGridQuery(QStringLiteral("BIG"));
    const Medians grid = Time(
        options.rounds, [&] { main.PaneDisplay(QStringLiteral("frmTables"), {dsn, QStringLiteral("BIG")}); },
        [&] { BenchSupport::FillBareTable(bare, db, query); });
    bare.hide();

    // Each round deletes a fresh copy, selected in the tree as a user would
    // have it before pressing Delete.
    const QString gone = NodeKey::Child(databases, QStringLiteral("db"), QStringLiteral("GONE"));
    QStringList deletes;
    for (const DatabaseSql::Step &step : DatabaseSql::DeleteDatabase(QStringLiteral("GONE")))
        deletes << step.sql;
    bool allGone = true;
    const Medians remove = Time(
        options.rounds,
        [&] {
            process.prompt.Answer(Prompt::Yes);
            main.PaneDelete(QStringLiteral("frmDatabase"), {dsn, QStringLiteral("GONE")});
        },
        [&] { BenchSupport::RunRaw(db, deletes); },
        [&] {
            if (DoomedRows(direct) == 0)
                BuildDoomedDatabase(direct);
            TreeSync::RefreshFolder(databases);
            modGUI::SelectNodeByKey(gone);
        },
        [&] { allGone = allGone && DoomedRows(direct) == 0; });

    BenchSupport::PrintFigure(QStringLiteral("tables grid / bare"), grid.program, grid.raw);
    BenchSupport::PrintFigure(QStringLiteral("delete of a database / bare"), remove.program, remove.raw);
    std::printf("\nGrid rows shown: %d (and the new row); raw grid = query + bare QTableWidget fill; raw delete = "
                "the same %d DELETEs in one transaction%s\n",
                gridRows - 2, static_cast<int>(deletes.size()), allGone ? "" : "\nSome rows were NOT deleted!");
    // Every delete asked its one question, and nothing else was asked.
    const bool clean = BenchSupport::EndedClean(process.responder, process.prompt);
    return clean && allGone ? EXIT_SUCCESS : EXIT_FAILURE;
}
