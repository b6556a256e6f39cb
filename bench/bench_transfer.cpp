// Prints the time of the heaviest drag and drop: a database of many tables
// of 20 columns each, with their privileges, copied into another data source
// (answered Copy), against its floor, the least a plain program needs for
// the same rows through the same driver: a plain program of ODBC calls
// (bench/floors/) that reads each catalog table of the database once on the
// source (one SELECT ... WHERE DATABASE_NAME = ? each) and writes its rows
// onto the target by prepared INSERTs holding as many rows per statement as
// the driver takes, in one transaction. After it the target catalog is
// compared with the one the program left, byte for byte. The old sides are
// printed beside it: the old floor, the same reads and writes through the
// program's data layer, and, each in one transaction on each side, the
// program's own SELECTs and INSERT texts (texts), and the same SELECTs with
// the rows written by INSERTs prepared once per table and run per row
// (prepared). The program's peak memory closes the figures.
// Times are the CPU time of the program's thread (the driver runs and the
// window paints off screen in that thread as well), so that other work on a
// busy machine does not count.
//
// Last, the peak memory of the same copy at databases of 2,000 and 8,000
// tables ("--memory-tables A,B,..."), each side in a fresh process through
// the same driver set to hand rows over as they are fetched (StepAPI = 1),
// so that what is held is the program's own: the peak resident memory the
// copy adds to what the connected process held, beside the floor's, which
// holds no row, with the CPU time of each.
//
// The same database dropped and answered Move follows each size, beside a
// floor that copies it as above and then deletes its rows from the source
// with one DELETE per catalog table, in one transaction of the source.
//
// Then the folders ("--folder-tables A,B" and "--folder-databases A,B"):
// the Tables folder of a database of A and B tables of
// 20 columns (1,000 and 4,000 by default), dropped on a database of another
// data source and answered Copy, and the Databases folder of a data source
// of A and B databases (500 and 2,000) of two such tables each, with five
// users' privileges on each database and table, dropped on another data
// source and answered Move. Each side runs once in a fresh process through
// the driver as it is set by default; the CPU time and the peak memory each
// adds are printed beside the floor's (bench/floors/FolderFloor), and both
// catalogs the program leaves must hold the floor's rows.
//
// Runs with no arguments from its build folder. "--tables N" sets the number
// of tables (2000 by default), "--rounds N" the rounds per figure (3);
// "--floor-only" leaves the old bare sides out, which take most of the run.

#include "DirectCatalog.h"
#include "TestFixture.h"
#include "BenchGui.h"
#include "CopyFloor.h"
#include "FolderFloor.h"
#include "PlainConnection.h"
#include "SameCatalogs.h"

#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/dao/PreparedStatement.h"
#include "core/dao/Recordset.h"
#include "core/transfer/CatalogRowCopier.h"
#include "core/transfer/TransferSql.h"
#include "shell/explorer/ExplorerContext.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/Explorer.h"
#include "shell/explorer/NodeKey.h"
#include "shell/explorer/TreeNavigation.h"
#include "shell/window/mdiMain.h"
#include "shell/explorer/modDragAndDrop.h"
#include "transfer/TransferFamilies.h"
#include "transfer/TransferProtocol.h"
#include "transfer/frmMoveCopy.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr int ColumnsPerTable = 20;
using BenchSupport::PrivilegedUsers;

const QString RemoveBig = QStringLiteral(
    "DELETE FROM KX_TBLPRV WHERE DATABASE_NAME = 'BIG'; DELETE FROM KX_COLUMN WHERE DATABASE_NAME = 'BIG';"
    "DELETE FROM KX_TABLE WHERE DATABASE_NAME = 'BIG'; DELETE FROM KX_DB WHERE DATABASE_NAME = 'BIG';");

int RowsOfBig(DirectCatalog &direct)
{
    int rows = 0;
    for (const char *table : {"KX_DB", "KX_TABLE", "KX_COLUMN", "KX_TBLPRV"})
        rows += direct.Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DATABASE_NAME = 'BIG'").arg(table)).toInt();
    return rows;
}

// One statement of the bare sides: a query or a write, on the source or the
// target. A write is both its INSERT text and, for the prepared side, the
// number of its table's prepared INSERT with the values it binds.
struct Statement {
    bool onTarget;
    bool query;
    QString sql;
    int prepared = -1;
    QList<QVariant> values;
};

