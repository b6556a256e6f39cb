// Expands every level of the explorer tree over a large catalog and prints,
// per level, the time the real tree takes against the time of the level's
// query alone through the data layer, and the peak memory so far.
//
// Runs with no arguments from its build folder: the stand-in driver and the
// catalog SQL are found beside it unless KX_STANDIN_DRIVER and KX_DATA_DIR
// say otherwise.

#include "DirectCatalog.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "TestFixture.h"

#include "core/Connections.h"
#include "core/dao/Recordset.h"
#include "shell/CNodes.h"
#include "shell/ExplorerTree.h"
#include "shell/TreeExpansion.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int Tables = 2000;
constexpr int ColumnsPerTable = 20;
constexpr int Files = 1000;
constexpr int FieldsPerFile = 20;
constexpr int Users = 500;
constexpr int Rounds = 5;

// The build folder holds the driver; the source folder, somewhere above it,
// holds data/. Without a display the window is drawn off screen.
void FindDefaults()
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    if (!std::getenv("KX_STANDIN_DRIVER")) {
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            const fs::path driver = dir / "tools" / "standin-driver" / "libtolvarisstandin.so";
            if (fs::exists(driver)) {
                setenv("KX_STANDIN_DRIVER", driver.c_str(), 1);
                break;
            }
        }
    }
    if (!std::getenv("KX_DATA_DIR")) {
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (fs::exists(dir / "data" / "schema.sql")) {
                setenv("KX_DATA_DIR", (dir / "data").c_str(), 1);
                break;
            }
        }
    }
}

// Numbers 1..n as a common table expression, for bulk inserts in SQL.
QString Numbers(const QString &name, int n)
{
    return QStringLiteral("WITH RECURSIVE %1(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM %1 WHERE i < %2) ")
        .arg(name)
        .arg(n);
}

void BuildLargeCatalog(const QString &path)
{
    DirectCatalog direct(path);
    direct.ExecScript(
        QStringLiteral("BEGIN;") +
        QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME, DEFAULT_DIRECTORY) VALUES ('BIG', '/data/big');") +
        Numbers("t", Tables) +
        QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE) "
                       "SELECT 'BIG', printf('T%05d', i), 'TABLE' FROM t;") +
        Numbers("t", Tables) + Numbers("c", ColumnsPerTable).replace("WITH RECURSIVE", ",") +
        QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, COLUMN_TYPE) "
                       "SELECT 'BIG', printf('T%05d', t.i), c.i, printf('C%02d', c.i), 0 FROM t, c;") +
        Numbers("f", Files) +
        QStringLiteral("INSERT INTO KX_FILE (FILE_NAME) SELECT printf('F%05d', i) FROM f;") + Numbers("f", Files) +
        Numbers("d", FieldsPerFile).replace("WITH RECURSIVE", ",") +
        QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET) "
                       "SELECT printf('F%05d', f.i), d.i, printf('D%02d', d.i), (d.i - 1) * 4 FROM f, d;") +
        Numbers("u", Users) +
        QStringLiteral("INSERT INTO KX_USER (USER_NAME) SELECT printf('U%04d', i) FROM u;") + Numbers("u", Users) +
        QStringLiteral("INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME) SELECT printf('U%04d', i), 'BIG' FROM u;") +
        Numbers("u", Users) +
        QStringLiteral("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) "
                       "SELECT 'BIG', 'T00001', printf('U%04d', i) FROM u;") +
        QStringLiteral("COMMIT;"));
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Expansion {
    double filled; // the expansion's own work, its query included
    double drawn;  // until the tree has been painted with the children
};

// The expansion of a level in the real tree, from a collapsed node with its
// placeholder.
Expansion TimeExpansion(mdiMain &main, QTreeWidgetItem *node)
{
    ExplorerTree *tree = main.tvwExplorer();
    std::vector<double> filled;
    std::vector<double> drawn;
    for (int round = 0; round < Rounds; ++round) {
        tree->SetExpanded(node, false);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        tree->SetExpanded(node, true);
        filled.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
        drawn.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return {Median(filled), Median(drawn)};
}

// The level's query alone: run, and every row's name read, as the tree
// reads them.
double TimeQuery(Database &db, const QString &sql, int &rows)
{
    std::vector<double> times;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        Recordset records = db.OpenRecordset(sql);
        rows = 0;
        for (; !records.EOF_(); records.MoveNext()) {
            const QString name = records.Fields(0).Text();
            rows += name.isNull() ? 0 : 1;
        }
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return Median(times);
}

struct Level {
    const char *name;
    QString key;
};

}

