// Prints the CPU time of Expand All through the window, of a database, of a
// whole data source and of a file, at catalogs of several sizes, beside its
// floor: a plain program of ODBC calls and a plain QTreeWidget
// (bench/floors/) that lists every folder by a query of its own and shows
// the same nodes, all open.
// A ratio that rises with the size is a cost that grows faster than the
// nodes shown.
//
// The catalog of size n holds the database BIG of n tables of five columns,
// each with five users' privileges, and n files of five fields; each figure
// says how many nodes its Expand All shows. Then one file of many fields:
// its Expand All opens one folder of as many leaves, so that a cost of each
// leaf that grows with the folder shows in the time a node, which is
// printed with the figure. Each round asks the command from the node's
// menu, answered Yes, as a person who clicked the node and then chose
// Expand All from its menu, and ends when the window has painted the
// result; the floor's round ends when its tree has. The node was collapsed
// before each round, and the floor's emptied.
// Every round checks that the floor shows the program's nodes, text for
// text. The time is the CPU time of the program's thread, which runs the
// driver and paints the window, so that other work on a busy machine does
// not count.
//
// The figures are taken off screen and then on a virtual X server of the
// benchmark's own, where every synchronous repaint is a round trip; each
// size runs in a process of its own. Runs with no arguments from its build
// folder. "--sizes A,B,..." sets the numbers of tables and files (100,800 by
// default), "--field-sizes A,B,..." the numbers of fields of the one file
// (3000,30000,100000); "0" leaves either part out. "--rounds N" sets the
// rounds per figure (3), "--x-server" takes only the figures on the X
// server.

#include "DirectCatalog.h"
#include "TestFixture.h"
#include "BenchGui.h"
#include "VirtualDisplay.h"
#include "ExpandAllFloor.h"
#include "PlainConnection.h"

#include "core/Connections.h"
#include "core/errors/Prompt.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/TreeEvents.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr char SizeFlag[] = "--size";
constexpr char FieldSizeFlag[] = "--field-size";
constexpr int Columns = 5;
const QString Source = QStringLiteral("BENCH");
const QString WideFile = QStringLiteral("WIDE");

QString Catalog(int n)
{
    return QStringLiteral("BEGIN;") + BenchSupport::BigFilesAndUsers(n, Columns) +
           BenchSupport::BigDatabase(n, Columns) + QStringLiteral("COMMIT;");
}

// The one file WIDE of n fields F000001 ..., four bytes each.
QString WideCatalog(int n)
{
    return QStringLiteral("BEGIN;INSERT INTO KX_FILE (FILE_NAME, OPEN_STRING, RECORD_SIZE) VALUES ('%1', "
                          "'/data/wide.dat', %2);")
               .arg(WideFile)
               .arg(4 * n) +
           BenchSupport::Numbers(QStringLiteral("f"), n) +
           QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, LENGTH, "
                          "PRECISION, SCALE, ENCRYPTED) SELECT '%1', i, printf('F%06d', i), 'CHARACTER', (i - 1) * 4, "
                          "4, 4, 0, 0 FROM f;COMMIT;")
               .arg(WideFile);
}

// The texts of the nodes below item, depth first, each indented by its
// level and marked "+" when it shows open, for comparing what two trees
// show. Only a node with children is asked whether it is open: the view
// looks for a node's row among its siblings to answer.
QStringList Shown(const QTreeWidgetItem *item, int level = 0)
{
    QStringList lines;
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem *child = item->child(i);
        lines << QString(level, QLatin1Char(' ')) + child->text(0) +
                     (child->childCount() > 0 && child->isExpanded() ? QStringLiteral(" +") : QString());
        lines << Shown(child, level + 1);
    }
    return lines;
}

// One Expand All: the program's node and menu item, and the floor's node
// with the fill that shows the same.
struct Measure {
    QString name;
    QString key;
    QString menuItem;
    QTreeWidgetItem *floorNode;
    std::function<void()> floorFill;
};