// The bare sides' statements: those the copy of BIG sends, in its order,
// and the prepared INSERTs, one per table written.
struct RawWork {
    std::vector<Statement> statements;
    QStringList prepared;
};

// The statements the copy of BIG sends, in its order, with the INSERTs'
// values read beforehand.
RawWork RawStatements(Database &source)
{
    RawWork work;
    std::vector<Statement> &out = work.statements;
    QHash<QString, int> prepared;
    const auto query = [&](bool onTarget, const QString &sql) { out.push_back({onTarget, true, sql, -1, {}}); };
    const auto insert = [&](const QString &table, const QString &read, const CatalogRowCopier::Replacements &r) {
        query(false, read);
        const QStringList columns = CatalogSchema::Columns(table);
        if (!prepared.contains(table)) {
            prepared.insert(table, static_cast<int>(work.prepared.size()));
            work.prepared << BenchSupport::PreparedInsert(table, columns);
        }
        const Recordset row = CatalogRowCopier::ReadRow(source, read);
        out.push_back({true, false, CatalogRowCopier::Insert(table, row, r), prepared.value(table),
                       BenchSupport::BoundValues(columns, row, r)});
    };
    query(true, TransferSql::DatabaseRow("BIG"));
    insert("KX_DB", TransferSql::DatabaseRow("BIG"), {{"DATABASE_NAME", "BIG"}});
    query(false, TransferSql::TableListing("BIG"));
    for (Recordset tables = source.OpenRecordset(TransferSql::TableListing("BIG")); !tables.EOF_(); tables.MoveNext()) {
        const QString table = tables.Fields(0).Text();
        const QString file = QStringLiteral("F") + table.mid(1);
        query(true, TransferSql::TableRow("BIG", table));
        query(false, TransferSql::TableRow("BIG", table));
        query(true, TransferSql::FileNamed(file));
        insert("KX_TABLE", TransferSql::TableRow("BIG", table), {{"DATABASE_NAME", "BIG"}});
        query(false, TransferSql::ColumnListing("BIG", table));
        for (Recordset columns = source.OpenRecordset(TransferSql::ColumnListing("BIG", table)); !columns.EOF_();
             columns.MoveNext()) {
            const QString column = columns.Fields(0).Text();
            const QString number = QString::number(column.mid(1).toInt());
            query(false, TransferSql::ColumnRow("BIG", table, column));
            query(true, TransferSql::ColumnAtPlace("BIG", table, "0", number));
            query(true, TransferSql::ColumnNamedElsewhere("BIG", table, column));
            query(true, TransferSql::TableFile("BIG", table));
            query(true, TransferSql::FieldOfFile(file, column));
            insert("KX_COLUMN", TransferSql::ColumnRow("BIG", table, column),
                   {{"DATABASE_NAME", "BIG"}, {"TABLE_NAME", table}});
        }
        query(false, TransferSql::TablePrivilegeListing("BIG", table));
        for (int u = 1; u <= PrivilegedUsers; ++u) {
            const QString user = QStringLiteral("U%1").arg(u, 5, 10, QLatin1Char('0'));
            query(true, TransferSql::TablePrivilegeRow(user, "BIG", table));
            query(true, TransferSql::UserRow(user));
            insert("KX_TBLPRV", TransferSql::TablePrivilegeRow(user, "BIG", table),
                   {{"DATABASE_NAME", "BIG"}, {"TABLE_NAME", table}, {"USER_NAME", user}});
        }
    }
    return work;
}

// The bare sides: the INSERT texts sent as they stand, or the INSERTs
// prepared once each and run per row with the row's values bound.
enum class Writes { Texts, Prepared };

void RunRaw(Database &source, Database &target, const RawWork &work, Writes writes)
{
    source.BeginTrans();
    target.BeginTrans();
    std::vector<PreparedStatement> prepared;
    if (writes == Writes::Prepared) {
        for (const QString &sql : work.prepared)
            prepared.push_back(target.Prepare(sql));
    }
    for (const Statement &s : work.statements) {
        Database &db = s.onTarget ? target : source;
        if (s.query)
            db.OpenRecordset(s.sql);
        else if (writes == Writes::Texts)
            db.Execute(s.sql);
        else
            prepared[static_cast<size_t>(s.prepared)].Execute(s.values);
    }
    target.CommitTrans();
    source.CommitTrans();
}

