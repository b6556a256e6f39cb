// The users grid and the table privileges grid over large catalogs, each
// against the same query through the data layer plus a bare QTableWidget
// filled with the same cells, painting included on both sides; then the
// delete of a user who holds many privileges against the same DELETEs in
// one raw transaction.
//
// Runs with no arguments from its build folder: the stand-in driver and the
// catalog SQL are found beside it unless KX_STANDIN_DRIVER and KX_DATA_DIR
// say otherwise. "--users N" sets the number of users and of table
// privileges on one table (5000 by default), "--rounds N" the rounds per
// figure (5).

#include "BenchGui.h"
#include "TestFixture.h"

#include "DirectCatalog.h"
#include "core/Connections.h"
#include "core/catalog/PrivilegeSql.h"
#include "core/catalog/UserSql.h"
#include "editors/security/frmUsers.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/FlexGrid.h"

#include <QElapsedTimer>
#include <QTableWidget>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

double Time(int rounds, const std::function<void()> &before, const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        before();
        QElapsedTimer timer;
        timer.start();
        run();
        QCoreApplication::processEvents();
        times.push_back(BenchSupport::Milliseconds(timer));
    }
    return BenchSupport::Median(times);
}

// A user DOOMED with databases database privileges and tables table
// privileges (spread over the databases, 10 tables each at most).
QString DoomedUser(int databases, int tables)
{
    return QStringLiteral("DELETE FROM KX_USER WHERE USER_NAME = 'DOOMED';"
                          "DELETE FROM KX_DBPRV WHERE USER_NAME = 'DOOMED';"
                          "DELETE FROM KX_TBLPRV WHERE USER_NAME = 'DOOMED';"
                          "INSERT INTO KX_USER VALUES ('DOOMED', 'pw', '');") +
           BenchSupport::Numbers(QStringLiteral("d"), databases) +
           QStringLiteral("INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME) SELECT 'DOOMED', printf('D%05d', i) FROM d;") +
           BenchSupport::Numbers(QStringLiteral("t"), tables) +
           QStringLiteral("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) "
                          "SELECT printf('D%05d', (i - 1) / 5 % ") +
           QString::number(databases) + QStringLiteral(" + 1), printf('T%05d', i), 'DOOMED' FROM t;");
}

}

int main(int argc, char **argv)
{
    const BenchSupport::Options options = BenchSupport::ReadOptions(argc, argv, "--users", 5000);
    BenchSupport::FindDefaults();
    BenchSupport::WindowProcess process(argc, argv);

    const QString path = TestFixture::AddDataSource(QStringLiteral("BENCH"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(path);
    direct.ExecScript(BenchSupport::UsersOfBig(options.size));
    std::printf("Catalog: %d users, %d table privileges on BIG.T00001; median of %d rounds\n\n", options.size,
                options.size, options.rounds);

    mdiMain main;
    BenchSupport::ShowMainWindow(main);
    const QString dsn = QStringLiteral("BENCH");
    main.PaneDisplay(QStringLiteral("frmUsers"), {dsn});
    auto *users = qobject_cast<frmUsers *>(main.LoadedForm(QStringLiteral("frmUsers")));
    if (!users) {
        std::printf("The users grid is not registered.\n");
        return 1;
    }
    Database &db = Connections().Item(dsn)->db();
    QTableWidget bare;
    bare.resize(users->grd()->size());
    bare.show();
    const auto nothing = [] {};

    const double usersPane = Time(options.rounds, nothing, [&] { main.PaneDisplay(QStringLiteral("frmUsers"), {dsn}); });
    const double usersBare =
        Time(options.rounds, nothing, [&] { BenchSupport::FillBareTable(bare, db, UserSql::UsersGridQuery()); });
    BenchSupport::PrintFigure(QStringLiteral("users grid / bare"), usersPane, usersBare);

    const QStringList table{dsn, QStringLiteral("BIG"), QStringLiteral("T00001")};
    const double tablePane = Time(options.rounds, nothing, [&] { main.PaneDisplay(QStringLiteral("frmTBLPRVs"), table); });
    const double tableBare = Time(options.rounds, nothing, [&] {
        BenchSupport::FillBareTable(bare, db, PrivilegeSql::TablePrivilegesGridQuery(table[1], table[2]));
    });
    BenchSupport::PrintFigure(QStringLiteral("table privileges grid / bare"), tablePane, tableBare);

    // The user record pane's delete, in a catalog of its own so that the
    // users grid shown after it is small: one catalog change of three
    // DELETEs, the tree and the grid.
    const QString small = QStringLiteral("BENCHDEL");
    DirectCatalog smallDirect(TestFixture::AddDataSource(small, TestFixture::Catalog::Fresh));
    Database &smallDb = Connections().Item(small)->db();
    const auto doomed = [&] { smallDirect.ExecScript(DoomedUser(2000, 10000)); };
    const double deletePane = Time(options.rounds, doomed, [&] {
        process.prompt.Answer(Prompt::Yes);
        main.PaneDelete(QStringLiteral("frmUser"), {small, QStringLiteral("DOOMED")});
    });
    const bool gone = smallDirect.Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'DOOMED'") == QStringLiteral("0");
    const double deleteRaw = Time(options.rounds, doomed,
                                  [&] { BenchSupport::RunRaw(smallDb, UserSql::DeleteUser(QStringLiteral("DOOMED"))); });
    BenchSupport::PrintFigure(QStringLiteral("delete of a user with 2000 + 10000 privileges / bare"), deletePane,
                              deleteRaw);
    if (!gone)
        std::printf("The user was NOT deleted!\n");
    return process.responder.Unexpected() == 0 ? 0 : 1;
}