// The window and the floor's bare tree of one process, over the catalog
// the data source holds, and the rounds of each measure against them.
class Bench {
public:
    Bench(BenchSupport::WindowProcess &process, int rounds) : process_(process), rounds_(rounds)
    {
        BenchSupport::ShowMainWindow(main_);
        tree_ = main_.tvwExplorer();
        // The floor's tree shows what the program's does around the node, in
        // a window of the tree's size and font.
        bare_.setHeaderHidden(true);
        bare_.setUniformRowHeights(true);
        bare_.setFont(tree_->font());
        bare_.setIconSize(tree_->iconSize());
        bare_.resize(tree_->size());
        pictures_ = ExpandAllFloor::Pictures{bare_.style()->standardIcon(QStyle::SP_DirIcon),
                                             bare_.style()->standardIcon(QStyle::SP_FileIcon)};
        bareSource_ = new QTreeWidgetItem(&bare_, QStringList{Source});
        bareSource_->setIcon(0, pictures_.object);
    }

    const ExpandAllFloor::Pictures &Pictures() const { return pictures_; }
    // The floor's node of the data source.
    QTreeWidgetItem *BareSource() const { return bareSource_; }

    // Opens the program's nodes of these keys, as a person opens them, the
    // data source's first; false when one is missing, the data source did
    // not open or the last folder does not show the node of key.
    bool OpenDownTo(const QStringList &keys, const QString &key)
    {
        for (const QString &open : keys) {
            QTreeWidgetItem *node = tree_->Find(open);
            if (!node)
                return false;
            tree_->SetExpanded(node, true);
        }
        return Connections().Item(Source) && tree_->Find(key);
    }

    // The floor's tree as the program's stands around the node of object:
    // the data source's three folders, the one named folder open with the
    // object in it, the others closed over a child that stands for what
    // they hold; shown. Gives the object's item.
    QTreeWidgetItem *ShowBareAround(const QString &folder, const QString &object)
    {
        QTreeWidgetItem *open = nullptr;
        for (const QString &name : {QStringLiteral("Files"), QStringLiteral("Databases"), QStringLiteral("Users")}) {
            QTreeWidgetItem *item = Folder(bareSource_, name);
            if (name == folder)
                open = item;
            else
                new QTreeWidgetItem(item);
        }
        bareSource_->setExpanded(true);
        open->setExpanded(true);
        auto *item = new QTreeWidgetItem(open, QStringList{object});
        item->setIcon(0, pictures_.object);
        bare_.show();
        QCoreApplication::processEvents();
        return item;
    }

    // The rounds of one measure, then its figure; false, once said, when the
    // floor did not show the program's nodes. With perNode, the figure's
    // name gives the program's time a node as well.
    bool Run(const Measure &measure, bool perNode = false)
    {
        std::vector<double> program, floor, ratio;
        int nodes = 0;
        for (int round = 0; round < rounds_; ++round) {
            QTreeWidgetItem *node = tree_->Find(measure.key);
            if (!node)
                return false;
            tree_->SetExpanded(node, false);
            tree_->SetSelectedItem(node);
            main_.CurrentItem() = main_.NodeToDragItem(node);
            main_.DisplayNode();
            tree_->scrollToItem(node);
            QCoreApplication::processEvents();
            // The right button pressed on the node pops its menu.
            const QPoint at = tree_->visualItemRect(node).center();
            main_.TreeEventHandlers().tvwExplorer_MouseDown(2, 0, at.x(), at.y());
            main_.Menus().RefreshEnabled();
            QCoreApplication::processEvents();

            double start = BenchSupport::ThreadMilliseconds();
            process_.prompt.Answer(Prompt::Yes);
            main_.Menus().Item(measure.menuItem)->trigger();
            QCoreApplication::processEvents();
            program.push_back(BenchSupport::ThreadMilliseconds() - start);
            const QStringList programShows = Shown(tree_->Find(measure.key));

            qDeleteAll(measure.floorNode->takeChildren());
            QCoreApplication::processEvents();
            start = BenchSupport::ThreadMilliseconds();
            measure.floorFill();
            QCoreApplication::processEvents();
            floor.push_back(BenchSupport::ThreadMilliseconds() - start);
            ratio.push_back(program.back() / floor.back());
            if (!BenchSupport::SameRows(programShows, Shown(measure.floorNode))) {
                std::printf("The floor did not show the program's nodes.\n");
                return false;
            }
            nodes = static_cast<int>(programShows.size());
        }
        const double median = BenchSupport::Median(program);
        const QString shown = perNode ? QStringLiteral("%1 nodes, %2 µs a node")
                                            .arg(nodes)
                                            .arg(median * 1000.0 / std::max(1, nodes), 0, 'f', 1)
                                      : QStringLiteral("%1 nodes").arg(nodes);
        BenchSupport::PrintFigure(QStringLiteral("%1 (%2) / floor").arg(measure.name, shown), median,
                                  BenchSupport::Median(floor), BenchSupport::Median(ratio));
        return true;
    }

