// Shows the grid of a data source's files over a large catalog and prints the
// time the real pane takes against the same query through the data layer
// plus a bare QTableWidget filled with the same cells, painting included on
// both sides; then the time of one row committed from the grid.
//
// Runs with no arguments from its build folder: the stand-in driver and the
// catalog SQL are found beside it unless KX_STANDIN_DRIVER and KX_DATA_DIR
// say otherwise. "--files N" sets the number of files (1000 by default),
// "--rounds N" the rounds per figure (5).

#include "TestFixture.h"
#include "BenchGui.h"

#include "DirectCatalog.h"
#include "core/Connections.h"
#include "core/catalog/FileSql.h"
#include "core/dao/Recordset.h"
#include "editors/files/frmFiles.h"
#include "shell/explorer/NodeKey.h"
#include "shell/explorer/TreeNavigation.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/modBoundControls.h"

#include <QElapsedTimer>
#include <QTableWidget>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The median of rounds runs of run, its pending events and painting
// included.
double Time(int rounds, const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        QCoreApplication::processEvents();
        times.push_back(BenchSupport::Milliseconds(timer));
    }
    return BenchSupport::Median(times);
}

}

int main(int argc, char **argv)
{
    const BenchSupport::Options options = BenchSupport::ReadOptions(argc, argv, "--files", 1000);
    BenchSupport::FindDefaults();
    BenchSupport::WindowProcess process(argc, argv);

    const QString path = TestFixture::AddDataSource(QStringLiteral("BENCH"), TestFixture::Catalog::Fresh);
    DirectCatalog(path).ExecScript(
        BenchSupport::Numbers(QStringLiteral("f"), options.size) +
        QStringLiteral("INSERT INTO KX_FILE SELECT printf('F%05d', i), printf('/data/f%05d.dat', i), i % 4096, "
                       "'INDEXED', 'FIXED', 'File number ' || i FROM f;"));
    std::printf("Catalog: %d files; median of %d rounds\n\n", options.size, options.rounds);

    mdiMain main;
    BenchSupport::ShowMainWindow(main);
    const QString dsn = QStringLiteral("BENCH");
    // As a user reaches the grid: through the data source's Files folder.
    modGUI::SelectNodeByKey(NodeKey::Build({{QStringLiteral("DSN"), dsn}, {QStringLiteral("FI"), dsn}}));
    main.PaneDisplay(QStringLiteral("frmFiles"), {dsn});
    auto *pane = qobject_cast<frmFiles *>(main.LoadedForm(QStringLiteral("frmFiles")));
    if (!pane) {
        std::printf("The files grid is not registered.\n");
        return 1;
    }

    const double real = Time(options.rounds, [&] { main.PaneDisplay(QStringLiteral("frmFiles"), {dsn}); });

    QTableWidget bare;
    bare.resize(pane->grd()->size());
    bare.show();
    Database &db = Connections().Item(dsn)->db();
    const QString query = FileSql::FilesGridQuery(false);
    const double raw = Time(options.rounds, [&] { BenchSupport::FillBareTable(bare, db, query); });
    BenchSupport::PrintFigure(QStringLiteral("files grid / bare"), real, raw);

    // One stored row changed and left: its UPDATE and the Files folder of
    // the tree read again.
    FlexGrid *grid = pane->grd();
    int round = 0;
    const double commit = Time(options.rounds, [&] {
        grid->SetRow(1);
        grid->SetCol(1);
        pane->grd_DblClick();
        modBoundControls::SetValue(pane->CellEditor(), QStringLiteral("/moved/%1").arg(++round));
        grid->SetRow(2);
    });
    const bool written = db.OpenRecordset(FileSql::SelectFile(grid->TextMatrix(1, 0)))
                             .Fields(QStringLiteral("OPEN_STRING"))
                             .Text() == QStringLiteral("/moved/%1").arg(round);
    std::printf("commit of one changed row: %.1f ms%s\n", commit, written ? "" : "  (not written!)");
    return process.responder.Unexpected() == 0 ? 0 : 1;
}
