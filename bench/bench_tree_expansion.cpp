// Expands and collapses every level of the explorer tree over a large
// catalog and prints, per level, the time the real tree takes against the
// level's query through the data layer plus a bare QTreeWidget doing the same
// to the same items (texts, icons, one placeholder child each, updates off),
// painting included on both sides. Every round runs the tree, then the bare
// tree, then the query, and is compared within itself. Times are the CPU
// time of the program's thread (it paints off screen in that thread as
// well), so that other work on a busy machine does not count.
//
// Runs with no arguments from its build folder: the stand-in driver and the
// catalog SQL are found beside it unless KX_STANDIN_DRIVER and KX_DATA_DIR
// say otherwise. "--objects N" sets the size of every listed level (tables,
// files, users, the first table's columns, the first file's fields and the
// privileges; 2000 by default), "--rounds N" the rounds per figure (5).

#include "DirectCatalog.h"
#include "TestFixture.h"
#include "BenchGui.h"

#include "core/Connections.h"
#include "core/dao/Recordset.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/TreeExpansion.h"
#include "shell/window/mdiMain.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

using BenchSupport::Numbers;

// The tables and files other than the first have this many columns and
// fields, so that the listing queries filter a catalog of a realistic shape.
constexpr int ColumnsPerTable = 20;

// Every listed level of the benchmark holds n objects: the tables of BIG,
// the files, the users, the columns of T00001, the fields of F00001 and the
// privileges of the users on BIG and on T00001.
void BuildLargeCatalog(const QString &path, int n)
{
    DirectCatalog direct(path);
    direct.ExecScript(
        QStringLiteral("BEGIN;") +
        QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME, DEFAULT_DIRECTORY) VALUES ('BIG', '/data/big');") +
        Numbers("t", n) +
        QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE) "
                       "SELECT 'BIG', printf('T%05d', i), 'TABLE' FROM t;") +
        Numbers("t", n, "c", ColumnsPerTable) +
        QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, COLUMN_TYPE) "
                       "SELECT 'BIG', printf('T%05d', t.i), c.i, printf('C%02d', c.i), 0 FROM t, c WHERE t.i > 1;") +
        Numbers("c", n) +
        QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, COLUMN_TYPE) "
                       "SELECT 'BIG', 'T00001', i, printf('C%05d', i), 0 FROM c;") +
        Numbers("f", n) + QStringLiteral("INSERT INTO KX_FILE (FILE_NAME) SELECT printf('F%05d', i) FROM f;") +
        Numbers("f", n, "d", ColumnsPerTable) +
        QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET) "
                       "SELECT printf('F%05d', f.i), d.i, printf('D%02d', d.i), (d.i - 1) * 4 FROM f, d "
                       "WHERE f.i > 1;") +
        Numbers("d", n) +
        QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET) "
                       "SELECT 'F00001', i, printf('D%05d', i), (i - 1) * 4 FROM d;") +
        BenchSupport::UsersOfBig(n) + QStringLiteral("COMMIT;"));
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Measures the CPU time of the calling thread.
class Stopwatch {
public:
    Stopwatch() { Start(); }
    void Start() { start_ = BenchSupport::ThreadMilliseconds(); }
    double Milliseconds() const { return BenchSupport::ThreadMilliseconds() - start_; }

private:
    double start_ = 0;
};

struct Timing {
    double expand;   // expansion and painting
    double collapse; // collapse and painting
};

// The real tree, from a collapsed node with its placeholder to the painted
// level and back.
Timing ProgramRound(ExplorerTree *tree, QTreeWidgetItem *node)
{
    Stopwatch timer;
    tree->SetExpanded(node, true);
    QCoreApplication::processEvents();
    const double expand = timer.Milliseconds();
    timer.Start();
    tree->SetExpanded(node, false);
    QCoreApplication::processEvents();
    return {expand, timer.Milliseconds()};
}