    // The end of the process's figures: false, once said, when the window
    // met a question or an error it was not meant to.
    bool EndedClean() const
    {
        std::printf("\n");
        return BenchSupport::EndedClean(process_.responder, process_.prompt);
    }

private:
    QTreeWidgetItem *Folder(QTreeWidgetItem *parent, const QString &text) const
    {
        auto *item = new QTreeWidgetItem(parent, QStringList{text});
        item->setIcon(0, pictures_.folder);
        return item;
    }

    BenchSupport::WindowProcess &process_;
    mdiMain main_;
    ExplorerTree *tree_ = nullptr;
    int rounds_;
    // The floor's tree, a window of its own beside the program's.
    QTreeWidget bare_;
    ExpandAllFloor::Pictures pictures_;
    QTreeWidgetItem *bareSource_ = nullptr;
};

const QString Dsn = QStringLiteral("DSN=%1:").arg(Source);

void PrintHeading(const QString &catalog, int rounds)
{
    std::printf("%s, %s; medians of %d rounds\n",
                qPrintable(QGuiApplication::platformName() == QLatin1String("xcb")
                               ? QStringLiteral("On an X server (%1)").arg(qEnvironmentVariable("DISPLAY"))
                               : QStringLiteral("Off screen")),
                qPrintable(catalog), rounds);
}

// Makes the data source's catalog by the script.
void MakeCatalog(const QString &script)
{
    DirectCatalog(TestFixture::AddDataSource(Source, TestFixture::Catalog::Fresh)).ExecScript(script);
}

// The figures of the database and the data source of one size, in this
// process.
int ExpandAllAtSize(BenchSupport::WindowProcess &process, int size, int rounds)
{
    MakeCatalog(Catalog(size));
    Bench bench(process, rounds);
    const QString databases = Dsn + QStringLiteral("DB=%1:").arg(Source);
    const QString big = databases + QStringLiteral("db=BIG:");
    if (!bench.OpenDownTo({Dsn, databases}, big))
        return EXIT_FAILURE;
    PlainConnection plain(Source.toStdString());
    QTreeWidgetItem *bareBig = bench.ShowBareAround(QStringLiteral("Databases"), QStringLiteral("BIG"));

    const ExpandAllFloor::Pictures &pictures = bench.Pictures();
    const std::vector<Measure> measures{
        {QStringLiteral("expand all of a database of %1 tables").arg(size), big, QStringLiteral("mnu_DBExpandAll"),
         bareBig, [&] { ExpandAllFloor::FillDatabase(plain, bareBig, "BIG", pictures); }},
        {QStringLiteral("expand all of a data source of %1 tables and %1 files").arg(size), Dsn,
         QStringLiteral("mnu_DSNExpandAll"), bench.BareSource(),
         [&] { ExpandAllFloor::FillDataSource(plain, bench.BareSource(), pictures); }},
    };
    PrintHeading(QStringLiteral("%1 tables of %2 columns and %1 files of %2 fields").arg(size).arg(Columns), rounds);
    for (const Measure &measure : measures)
        if (!bench.Run(measure))
            return EXIT_FAILURE;
    return bench.EndedClean() ? EXIT_SUCCESS : EXIT_FAILURE;
}