// The peak resident memory of the process so far, in MB.
double PeakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

}

// The child side of a memory figure: the two catalog files are copied under
// data sources of this process's own fixture that hand rows over as they
// are fetched, connected, and BIG copied once onto the second, as a drop
// answered Copy does, by the program or by its floor. Prints the peak
// resident memory the copy added to what the connected process held, that
// peak, in MB, and the copy's CPU milliseconds; fails when the copy did not
// write every row.
constexpr char MemoryChildFlag[] = "--copy-memory";

int MemoryChild(const QString &side, const QString &sourceFile, const QString &targetFile)
{
    const QString from = QStringLiteral("MFROM"), onto = QStringLiteral("MONTO");
    const QString sourcePath = TestFixture::AddDataSourceReadingRowByRow(from, TestFixture::Catalog::Empty);
    const QString targetPath = TestFixture::AddDataSourceReadingRowByRow(onto, TestFixture::Catalog::Empty);
    QFile::remove(sourcePath);
    QFile::remove(targetPath);
    if (!QFile::copy(sourceFile, sourcePath) || !QFile::copy(targetFile, targetPath))
        return EXIT_FAILURE;
    std::optional<PlainConnection> plainSource, plainTarget;
    Database *sourceDb = nullptr;
    Database *targetDb = nullptr;
    if (side.startsWith(QLatin1String("program"))) {
        sourceDb = &Connections().Item(from)->db();
        targetDb = &Connections().Item(onto)->db();
    } else {
        plainSource.emplace(from.toStdString());
        plainTarget.emplace(onto.toStdString());
    }
    const bool move = side.endsWith(QLatin1String("-move"));
    const int rows = RowsOfBig(*std::make_unique<DirectCatalog>(sourcePath));
    const bool copied = BenchSupport::PrintPeakAdded([&] {
        if (!sourceDb)
            return (move ? FolderFloor::MoveDatabase(*plainSource, *plainTarget, "BIG")
                         : CopyFloor::CopyDatabase(*plainSource, *plainTarget, "BIG", "BIG",
                                                   CopyFloor::DragAndDropCopyTables())) > 0;
        TransferProtocol protocol(nullptr);
        return protocol.Item(TransferFamilies::Databases(), DragItem{{}, QStringLiteral("db"), {from, "BIG"}, {}},
                             DragItem{{}, QStringLiteral("DSN"), {onto}, {}},
                             move ? frmMoveCopy::Move : frmMoveCopy::Copy, sourceDb, targetDb);
    });
    DirectCatalog source(sourcePath), target(targetPath);
    const int left = RowsOfBig(source);
    return copied && RowsOfBig(target) == rows && left == (move ? 0 : rows) ? EXIT_SUCCESS : EXIT_FAILURE;
}

// The copy's peak memory beside its floor's at a database of the tables
// given, and the Move's beside its own; false when a side failed.
bool PrintCopyMemory(int tables)
{
    const QString sourceFile =
        TestFixture::AddDataSource(QStringLiteral("SIZEDFROM%1").arg(tables), TestFixture::Catalog::Fresh);
    const QString targetFile =
        TestFixture::AddDataSource(QStringLiteral("SIZEDONTO%1").arg(tables), TestFixture::Catalog::Fresh);
    int rows = 0;
    {
        DirectCatalog source(sourceFile), target(targetFile);
        source.ExecScript("BEGIN;" + BenchSupport::BigFilesAndUsers(tables, ColumnsPerTable) +
                          BenchSupport::BigDatabase(tables, ColumnsPerTable) + "COMMIT;");
        target.ExecScript("BEGIN;" + BenchSupport::BigFilesAndUsers(tables, ColumnsPerTable) + "COMMIT;");
        rows = RowsOfBig(source);
    }
    const auto figures = [&](const char *side) {
        return BenchSupport::PeakAddedInChild(
            {QLatin1String(MemoryChildFlag), QLatin1String(side), sourceFile, targetFile});
    };
    bool measured = true;
    for (const char *action : {"copy", "move"}) {
        const bool move = std::strcmp(action, "move") == 0;
        const std::optional<QList<double>> floor = figures(move ? "floor-move" : "floor");
        const std::optional<QList<double>> program = figures(move ? "program-move" : "program");
        if (!floor || !program) {
            measured = false;
            continue;
        }
        const double programAdded = program->value(0), floorAdded = floor->value(0);
        std::printf("drag-and-drop %s peak memory at %d tables (%d rows), rows read as fetched, in all %.1f MB and "
                    "%.1f MB / floor: %.1f MB %.1f MB %.2f\n",
                    action, tables, rows, program->value(1), floor->value(1), programAdded, floorAdded,
                    floorAdded > 0 ? programAdded / floorAdded : 0.0);
        BenchSupport::PrintFigure(
            QStringLiteral("drag-and-drop %1 at %2 tables, rows read as fetched / floor").arg(action).arg(tables),
            program->value(2), floor->value(2));
    }
    QFile::remove(sourceFile);
    QFile::remove(targetFile);
    return measured;
}