// Gives the bare tree plain items with the program tree's texts, pictures,
// colours and fonts, and its open levels, so that both lay out and paint the
// same rows; returns the copy of node.
QTreeWidgetItem *CopyTree(const QTreeWidget &from, QTreeWidget &to, const QTreeWidgetItem *node)
{
    to.clear();
    QTreeWidgetItem *copyOfNode = nullptr;
    const std::function<QTreeWidgetItem *(const QTreeWidgetItem *)> copy = [&](const QTreeWidgetItem *original) {
        auto *item = new QTreeWidgetItem(QStringList{original->text(0)});
        item->setIcon(0, original->icon(0));
        if (original->data(0, Qt::ForegroundRole).isValid())
            item->setForeground(0, original->foreground(0));
        if (original->data(0, Qt::FontRole).isValid())
            item->setFont(0, original->font(0));
        QList<QTreeWidgetItem *> children;
        for (int i = 0; i < original->childCount(); ++i)
            children.append(copy(original->child(i)));
        item->addChildren(children);
        if (original == node)
            copyOfNode = item;
        return item;
    };
    const std::function<void(const QTreeWidgetItem *, QTreeWidgetItem *)> open = [&](const QTreeWidgetItem *original,
                                                                                         QTreeWidgetItem *item) {
        if (original->isExpanded())
            item->setExpanded(true);
        for (int i = 0; i < original->childCount(); ++i)
            open(original->child(i), item->child(i));
    };
    for (int i = 0; i < from.topLevelItemCount(); ++i) {
        to.addTopLevelItem(copy(from.topLevelItem(i)));
        open(from.topLevelItem(i), to.topLevelItem(i));
    }
    return copyOfNode;
}

// Qt alone on a copy of the program's tree: the level's items made and added
// at once under the copy of its node with updates off, then painted; and the
// level taken away again, the node left with one placeholder.
class BareLevel {
public:
    // Copies the tree while node shows its level.
    BareLevel(const ExplorerTree *tree, QTreeWidget &bare, const QTreeWidgetItem *node) : bare_(bare)
    {
        for (int i = 0; i < node->childCount(); ++i)
            items_.push_back({node->child(i)->text(0), node->child(i)->icon(0), node->child(i)->childCount() > 0});
        parent_ = CopyTree(*tree, bare, node);
        parent_->setExpanded(false);
        qDeleteAll(parent_->takeChildren());
        new QTreeWidgetItem(parent_);
        QCoreApplication::processEvents();
    }
    ~BareLevel()
    {
        bare_.clear();
        QCoreApplication::processEvents();
    }
    BareLevel(const BareLevel &) = delete;
    BareLevel &operator=(const BareLevel &) = delete;

    Timing Round()
    {
        Stopwatch timer;
        bare_.setUpdatesEnabled(false);
        qDeleteAll(parent_->takeChildren());
        QList<QTreeWidgetItem *> children;
        children.reserve(static_cast<qsizetype>(items_.size()));
        for (const Item &item : items_) {
            auto *child = new QTreeWidgetItem(QStringList{item.text});
            child->setIcon(0, item.icon);
            if (item.placeholder)
                new QTreeWidgetItem(child);
            children.append(child);
        }
        parent_->addChildren(children);
        parent_->setExpanded(true);
        bare_.setUpdatesEnabled(true);
        QCoreApplication::processEvents();
        const double expand = timer.Milliseconds();

        timer.Start();
        bare_.setUpdatesEnabled(false);
        parent_->setExpanded(false);
        qDeleteAll(parent_->takeChildren());
        new QTreeWidgetItem(parent_);
        bare_.setUpdatesEnabled(true);
        QCoreApplication::processEvents();
        return {expand, timer.Milliseconds()};
    }

private:
    // What the bare tree fills the level with: the program's own children.
    struct Item {
        QString text;
        QIcon icon;
        bool placeholder;
    };
    QTreeWidget &bare_;
    std::vector<Item> items_;
    QTreeWidgetItem *parent_ = nullptr;
};

// The level's query alone: run, and every row's name read, as the tree
// reads them.
double QueryRound(Database &db, const QString &sql)
{
    if (sql.isEmpty())
        return 0.0;
    Stopwatch timer;
    Recordset records = db.OpenRecordset(sql);
    int rows = 0;
    for (; !records.EOF_(); records.MoveNext()) {
        const QString name = records.Fields(0).Text();
        rows += name.isNull() ? 0 : 1;
    }
    return timer.Milliseconds();
}

// The medians of a level's rounds. The ratios are taken round by round, the
// tree's figures against the bare ones measured right after them, so that a
// machine that slows down or speeds up between rounds moves both sides.
struct LevelFigures {
    double query = 0;
    double bareExpand = 0;
    double expand = 0;
    double expandRatio = 0;
    double bareCollapse = 0;
    double collapse = 0;
    double collapseRatio = 0;
};