// The figure of the one file of as many fields, in this process.
int ExpandAllOfAFileAtSize(BenchSupport::WindowProcess &process, int fields, int rounds)
{
    MakeCatalog(WideCatalog(fields));
    Bench bench(process, rounds);
    const QString files = Dsn + QStringLiteral("FI=%1:").arg(Source);
    const QString wide = files + QStringLiteral("fi=%1:").arg(WideFile);
    if (!bench.OpenDownTo({Dsn, files}, wide))
        return EXIT_FAILURE;
    PlainConnection plain(Source.toStdString());
    QTreeWidgetItem *bareWide = bench.ShowBareAround(QStringLiteral("Files"), WideFile);

    const Measure measure{QStringLiteral("expand all of a file of %1 fields").arg(fields), wide,
                          QStringLiteral("mnu_FileExpandAll"), bareWide, [&] {
                              ExpandAllFloor::FillFile(plain, bareWide, WideFile.toStdString(), bench.Pictures());
                          }};
    PrintHeading(QStringLiteral("one file of %1 fields").arg(fields), rounds);
    if (!bench.Run(measure, true))
        return EXIT_FAILURE;
    return bench.EndedClean() ? EXIT_SUCCESS : EXIT_FAILURE;
}

// The sizes of a list, or none for "0".
QList<int> SizesOf(const char *list)
{
    return std::strcmp(list, "0") == 0 ? QList<int>{} : BenchSupport::ReadSizes(list);
}

}

int main(int argc, char **argv)
{
    BenchSupport::FindDefaults();
    int rounds = 3;
    int size = 0;
    int fieldSize = 0;
    QList<int> sizes{100, 800};
    QList<int> fieldSizes{3000, 30000, 100000};
    QStringList sizeLists{QStringLiteral("--sizes"), QStringLiteral("100,800"), QStringLiteral("--field-sizes"),
                          QStringLiteral("3000,30000,100000")};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], SizeFlag) == 0) {
            size = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], FieldSizeFlag) == 0) {
            fieldSize = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--sizes") == 0) {
            sizeLists[1] = QString::fromLocal8Bit(argv[i + 1]);
            sizes = SizesOf(argv[++i]);
        } else if (std::strcmp(argv[i], "--field-sizes") == 0) {
            sizeLists[3] = QString::fromLocal8Bit(argv[i + 1]);
            fieldSizes = SizesOf(argv[++i]);
        }
    }
    if (size > 0 || fieldSize > 0) {
        BenchSupport::WindowProcess process(argc, argv);
        return size > 0 ? ExpandAllAtSize(process, size, rounds) : ExpandAllOfAFileAtSize(process, fieldSize, rounds);
    }

    // The runs of the sizes take the server of this run from its
    // environment.
    const bool onX = BenchSupport::WantsVirtualDisplay(argc, argv);
    BenchSupport::VirtualDisplay display;
    if (onX && !display.Start())
        return EXIT_FAILURE;
    QCoreApplication app(argc, argv);
    const QStringList arguments{QStringLiteral("--rounds"), QString::number(rounds)};
    if (!BenchSupport::RunSizesApart(sizes, SizeFlag, arguments) ||
        !BenchSupport::RunSizesApart(fieldSizes, FieldSizeFlag, arguments))
        return EXIT_FAILURE;
    if (onX)
        return EXIT_SUCCESS;
    return BenchSupport::RunOnVirtualDisplay(arguments + sizeLists) ? EXIT_SUCCESS : EXIT_FAILURE;
}