// The child side of a folder's figure: the two catalog files are copied
// under data sources of this process's own fixture, connected, and the
// folder dropped once, by the program or by its floor; the catalogs are
// then copied back over the files given, for the parent to compare. Prints
// what PrintPeakAdded prints; fails when the drop failed.
constexpr char FolderChildFlag[] = "--folder-drop";

int FolderChild(const QString &kind, const QString &side, const QString &sourceFile, const QString &targetFile)
{
    const QString from = QStringLiteral("FFROM"), onto = QStringLiteral("FONTO");
    const QString sourcePath = TestFixture::AddDataSource(from, TestFixture::Catalog::Empty);
    const QString targetPath = TestFixture::AddDataSource(onto, TestFixture::Catalog::Empty);
    QFile::remove(sourcePath);
    QFile::remove(targetPath);
    if (!QFile::copy(sourceFile, sourcePath) || !QFile::copy(targetFile, targetPath))
        return EXIT_FAILURE;
    const bool tables = kind == QLatin1String("tables");
    bool dropped = false;
    if (side == QLatin1String("program")) {
        Connections().Item(from);
        Connections().Item(onto);
        dropped = BenchSupport::PrintPeakAdded([&] {
            TransferProtocol protocol(nullptr);
            int action = tables ? frmMoveCopy::Copy : frmMoveCopy::Move;
            DragItem dragged = tables ? DragItem{{}, QStringLiteral("TA"), {from, QStringLiteral("BIG")}, {}}
                                      : DragItem{{}, QStringLiteral("DB"), {from}, {}};
            DragItem droppedOn = tables ? DragItem{{}, QStringLiteral("db"), {onto, QStringLiteral("OTHER")}, {}}
                                        : DragItem{{}, QStringLiteral("DSN"), {onto}, {}};
            return protocol.Collection(tables ? TransferFamilies::Tables() : TransferFamilies::Databases(), dragged,
                                       droppedOn, action);
        });
        Connections().Clear();
    } else {
        PlainConnection source(from.toStdString()), target(onto.toStdString());
        dropped = BenchSupport::PrintPeakAdded([&] {
            return (tables ? FolderFloor::CopyTablesFolder(source, target, "BIG", "OTHER")
                           : FolderFloor::MoveEveryDatabase(source, target)) > 0;
        });
    }
    QFile::remove(sourceFile);
    QFile::remove(targetFile);
    const bool back = QFile::copy(sourcePath, sourceFile) && QFile::copy(targetPath, targetFile);
    return dropped && back ? EXIT_SUCCESS : EXIT_FAILURE;
}

