// Prints the time of the database copy dialog over a large database against
// its floor, the least a plain program needs for the same rows through the
// same driver:
// - the program: the copy of a database of many tables of 20 columns each,
//   with the privileges of a few users on it and on each of its tables, from
//   the dialog's OK with a typed name, progress texts and tree refresh
//   included;
// - the floor, a plain program of ODBC calls (bench/floors/): one INSERT ...
//   SELECT ... WHERE DATABASE_NAME = ? per catalog table, the copy's name
//   bound in place of the renamed columns, in one transaction. After it the
//   catalog is compared with the one the program left, byte for byte;
// - the cursor floor, the floor before: each catalog table read once (one
//   SELECT ... WHERE DATABASE_NAME = ? each) and its rows written by
//   prepared INSERTs holding as many rows per statement as the driver
//   takes, in one transaction, compared byte for byte as well.
// The old sides are printed beside them: the old floor, the cursor floor's
// reads and writes through the program's data layer; the program's old
// SELECTs and INSERT texts, row by row, in one transaction (texts); and the
// same SELECTs with the rows written by INSERTs prepared once per table and
// run per row (prepared). Times are the CPU time of the program's thread,
// painting included.
//
// Last, the peak memory of the copy at databases of 100,000 and 1,000,000
// columns ("--memory-columns A,B,..."; tables of 20 columns each), each side
// in a fresh process through the same driver set to hand rows over as they
// are fetched (StepAPI = 1), so that what is held is the program's own: the
// peak resident memory the copy adds to what the connected process held,
// beside the floor's and the cursor floor's, neither of which holds a row,
// with the CPU time of each.
//
// Runs with no arguments from its build folder. "--tables N" sets the number
// of tables (2000 by default), "--rounds N" the rounds per figure (5).

#include "BenchGui.h"
#include "CopyFloor.h"
#include "InsertSelectFloor.h"
#include "PlainConnection.h"
#include "DirectCatalog.h"
#include "TestFixture.h"

#include "core/Connections.h"
#include "core/dao/PreparedStatement.h"
#include "core/transfer/CatalogCopy.h"
#include "shell/explorer/NodeKey.h"
#include "shell/explorer/TreeNavigation.h"
#include "shell/window/mdiMain.h"
#include "transfer/frmDBCopy.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/resource.h>
#include <vector>

namespace {

using BenchSupport::Numbers;

constexpr int ColumnsPerTable = 20;
constexpr int PrivilegedUsers = 5;

void BuildSource(DirectCatalog &direct, int n)
{
    direct.ExecScript(
        QStringLiteral("BEGIN;") +
        QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME, DEFAULT_DIRECTORY, DRIVER_NAME, REMARKS, DISPLAY_NAME) "
                       "VALUES ('BIG', '/data/big', 'DISAM', 'The big one', 'BIG');") +
        Numbers("t", n) +
        QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, "
                       "NUMBER_COLUMNS, CRITERIA, REMARKS, DISPLAY_NAME) "
                       "SELECT 'BIG', printf('T%05d', i), 'TABLE', printf('F%05d', i), printf('/data/f%05d.dat', i), "
                       "%1, '', 'Table number ' || i, printf('T%05d', i) FROM t;")
            .arg(ColumnsPerTable) +
        Numbers("t", n, "c", ColumnsPerTable) +
        QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                       "SQL_TYPE_NAME, LENGTH, PRECISION, SCALE, NULLABLE, UNSIGNED_ATTRIBUTE, UPDATABLE, VISIBLE, "
                       "MONEY, AUTO_INCREMENT, CASE_SENSITIVE, SEARCHABLE, RADIX, DEFAULT_VALUE, REMARKS, "
                       "SETFILEPARAMETER, COLUMN_TYPE, DISPLAY_NAME) "
                       "SELECT 'BIG', printf('T%05d', t.i), c.i, printf('C%02d', c.i), printf('C%02d', c.i), 'CHAR', "
                       "10, 10, 0, 1, 0, 1, 1, 0, 0, 1, 3, 0, '', '', 0, 0, printf('C%02d', c.i) FROM t, c;") +
        Numbers("u", PrivilegedUsers) +
        QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) SELECT printf('U%05d', i), 'PW' FROM u;") +
        Numbers("u", PrivilegedUsers) +
        QStringLiteral("INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, DATABASE_USERNAME, DATABASE_PASSWORD, "
                       "ALLOW_SELECT, ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE, SECURITY_LEVEL, REMARKS) "
                       "SELECT printf('U%05d', i), 'BIG', 'dbuser', 'dbpw', 1, 1, 0, 0, 'TABLE', '' FROM u;") +
        Numbers("u", PrivilegedUsers) +
        QStringLiteral("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT, ALLOW_INSERT, "
                       "ALLOW_UPDATE, ALLOW_DELETE, REMARKS) "
                       "SELECT 'BIG', TABLE_NAME, printf('U%05d', u.i), 1, 0, 0, 0, '' FROM KX_TABLE, u "
                       "WHERE DATABASE_NAME = 'BIG';") +
        QStringLiteral("COMMIT;"));
}