LevelFigures TimeLevel(ExplorerTree *tree, QTreeWidget &bare, QTreeWidgetItem *node, Database &db, int rounds)
{
    const CNodes::Entry entry = Nodes().Item(node);
    const QString sql = TreeExpansion::Statement(entry->NodeType(), entry->Key);
    BareLevel bareLevel(tree, bare, node);
    tree->SetExpanded(node, false);
    QCoreApplication::processEvents();
    std::vector<double> columns[7];
    for (int round = 0; round < rounds; ++round) {
        const Timing program = ProgramRound(tree, node);
        const Timing qt = bareLevel.Round();
        const double query = QueryRound(db, sql);
        const double values[7] = {query,       qt.expand,        program.expand, program.expand / (query + qt.expand),
                                  qt.collapse, program.collapse, program.collapse / qt.collapse};
        for (int i = 0; i < 7; ++i)
            columns[i].push_back(values[i]);
    }
    tree->SetExpanded(node, true);
    QCoreApplication::processEvents();
    using BenchSupport::Median;
    return {Median(columns[0]), Median(columns[1]), Median(columns[2]), Median(columns[3]),
            Median(columns[4]), Median(columns[5]), Median(columns[6])};
}

struct Level {
    const char *name;
    QString key;
};

}

int main(int argc, char **argv)
{
    const BenchSupport::Options options = BenchSupport::ReadOptions(argc, argv, "--objects", 2000);
    BenchSupport::FindDefaults();
    BenchSupport::WindowProcess process(argc, argv);

    QElapsedTimer build;
    build.start();
    const QString path = TestFixture::AddDataSource(QStringLiteral("BENCH"), TestFixture::Catalog::Fresh);
    BuildLargeCatalog(path, options.size);
    std::printf("Catalog: %d objects in every listed level (tables of one database, columns of a table, files, "
                "fields of a file, users, privileges; built in %.0f ms)\n\n",
                options.size, static_cast<double>(build.elapsed()));

    mdiMain main;
    BenchSupport::ShowMainWindow(main);
    ExplorerTree *tree = main.tvwExplorer();

    // The bare tree draws as many rows as the real one, in the same font.
    QTreeWidget bare;
    bare.setHeaderHidden(true);
    bare.setUniformRowHeights(true);
    bare.setFont(tree->font());
    bare.setIconSize(tree->iconSize());
    bare.resize(tree->size());
    bare.show();
    QCoreApplication::processEvents();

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

    std::printf("%-20s %6s | %8s %8s %8s %6s | %8s %8s %6s | %7s\n", "Level", "nodes", "query", "bare", "tree",
                "ratio", "bare", "tree", "ratio", "peak MB");
    std::printf("%-20s %6s | %8s %8s %8s %6s | %8s %8s %6s |\n", "", "", "ms", "fill ms", "expand", "", "take ms",
                "collapse", "");
    bool metAim = true;
    struct ScriptLine {
        QString measure;
        double program;
        double bare;
        double ratio;
    };
    std::vector<ScriptLine> scriptLines;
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
        const int nodes = node->childCount();
        const LevelFigures figures =
            TimeLevel(tree, bare, node, Connections().Item(QStringLiteral("BENCH"))->db(), options.rounds);
        const double expandRatio = figures.expandRatio;
        const double collapseRatio = figures.collapseRatio;
        std::printf("%-20s %6d | %8.2f %8.2f %8.2f %6.2f | %8.2f %8.2f %6.2f | %7.1f\n", level.name, nodes,
                    figures.query, figures.bareExpand, figures.expand, expandRatio, figures.bareCollapse,
                    figures.collapse, collapseRatio, PeakMegabytes());
        scriptLines.push_back({QStringLiteral("expand %1 / bare").arg(QLatin1String(level.name)), figures.expand,
                               figures.query + figures.bareExpand, expandRatio});
        scriptLines.push_back({QStringLiteral("collapse %1 / bare").arg(QLatin1String(level.name)), figures.collapse,
                               figures.bareCollapse, collapseRatio});
        if (nodes >= 100 && (expandRatio > 1.5 || collapseRatio > 1.5))
            metAim = false;
    }
    std::printf("\n");
    for (const ScriptLine &line : scriptLines)
        BenchSupport::PrintFigure(line.measure, line.program, line.bare, line.ratio);
    std::printf("\nMedians of %d rounds, painting included. Expand ratio = tree / (query + bare fill); collapse "
                "ratio = tree / bare take; each the median of the rounds' own ratios.\nAim: both ratios <= 1.50 "
                "for every level of 100 nodes or more: %s\n",
                options.rounds, metAim ? "met" : "missed");
    if (process.responder.Errors().size() > 0 || process.prompt.Questions().size() > 0) {
        std::printf("Unexpected: %d errors, %d messages\n", static_cast<int>(process.responder.Errors().size()),
                    static_cast<int>(process.prompt.Questions().size()));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