// The Databases folder's source: n databases of two tables of 20 columns on
// the file F00001, with the users' privileges on each database and table.
QString ManyDatabases(int n)
{
    using BenchSupport::Numbers;
    return Numbers(QStringLiteral("d"), n) +
           QStringLiteral("INSERT INTO KX_DB SELECT printf('D%05d', i), printf('/data/d%05d', i), 'DISAM', '', '', "
                          "'Database ' || i, printf('D%05d', i) FROM d;") +
           Numbers(QStringLiteral("d"), n, QStringLiteral("t"), 2) +
           QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME, NUMBER_COLUMNS, "
                          "REMARKS, DISPLAY_NAME) SELECT printf('D%05d', d.i), 'T' || t.i, 'TABLE', 'F00001', ") +
           QString::number(ColumnsPerTable) + QStringLiteral(", 'Table ' || t.i, 'T' || t.i FROM d, t;") +
           Numbers(QStringLiteral("c"), ColumnsPerTable) +
           QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                          "SQL_TYPE_NAME, LENGTH, COLUMN_TYPE, DISPLAY_NAME) SELECT DATABASE_NAME, TABLE_NAME, c.i, "
                          "printf('C%02d', c.i), printf('C%02d', c.i), 'CHAR', 4, 0, printf('C%02d', c.i) "
                          "FROM KX_TABLE, c;") +
           Numbers(QStringLiteral("u"), PrivilegedUsers) +
           QStringLiteral("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT, ALLOW_INSERT, "
                          "ALLOW_UPDATE, ALLOW_DELETE, REMARKS) SELECT DATABASE_NAME, TABLE_NAME, "
                          "printf('U%05d', u.i), 1, 0, 0, 0, '' FROM KX_TABLE, u;") +
           Numbers(QStringLiteral("u"), PrivilegedUsers) +
           QStringLiteral("INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME) SELECT printf('U%05d', u.i), DATABASE_NAME "
                          "FROM KX_DB, u;");
}

// A folder's drop beside its floor at the size given; false when a side
// failed or left other rows than the floor.
bool PrintFolderDrop(const QString &kind, int size)
{
    const bool tables = kind == QLatin1String("tables");
    const QString name = QStringLiteral("FOLDER%1%2").arg(kind).arg(size);
    const QString sourceFile = TestFixture::AddDataSource(name + QStringLiteral("FROM"), TestFixture::Catalog::Empty);
    const QString targetFile = TestFixture::AddDataSource(name + QStringLiteral("ONTO"), TestFixture::Catalog::Empty);
    {
        DirectCatalog source(sourceFile), target(targetFile);
        const QString both = BenchSupport::BigFilesAndUsers(tables ? size : 1, ColumnsPerTable);
        source.ExecScript("BEGIN;" + both +
                          (tables ? BenchSupport::BigDatabase(size, ColumnsPerTable) : ManyDatabases(size)) +
                          "COMMIT;");
        target.ExecScript("BEGIN;" + both +
                          (tables ? QStringLiteral("INSERT INTO KX_DB VALUES ('OTHER', '/data/other', 'DISAM', '', "
                                                   "'', 'Another', 'OTHER');")
                                  : QString()) +
                          "COMMIT;");
    }
    QStringList files[2];
    std::optional<QList<double>> figures[2];
    const char *sides[2] = {"program", "floor"};
    for (int side = 0; side < 2; ++side) {
        files[side] = {sourceFile + QLatin1String(sides[side]), targetFile + QLatin1String(sides[side])};
        for (int i = 0; i < 2; ++i) {
            QFile::remove(files[side].at(i));
            QFile::copy(i == 0 ? sourceFile : targetFile, files[side].at(i));
        }
        figures[side] = BenchSupport::PeakAddedInChild({QLatin1String(FolderChildFlag), kind,
                                                        QLatin1String(sides[side]), files[side].at(0),
                                                        files[side].at(1)});
    }
    const bool same = figures[0] && figures[1] && BenchSupport::SameCatalogs(files[0].at(0), files[1].at(0)) &&
                      BenchSupport::SameCatalogs(files[0].at(1), files[1].at(1));
    for (const QStringList &sideFiles : files)
        for (const QString &file : sideFiles)
            QFile::remove(file);
    QFile::remove(sourceFile);
    QFile::remove(targetFile);
    if (!figures[0] || !figures[1])
        return false;
    const QString measure = tables ? QStringLiteral("Tables folder of %1 tables dropped, copied").arg(size)
                                   : QStringLiteral("Databases folder of %1 databases dropped, moved").arg(size);
    BenchSupport::PrintFigure(measure + QStringLiteral(" / floor"), figures[0]->value(2), figures[1]->value(2));
    std::printf("%s, peak memory added / floor: %.1f MB %.1f MB\n", qPrintable(measure), figures[0]->value(0),
                figures[1]->value(0));
    if (!same)
        std::printf("The program's catalogs are NOT the floor's!\n");
    return same;
}