const char *const Tables[] = {"KX_DB", "KX_TABLE", "KX_COLUMN", "KX_DBPRV", "KX_TBLPRV"};

// What each round times, in its order.
enum Side { ProgramSide, FloorSide, CursorFloorSide, OldFloorSide, OldTextsSide, OldPreparedSide, Sides };

int RowsOf(DirectCatalog &direct, const QString &database)
{
    int rows = 0;
    for (const char *table : Tables)
        rows += direct.Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DATABASE_NAME = '%2'").arg(table, database))
                    .toInt();
    return rows;
}

void Drop(DirectCatalog &direct, const QString &database)
{
    QString script = QStringLiteral("BEGIN;");
    for (const char *table : Tables)
        script += QStringLiteral("DELETE FROM %1 WHERE DATABASE_NAME = '%2';").arg(table, database);
    direct.ExecScript(script + QStringLiteral("COMMIT;"));
}

// The statements the copy runs, in its order: each SELECT followed by the
// INSERTs of its rows, built once outside the timing. An INSERT is both its
// text and, for the prepared side, the number of its table's prepared
// INSERT with the values it binds.
struct Statement {
    bool select;
    QString sql;
    int prepared = -1;
    QList<QVariant> values;
};

struct RawWork {
    std::vector<Statement> statements;
    QStringList prepared;
};

RawWork CopyStatements(Database &db, const QString &target)
{
    using namespace CatalogCopy;
    const QList<std::pair<QString, const RowShape *>> steps{
        {QStringLiteral("SELECT * FROM KX_DB WHERE DATABASE_NAME = 'BIG'"), &DatabaseRow()},
        {QStringLiteral("SELECT * FROM KX_TABLE WHERE DATABASE_NAME = 'BIG'"), &TableRow()},
        {QStringLiteral("SELECT * FROM KX_COLUMN WHERE DATABASE_NAME = 'BIG'"), &ColumnRow()},
        {QStringLiteral("SELECT * FROM KX_DBPRV WHERE DATABASE_NAME = 'BIG'"), &DatabasePrivilegeRow()},
        {QStringLiteral("SELECT * FROM KX_TBLPRV WHERE DATABASE_NAME = 'BIG'"), &TablePrivilegeRow()}};
    RawWork work;
    for (const auto &[select, shape] : steps) {
        const int prepared = static_cast<int>(work.prepared.size());
        work.prepared << BenchSupport::PreparedInsert(shape->table, shape->columns);
        work.statements.push_back({true, select, -1, {}});
        for (Recordset rs = db.OpenRecordset(select); !rs.EOF_(); rs.MoveNext())
            work.statements.push_back({false, BuildRowInsert(*shape, rs, {{QStringLiteral("DATABASE_NAME"), target}}),
                                       prepared,
                                       BenchSupport::BoundValues(shape->columns, rs, {{QStringLiteral("DATABASE_NAME"), target}})});
    }
    return work;
}

// The bare sides: the INSERT texts sent as they stand, or the INSERTs
// prepared once each and run per row with the row's values bound.
enum class Writes { Texts, Prepared };

void RunRaw(Database &db, const RawWork &work, Writes writes)
{
    db.BeginTrans();
    std::vector<PreparedStatement> prepared;
    if (writes == Writes::Prepared) {
        for (const QString &sql : work.prepared)
            prepared.push_back(db.Prepare(sql));
    }
    for (const Statement &statement : work.statements) {
        if (statement.select)
            db.OpenRecordset(statement.sql);
        else if (writes == Writes::Texts)
            db.Execute(statement.sql);
        else
            prepared[static_cast<size_t>(statement.prepared)].Execute(statement.values);
    }
    db.CommitTrans();
}

// The child side of a memory figure: the catalog file is copied under a
// data source of this process's own fixture that hands rows over as they
// are fetched, connected, and the database BIG copied once as COPY by the
// program or by its floor. Prints the peak resident memory the copy added
// to what the connected process held, that peak, in MB, and the copy's CPU
// milliseconds; fails when the copy did not write every row.
constexpr char MemoryChildFlag[] = "--copy-memory";

