// Prints the CPU time of Expand All through the window, of a database and of
// a whole data source, at catalogs of two sizes, beside its floor: a plain
// program of ODBC calls and a plain QTreeWidget (bench/floors/) that lists
// every folder by a query of its own and shows the same nodes, all open.
// A ratio that rises with the size is a cost that grows faster than the
// nodes shown.
//
// The catalog of size n holds the database BIG of n tables of five columns,
// each with five users' privileges, and n files of five fields; each figure
// says how many nodes its Expand All shows. Each round asks the command
// from the node's menu, answered Yes, as a person who clicked the node and
// then chose Expand All from its menu, and ends when the window has painted
// the result; the floor's round ends when its tree has. The node was
// collapsed before each round, and the floor's emptied.
// Every round checks that the floor shows the program's nodes, text for
// text. The time is the CPU time of the program's thread, which runs the
// driver and paints the window, so that other work on a busy machine does
// not count.
//
// The figures are taken off screen and then on a virtual X server of the
// benchmark's own, where every synchronous repaint is a round trip; each
// size runs in a process of its own. Runs with no arguments from its build
// folder. "--sizes A,B,..." sets the numbers of tables and files (100,800 by
// default), "--rounds N" the rounds per figure (3), "--x-server" takes only
// the figures on the X server.

#include "DirectCatalog.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "TestFixture.h"
#include "BenchGui.h"
#include "VirtualDisplay.h"
#include "ExpandAllFloor.h"
#include "PlainConnection.h"
#include "app/AllPanes.h"

#include "core/Connections.h"
#include "core/errors/Prompt.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/TreeEvents.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QApplication>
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
constexpr int Columns = 5;
const QString Source = QStringLiteral("BENCH");

QString Catalog(int n)
{
    return QStringLiteral("BEGIN;") + BenchSupport::BigFilesAndUsers(n, Columns) +
           BenchSupport::BigDatabase(n, Columns) + QStringLiteral("COMMIT;");
}