int main(int argc, char **argv)
{
    BenchSupport::Options options = BenchSupport::ReadOptions(argc, argv, "--tables", 2000);
    bool roundsGiven = false;
    bool floorOnly = false;
    for (int i = 1; i < argc; ++i) {
        roundsGiven = roundsGiven || QByteArray(argv[i]) == "--rounds";
        floorOnly = floorOnly || QByteArray(argv[i]) == "--floor-only";
    }
    if (!roundsGiven)
        options.rounds = 3;
    BenchSupport::FindDefaults();
    BenchSupport::WindowProcess process(argc, argv);
    if (argc >= 5 && std::strcmp(argv[1], MemoryChildFlag) == 0)
        return MemoryChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QString::fromLocal8Bit(argv[4]));
    if (argc >= 6 && std::strcmp(argv[1], FolderChildFlag) == 0)
        return FolderChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]));

    QElapsedTimer build;
    build.start();
    const QString from = QStringLiteral("FROM");
    const QString onto = QStringLiteral("ONTO");
    DirectCatalog source(TestFixture::AddDataSource(from, TestFixture::Catalog::Fresh));
    DirectCatalog target(TestFixture::AddDataSource(onto, TestFixture::Catalog::Fresh));
    source.ExecScript("BEGIN;" + BenchSupport::BigFilesAndUsers(options.size, ColumnsPerTable) +
                      BenchSupport::BigDatabase(options.size, ColumnsPerTable) + "COMMIT;");
    target.ExecScript("BEGIN;" + BenchSupport::BigFilesAndUsers(options.size, ColumnsPerTable) + "COMMIT;");
    const int rows = RowsOfBig(source);
    std::printf("Copied: the database BIG of %d tables of %d columns with %d users' privileges on each table, "
                "%d rows (built in %.0f ms)\nMedians of %d rounds, CPU time of the program's thread\n\n",
                options.size, ColumnsPerTable, PrivilegedUsers, rows, static_cast<double>(build.elapsed()),
                options.rounds);

    mdiMain main;
    BenchSupport::ShowMainWindow(main);
    Database &sourceDb = Connections().Item(from)->db();
    Database &targetDb = Connections().Item(onto)->db();
    // Read after the program's first copy, before the raw side's statements
    // take their own memory.
    double peak = 0;
    RawWork work;
    const QString big = NodeKey::Build({{"DSN", from}, {"DB", from}, {"db", "BIG"}});
    ExplorerContext &context = main.TreeExplorer().Context();

    const QStringList tables{QStringLiteral("KX_DB"), QStringLiteral("KX_TABLE"), QStringLiteral("KX_COLUMN"),
                             QStringLiteral("KX_TBLPRV")};
    PlainConnection plainSource(from.toStdString());
    PlainConnection plainTarget(onto.toStdString());
    std::vector<double> times[BenchSupport::CopySides];
    bool copied = true;
    bool floorEqual = true;
    QStringList programCopy;
    // The program, its floor and the old floor are paired round by round
    // first; the old bare sides follow in rounds of their own, since the
    // statements they replay stay in memory and would weigh on the rounds
    // after them.
    std::vector<std::pair<int, int>> runs;
    for (int round = 0; round < options.rounds; ++round)
        for (int side : {BenchSupport::ProgramSide, BenchSupport::FloorSide, BenchSupport::OldFloorSide})
            runs.emplace_back(round, side);
    for (int round = 0; round < (floorOnly ? 0 : options.rounds); ++round)
        for (int side : {BenchSupport::OldTextsSide, BenchSupport::OldPreparedSide})
            runs.emplace_back(round, side);
    for (const auto &[round, side] : runs) {
        target.ExecScript(RemoveBig);
        modGUI::SelectNodeByKey(big);
        modGUI::SelectNodeByKey(NodeKey::DataSource(onto));
        QCoreApplication::processEvents();
        double start = BenchSupport::ThreadMilliseconds();
        if (side == BenchSupport::ProgramSide) {
            process.prompt.Answer(2);
            context.CurrentItem() = context.NodeToDragItem(main.tvwExplorer()->Find(big));
            context.SetDragging(true);
            DragItem dropOn = context.NodeToDragItem(main.tvwExplorer()->Find(NodeKey::DataSource(onto)));
            modDragAndDrop::DoDragOver(main.tvwExplorer(), context.CurrentItem(), dropOn);
            modDragAndDrop::DoDragDrop(main.tvwExplorer(), context.CurrentItem(), dropOn, main);
            context.SetDragging(false);
        } else if (side == BenchSupport::FloorSide) {
            CopyFloor::CopyDatabase(plainSource, plainTarget, "BIG", "BIG", CopyFloor::DragAndDropCopyTables());
        } else if (side == BenchSupport::OldFloorSide) {
            BenchSupport::CopyThroughDataLayer(sourceDb, targetDb, QStringLiteral("BIG"), QStringLiteral("BIG"),
                                               tables);
        } else {
            if (work.statements.empty()) {
                const double paused = BenchSupport::ThreadMilliseconds();
                work = RawStatements(sourceDb);
                start += BenchSupport::ThreadMilliseconds() - paused;
            }
            RunRaw(sourceDb, targetDb, work, side == BenchSupport::OldTextsSide ? Writes::Texts : Writes::Prepared);
        }
        QCoreApplication::processEvents();
        times[side].push_back(BenchSupport::ThreadMilliseconds() - start);
        if (side == BenchSupport::ProgramSide && round == 0)
            peak = PeakMegabytes();
        // The floor writes the program's copy again, to the byte.
        if (side == BenchSupport::ProgramSide)
            programCopy = target.RawDump();
        else if (side == BenchSupport::FloorSide)
            floorEqual = BenchSupport::SameRows(programCopy, target.RawDump()) && floorEqual;
        copied = copied && RowsOfBig(target) == rows;
    }
    if (floorOnly) {
        const double program = BenchSupport::Median(times[BenchSupport::ProgramSide]);
        BenchSupport::PrintFigure(QStringLiteral("drag-and-drop copy / floor"), program,
                                  BenchSupport::Median(times[BenchSupport::FloorSide]));
        BenchSupport::PrintFigure(QStringLiteral("drag-and-drop copy / old floor"), program,
                                  BenchSupport::Median(times[BenchSupport::OldFloorSide]));
    } else {
        BenchSupport::PrintBesideFloorAndOldSides(QStringLiteral("drag-and-drop copy"), times);
    }
    std::printf("\nfloor: a plain program of ODBC calls, each catalog table of BIG read once on the source and its "
                "rows written onto the target by prepared INSERTs of as many rows as the driver takes, in one "
                "transaction; old floor: the same through the program's data layer; old bare sides, in one "
                "transaction on each side: the program's %d SELECTs and INSERTs, the INSERTs as texts or prepared "
                "once per table and run per row; the program's peak memory %.1f MB%s%s\n",
                static_cast<int>(work.statements.size()), peak, copied ? "" : "\nSome rows were NOT copied!",
                floorEqual ? "" : "\nThe floor's catalog is NOT the program's!");
    bool measured = true;
    std::printf("\n");
    for (int tables : BenchSupport::SizesOption(argc, argv, "--memory-tables", {2000, 8000}))
        measured = PrintCopyMemory(tables) && measured;
    std::printf("Peak memory: what the copy adds to what its process held, each side in a fresh process, the "
                "floor holding no row%s\n",
                measured ? "" : "\nA memory figure FAILED!");
    std::printf("\n");
    bool folders = true;
    for (int tables : BenchSupport::SizesOption(argc, argv, "--folder-tables", {1000, 4000}))
        folders = PrintFolderDrop(QStringLiteral("tables"), tables) && folders;
    for (int databases : BenchSupport::SizesOption(argc, argv, "--folder-databases", {500, 2000}))
        folders = PrintFolderDrop(QStringLiteral("databases"), databases) && folders;
    std::printf("Folders: CPU time of the drop's thread and peak memory added, each side once in a fresh process; "
                "floors: bench/floors/FolderFloor%s\n",
                folders ? "" : "\nA folder's figure FAILED!");
    measured = measured && folders;
    const bool clean = BenchSupport::EndedClean(process.responder, process.prompt);
    return clean && copied && floorEqual && measured ? EXIT_SUCCESS : EXIT_FAILURE;
}