int MemoryChild(const QString &side, const QString &catalog)
{
    const QString path =
        TestFixture::AddDataSourceReadingRowByRow(QStringLiteral("SOURCE"), TestFixture::Catalog::Empty);
    QFile::remove(path);
    if (!QFile::copy(catalog, path))
        return EXIT_FAILURE;
    std::optional<PlainConnection> plain;
    Database *db = nullptr;
    if (side == QLatin1String("program"))
        db = &Connections().Item(QStringLiteral("SOURCE"))->db();
    else
        plain.emplace("SOURCE");
    const bool copied = BenchSupport::PrintPeakAdded([&] {
        if (db)
            return CatalogCopy::CopyDatabase(*db, QStringLiteral("BIG"), QStringLiteral("COPY"),
                                             QStringLiteral("frmDBCopy.cmdOK_Click"), {});
        if (side == QLatin1String("cursor floor"))
            return CopyFloor::CopyDatabase(*plain, *plain, "BIG", "COPY", CopyFloor::CopyDatabaseDialogTables()) > 0;
        return InsertSelectFloor::CopyDatabase(*plain, "BIG", "COPY", CopyFloor::CopyDatabaseDialogTables()) > 0;
    });
    DirectCatalog direct(path);
    return copied && RowsOf(direct, QStringLiteral("COPY")) == RowsOf(direct, QStringLiteral("BIG")) ? EXIT_SUCCESS
                                                                                                       : EXIT_FAILURE;
}

// The copy's peak memory beside its floors' at a database of the columns
// given; false when a side failed.
bool PrintCopyMemory(int columns)
{
    const int tables = std::max(1, columns / ColumnsPerTable);
    const QString catalog =
        TestFixture::AddDataSource(QStringLiteral("SIZED%1").arg(columns), TestFixture::Catalog::Fresh);
    {
        DirectCatalog direct(catalog);
        BuildSource(direct, tables);
    }
    const auto figures = [&catalog](const char *side) {
        return BenchSupport::PeakAddedInChild({QLatin1String(MemoryChildFlag), QLatin1String(side), catalog});
    };
    const std::optional<QList<double>> floor = figures("floor");
    const std::optional<QList<double>> cursorFloor = figures("cursor floor");
    const std::optional<QList<double>> program = figures("program");
    QFile::remove(catalog);
    if (!floor || !cursorFloor || !program)
        return false;
    for (const auto &[name, figure] : {std::pair{"floor", &*floor}, std::pair{"cursor floor", &*cursorFloor}}) {
        const double programAdded = program->value(0), floorAdded = figure->value(0);
        std::printf("Copy Database peak memory at %d columns, rows read as fetched, in all %.1f MB and %.1f MB / %s: "
                    "%.1f MB %.1f MB %.2f\n",
                    tables * ColumnsPerTable, program->value(1), figure->value(1), name, programAdded, floorAdded,
                    floorAdded > 0 ? programAdded / floorAdded : 0.0);
    }
    for (const auto &[name, figure] : {std::pair{"floor", &*floor}, std::pair{"cursor floor", &*cursorFloor}})
        BenchSupport::PrintFigure(QStringLiteral("Copy Database at %1 columns, rows read as fetched / %2")
                                      .arg(tables * ColumnsPerTable)
                                      .arg(QLatin1String(name)),
                                  program->value(2), figure->value(2));
    return true;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}