// The texts of the nodes below item, depth first, each indented by its
// level and marked "+" when it shows open, for comparing what two trees
// show.
QStringList Shown(const QTreeWidgetItem *item, int level = 0)
{
    QStringList lines;
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem *child = item->child(i);
        lines << QString(level, QLatin1Char(' ')) + child->text(0) +
                     (child->isExpanded() && child->childCount() > 0 ? QStringLiteral(" +") : QString());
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

// The figures of one size, in this process.
int ExpandAllAtSize(int argc, char **argv, int size, int rounds)
{
    TestFixture::Prepare();
    QApplication app(argc, argv);
    RegisterAllPanes();
    ScriptedPrompt prompt;
    ScriptedResponder responder;

    DirectCatalog(TestFixture::AddDataSource(Source, TestFixture::Catalog::Fresh)).ExecScript(Catalog(size));

    mdiMain main;
    BenchSupport::ShowMainWindow(main);
    ExplorerTree *tree = main.tvwExplorer();
    const QString dsn = QStringLiteral("DSN=%1:").arg(Source);
    const QString databases = dsn + QStringLiteral("DB=%1:").arg(Source);
    const QString big = databases + QStringLiteral("db=BIG:");
    // The data source open and its databases listed, as a person opens them.
    for (const QString &key : {dsn, databases}) {
        QTreeWidgetItem *node = tree->Find(key);
        if (!node)
            return EXIT_FAILURE;
        tree->SetExpanded(node, true);
    }
    if (!Connections().Item(Source) || !tree->Find(big))
        return EXIT_FAILURE;
    PlainConnection plain(Source.toStdString());

    // The floor's tree shows what the program's does around the node, in a
    // window of the tree's size and font.
    QTreeWidget bare;
    bare.setHeaderHidden(true);
    bare.setUniformRowHeights(true);
    bare.setFont(tree->font());
    bare.setIconSize(tree->iconSize());
    bare.resize(tree->size());
    const ExpandAllFloor::Pictures pictures{bare.style()->standardIcon(QStyle::SP_DirIcon),
                                            bare.style()->standardIcon(QStyle::SP_FileIcon)};
    auto *bareSource = new QTreeWidgetItem(&bare, QStringList{Source});
    bareSource->setIcon(0, pictures.object);
    const auto folder = [&](QTreeWidgetItem *parent, const QString &text) {
        auto *item = new QTreeWidgetItem(parent, QStringList{text});
        item->setIcon(0, pictures.folder);
        return item;
    };
    QTreeWidgetItem *bareDatabases = nullptr;
    const auto scaffold = [&] {
        qDeleteAll(bareSource->takeChildren());
        new QTreeWidgetItem(folder(bareSource, QStringLiteral("Files")));
        bareDatabases = folder(bareSource, QStringLiteral("Databases"));
        new QTreeWidgetItem(folder(bareSource, QStringLiteral("Users")));
        bareSource->setExpanded(true);
        bareDatabases->setExpanded(true);
    };
    scaffold();
    auto *bareBig = new QTreeWidgetItem(bareDatabases, QStringList{QStringLiteral("BIG")});
    bareBig->setIcon(0, pictures.object);
    bare.show();
    QCoreApplication::processEvents();

    const std::vector<Measure> measures{
        {QStringLiteral("expand all of a database of %1 tables").arg(size), big, QStringLiteral("mnu_DBExpandAll"),
         bareBig, [&] { ExpandAllFloor::FillDatabase(plain, bareBig, "BIG", pictures); }},
        {QStringLiteral("expand all of a data source of %1 tables and %1 files").arg(size), dsn,
         QStringLiteral("mnu_DSNExpandAll"), bareSource,
         [&] { ExpandAllFloor::FillDataSource(plain, bareSource, pictures); }},
    };
    std::printf("%s, %d tables of %d columns and %d files of %d fields; medians of %d rounds\n",
                qPrintable(QGuiApplication::platformName() == QLatin1String("xcb")
                               ? QStringLiteral("On an X server (%1)").arg(qEnvironmentVariable("DISPLAY"))
                               : QStringLiteral("Off screen")),
                size, Columns, size, Columns, rounds);
    for (const Measure &measure : measures) {
        std::vector<double> program, floor, ratio;
        int nodes = 0;
        for (int round = 0; round < rounds; ++round) {
            QTreeWidgetItem *node = tree->Find(measure.key);
            if (!node)
                return EXIT_FAILURE;
            tree->SetExpanded(node, false);
            tree->SetSelectedItem(node);
            main.CurrentItem() = main.NodeToDragItem(node);
            main.DisplayNode();
            tree->scrollToItem(node);
            QCoreApplication::processEvents();
            // The right button pressed on the node pops its menu.
            const QPoint at = tree->visualItemRect(node).center();
            main.TreeEventHandlers().tvwExplorer_MouseDown(2, 0, at.x(), at.y());
            main.Menus().RefreshEnabled();
            QCoreApplication::processEvents();

            double start = BenchSupport::ThreadMilliseconds();
            prompt.Answer(Prompt::Yes);
            main.Menus().Item(measure.menuItem)->trigger();
            QCoreApplication::processEvents();
            program.push_back(BenchSupport::ThreadMilliseconds() - start);
            const QStringList programShows = Shown(tree->Find(measure.key));

            qDeleteAll(measure.floorNode->takeChildren());
            QCoreApplication::processEvents();
            start = BenchSupport::ThreadMilliseconds();
            measure.floorFill();
            QCoreApplication::processEvents();
            floor.push_back(BenchSupport::ThreadMilliseconds() - start);
            ratio.push_back(program.back() / floor.back());
            if (!BenchSupport::SameRows(programShows, Shown(measure.floorNode))) {
                std::printf("The floor did not show the program's nodes.\n");
                return EXIT_FAILURE;
            }
            nodes = static_cast<int>(programShows.size());
        }
        BenchSupport::PrintFigure(QStringLiteral("%1 (%2 nodes) / floor").arg(measure.name).arg(nodes),
                                  BenchSupport::Median(program), BenchSupport::Median(floor),
                                  BenchSupport::Median(ratio));
    }
    std::printf("\n");
    const bool clean = BenchSupport::EndedClean(responder, prompt);
    return clean ? EXIT_SUCCESS : EXIT_FAILURE;
}

}

int main(int argc, char **argv)
{
    BenchSupport::FindDefaults();
    int rounds = 3;
    int size = 0;
    QList<int> sizes{100, 800};
    QStringList sizeList{QStringLiteral("100,800")};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], SizeFlag) == 0) {
            size = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--sizes") == 0) {
            sizeList = QStringList{QString::fromLocal8Bit(argv[i + 1])};
            sizes = BenchSupport::ReadSizes(argv[++i]);
        }
    }
    if (size > 0)
        return ExpandAllAtSize(argc, argv, size, rounds);

    // The runs of the sizes take the server of this run from its
    // environment.
    const bool onX = BenchSupport::WantsVirtualDisplay(argc, argv);
    BenchSupport::VirtualDisplay display;
    if (onX && !display.Start())
        return EXIT_FAILURE;
    QCoreApplication app(argc, argv);
    const QStringList arguments{QStringLiteral("--rounds"), QString::number(rounds)};
    if (!BenchSupport::RunSizesApart(sizes, SizeFlag, arguments))
        return EXIT_FAILURE;
    if (onX)
        return EXIT_SUCCESS;
    return BenchSupport::RunOnVirtualDisplay(arguments + QStringList{QStringLiteral("--sizes")} + sizeList)
               ? EXIT_SUCCESS
               : EXIT_FAILURE;
}