int main(int argc, char **argv)
{
    FindDefaults();
    TestFixture::Prepare();
    QApplication app(argc, argv);
    ScriptedPrompt prompt;
    ScriptedResponder responder;

    QElapsedTimer build;
    build.start();
    const QString path = TestFixture::AddDataSource(QStringLiteral("BENCH"), TestFixture::Catalog::Fresh);
    BuildLargeCatalog(path);
    std::printf("Catalog: %d tables of %d columns in one database, %d files of %d fields, %d users "
                "(built in %.0f ms)\n\n",
                Tables, ColumnsPerTable, Files, FieldsPerFile, Users, static_cast<double>(build.elapsed()));

    mdiMain main;
    main.MDIForm_Load();
    main.resize(1024, 768);
    main.show();
    QCoreApplication::processEvents();
    ExplorerTree *tree = main.tvwExplorer();

    const QString dsn = QStringLiteral("DSN=BENCH:");
    const QString big = dsn + QStringLiteral("DB=BENCH:db=BIG:");
    const QString table = big + QStringLiteral("TA=BIG:ta=T00001:");
    const QString file = dsn + QStringLiteral("FI=BENCH:fi=F00001:");
    const std::vector<Level> levels{
        {"Data source", dsn},
        {"Files", dsn + QStringLiteral("FI=BENCH:")},
        {"A file", file},
        {"Fields", file + QStringLiteral("FD=F00001:")},
        {"Databases", dsn + QStringLiteral("DB=BENCH:")},
        {"A database", big},
        {"Tables", big + QStringLiteral("TA=BIG:")},
        {"A table", table},
        {"Columns", table + QStringLiteral("CO=T00001:")},
        {"Special Columns", table + QStringLiteral("SCO=T00001:")},
        {"Table Privileges", table + QStringLiteral("TBLPRV=T00001:")},
        {"Database Privileges", big + QStringLiteral("DBPRV=BIG:")},
        {"Users", dsn + QStringLiteral("US=BENCH:")},
    };

    std::printf("%-20s %6s %9s %9s %9s %7s %7s %8s\n", "Level", "nodes", "query ms", "tree ms", "drawn ms", "ratio",
                "drawn/q", "peak MB");
    bool metAim = true;
    for (const Level &level : levels) {
        // Every level above is open, as the user would have opened it.
        QTreeWidgetItem *node = nullptr;
        for (qsizetype end = level.key.indexOf(':'); end >= 0; end = level.key.indexOf(':', end + 1)) {
            node = tree->Find(level.key.left(end + 1));
            if (!node)
                break;
            if (!node->isExpanded())
                tree->SetExpanded(node, true);
        }
        if (!node) {
            std::printf("%-20s not found in the tree\n", level.name);
            return EXIT_FAILURE;
        }
        const Expansion expansion = TimeExpansion(main, node);
        const int nodes = node->childCount();
        const CNodes::Entry entry = Nodes().Item(node);
        const QString sql = TreeExpansion::Statement(entry->NodeType(), entry->Key);
        if (sql.isEmpty()) {
            std::printf("%-20s %6d %9s %9.2f %9.2f %7s %7s %8.1f\n", level.name, nodes, "-", expansion.filled,
                        expansion.drawn, "-", "-", PeakMegabytes());
        } else {
            int rows = 0;
            const double queryMs = TimeQuery(Connections().Item(QStringLiteral("BENCH"))->db(), sql, rows);
            const double ratio = expansion.filled / queryMs;
            std::printf("%-20s %6d %9.2f %9.2f %9.2f %7.2f %7.2f %8.1f\n", level.name, nodes, queryMs,
                        expansion.filled, expansion.drawn, ratio, expansion.drawn / queryMs, PeakMegabytes());
            if (ratio > 1.5)
                metAim = false;
        }
        if (expansion.drawn > 200)
            metAim = false;
    }
    std::printf("\nMedians of %d rounds. \"tree\" is the expansion itself, its query included; \"drawn\" adds "
                "painting the tree.\nratio = tree / query. Aim: ratio <= 1.50 and no level drawn in more than 200 "
                "ms: %s\n",
                Rounds, metAim ? "met" : "missed");
    if (responder.Errors().size() > 0 || prompt.Questions().size() > 0) {
        std::printf("Unexpected: %d errors, %d messages\n", static_cast<int>(responder.Errors().size()),
                    static_cast<int>(prompt.Questions().size()));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