int main(int argc, char **argv)
{
    const BenchSupport::Options options = BenchSupport::ReadOptions(argc, argv, "--tables", 2000);
    BenchSupport::FindDefaults();
    BenchSupport::WindowProcess process(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], MemoryChildFlag) == 0)
        return MemoryChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    const QString dsn = QStringLiteral("BENCH");
    DirectCatalog direct(TestFixture::AddDataSource(dsn, TestFixture::Catalog::Fresh));
    BuildSource(direct, options.size);
    const int sourceRows = RowsOf(direct, QStringLiteral("BIG"));

    mdiMain main;
    BenchSupport::ShowMainWindow(main);
    Database &db = Connections().Item(dsn)->db();
    const QString databases = NodeKey::Build({{QStringLiteral("DSN"), dsn}, {QStringLiteral("DB"), dsn}});
    modGUI::SelectNodeByKey(databases);
    const RawWork work = CopyStatements(db, QStringLiteral("RAW"));

    QStringList tables;
    for (const char *table : Tables)
        tables << QLatin1String(table);
    PlainConnection plain(dsn.toStdString());
    std::vector<double> times[Sides];
    bool complete = true;
    bool floorEqual = true;
    for (int round = 0; round < options.rounds; ++round) {
        QStringList copied;
        for (int side = 0; side < Sides; ++side) {
            Drop(direct, QStringLiteral("COPY"));
            Drop(direct, QStringLiteral("RAW"));
            frmDBCopy dialog(&main);
            dialog.SetRouter(&main);
            dialog.Prepare(dsn, QStringLiteral("BIG"));
            dialog.txtDB()->setText(QStringLiteral("COPY"));
            QCoreApplication::processEvents();
            const double start = BenchSupport::ThreadMilliseconds();
            switch (side) {
            case ProgramSide: dialog.cmdOK_Click(); break;
            case FloorSide:
                InsertSelectFloor::CopyDatabase(plain, "BIG", "COPY", CopyFloor::CopyDatabaseDialogTables());
                break;
            case CursorFloorSide:
                CopyFloor::CopyDatabase(plain, plain, "BIG", "COPY", CopyFloor::CopyDatabaseDialogTables());
                break;
            case OldFloorSide:
                BenchSupport::CopyThroughDataLayer(db, db, QStringLiteral("BIG"), QStringLiteral("RAW"), tables);
                break;
            default: RunRaw(db, work, side == OldTextsSide ? Writes::Texts : Writes::Prepared); break;
            }
            QCoreApplication::processEvents();
            times[side].push_back(BenchSupport::ThreadMilliseconds() - start);
            // The floors write the program's copy again, to the byte; the
            // old sides, under a name of their own, as many rows.
            if (side == ProgramSide) {
                copied = direct.RawDump();
                complete = complete && RowsOf(direct, QStringLiteral("COPY")) == sourceRows;
            } else if (side == FloorSide || side == CursorFloorSide) {
                floorEqual = BenchSupport::SameRows(copied, direct.RawDump()) && floorEqual;
            } else {
                complete = complete && RowsOf(direct, QStringLiteral("RAW")) == sourceRows;
            }
        }
    }
    std::printf("Database copied: %d tables of %d columns, %d users' privileges on it and on each table: %d rows\n"
                "Medians of %d rounds, CPU time of the program's thread, painting included\n\n",
                options.size, ColumnsPerTable, PrivilegedUsers, sourceRows, options.rounds);
    const double program = BenchSupport::Median(times[ProgramSide]);
    const QString copy = QStringLiteral("Copy Database dialog");
    BenchSupport::PrintFigure(copy + QStringLiteral(" / floor"), program, BenchSupport::Median(times[FloorSide]));
    BenchSupport::PrintFigure(copy + QStringLiteral(" / cursor floor"), program,
                              BenchSupport::Median(times[CursorFloorSide]));
    BenchSupport::PrintFigure(copy + QStringLiteral(" / old floor"), program, BenchSupport::Median(times[OldFloorSide]));
    BenchSupport::PrintFigure(copy + QStringLiteral(" / old bare side, texts"), program,
                              BenchSupport::Median(times[OldTextsSide]));
    BenchSupport::PrintFigure(copy + QStringLiteral(" / old bare side, prepared"), program,
                              BenchSupport::Median(times[OldPreparedSide]));
    std::printf("\nfloor: a plain program of ODBC calls, one INSERT ... SELECT per catalog table in one "
                "transaction; cursor floor: the same program reading each catalog table once and writing its rows "
                "by prepared INSERTs of as many rows as the driver takes, in one transaction; old floor: the "
                "cursor floor through the program's data layer; old bare sides: the program's old %d SELECTs and "
                "INSERTs, the INSERTs as texts or prepared once per table and run per row; peak memory %.0f "
                "MB%s%s\n",
                static_cast<int>(work.statements.size()), PeakMegabytes(),
                complete ? "" : "\nSome rows were NOT copied!",
                floorEqual ? "" : "\nA floor's catalog is NOT the program's!");
    bool measured = true;
    std::printf("\n");
    for (int columns : BenchSupport::SizesOption(argc, argv, "--memory-columns", {100000, 1000000}))
        measured = PrintCopyMemory(columns) && measured;
    std::printf("Peak memory: what the copy adds to what its process held, each side in a fresh process, the "
                "floors holding no row%s\n",
                measured ? "" : "\nA memory figure FAILED!");
    const bool clean = process.responder.Unexpected() == 0 && process.prompt.Unanswered() == 0;
    return clean && complete && floorEqual && measured ? EXIT_SUCCESS : EXIT_FAILURE;
}
