// A user of many privileges renamed in its pane, and deleted from it: the
// rename carries the new name into every database and table privilege of
// the user, a batch of their keys at a time, the keys read before the
// pane's change opens its transaction; the delete takes them along. Both
// then carry the change into the privileges the tree shows. What is
// measured is what each holds: each side runs once in a fresh process,
// the program's through the window's user pane on its data source, the
// driver set to hand a query's rows over as they are fetched (StepAPI = 1),
// which it does outside a transaction only, and prints the peak resident
// memory the work added to what the process held, and its CPU time,
// beside its floor's. The rename's floor reads every privilege row of the
// user, one at a time and none kept, and then renames them by one UPDATE
// per catalog table in one transaction; the delete's floor sends the three
// DELETEs in one transaction (bench/floors/ReadThenWriteFloor). The two
// catalogs must end alike.
//
// "--sizes A,B,..." sets the privileges of the user (100000,300000 by
// default), half of them database privileges and half table privileges.

#include "BenchGui.h"
#include "BenchSupport.h"
#include "DirectCatalog.h"
#include "PlainConnection.h"
#include "ReadThenWriteFloor.h"
#include "RenameChild.h"
#include "TestFixture.h"

#include "core/Connections.h"
#include "core/Settings.h"
#include "editors/security/frmUser.h"
#include "shell/window/mdiMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr char RenameFlag[] = "--rename-child";
constexpr char DeleteFlag[] = "--delete-child";
const QString OldName = QStringLiteral("BIG");
const QString NewName = QStringLiteral("VAST");

void BuildCatalog(const QString &path, int privileges)
{
    const int databases = privileges / 2, tables = privileges - databases;
    DirectCatalog(path).ExecScript(
        QStringLiteral("BEGIN;"
                       "INSERT INTO KX_USER VALUES ('BIG', 'pw', 'Holds many privileges');") +
        BenchSupport::Numbers(QStringLiteral("d"), databases) +
        QStringLiteral("INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, ALLOW_SELECT) SELECT 'BIG', "
                       "printf('D%06d', i), 1 FROM d;") +
        BenchSupport::Numbers(QStringLiteral("t"), tables) +
        QStringLiteral("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT) SELECT "
                       "printf('D%06d', (i - 1) / 5 + 1), printf('T%06d', i), 'BIG', 1 FROM t;"
                       "COMMIT;"));
}

bool ByFloor(PlainConnection &plain, bool renamed)
{
    using ReadThenWriteFloor::Literal;
    const std::string where = " WHERE USER_NAME = " + Literal(OldName.toStdString());
    if (!renamed)
        return ReadThenWriteFloor::Run(plain, {},
                                       {"DELETE FROM KX_TBLPRV" + where, "DELETE FROM KX_DBPRV" + where,
                                        "DELETE FROM KX_USER" + where}) == 0;
    const std::string to = Literal(NewName.toStdString());
    return ReadThenWriteFloor::Run(plain, {"SELECT * FROM KX_DBPRV" + where, "SELECT * FROM KX_TBLPRV" + where},
                                   {"UPDATE KX_USER SET USER_NAME = " + to + ", USER_PASSWORD = ''" + where,
                                    "UPDATE KX_DBPRV SET USER_NAME = " + to + where,
                                    "UPDATE KX_TBLPRV SET USER_NAME = " + to + where}) > 0;
}

// The user renamed through its pane, as a person does: the name typed over,
// OK, and No to whether to give a password now.
bool RenameInPane(BenchSupport::WindowProcess &process, mdiMain &main, const QString &dsn)
{
    main.PaneEdit(QStringLiteral("frmUser"), {dsn, OldName});
    auto *pane = qobject_cast<frmUser *>(main.LoadedForm(QStringLiteral("frmUser")));
    if (!pane)
        return false;
    pane->SetText(QStringLiteral("USER_NAME"), NewName);
    process.prompt.Answer(Prompt::No);
    pane->cmdAction()->click();
    return pane->RowKey() == NewName;
}

bool DeleteInPane(BenchSupport::WindowProcess &process, mdiMain &main, const QString &dsn)
{
    process.prompt.Answer(Prompt::Yes);
    main.PaneDelete(QStringLiteral("frmUser"), {dsn, OldName});
    return true;
}

// One side in a process of its own, as RenameChild::Run runs one, with the
// program's window shown.
int RunChild(int argc, char **argv, bool renamed)
{
    const QString side = QString::fromLocal8Bit(argv[2]);
    const QString catalog = QString::fromLocal8Bit(argv[3]);
    const QString out = QString::fromLocal8Bit(argv[4]);
    BenchSupport::FindDefaults();
    BenchSupport::WindowProcess process(argc, argv);
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), 1);
    const QString dsn = QStringLiteral("PRIVILEGED");
    const QString path = TestFixture::AddDataSourceReadingRowByRow(dsn, TestFixture::Catalog::Empty);
    QFile::remove(path);
    if (!QFile::copy(catalog, path))
        return EXIT_FAILURE;
    std::optional<mdiMain> main;
    std::optional<PlainConnection> plain;
    if (side == QLatin1String("program")) {
        main.emplace();
        BenchSupport::ShowMainWindow(*main);
        if (!Connections().Item(dsn))
            return EXIT_FAILURE;
    } else {
        plain.emplace(dsn.toStdString());
    }
    BenchSupport::Peak peak;
    peak.Reset();
    const double started = BenchSupport::ThreadMilliseconds();
    const bool done = main ? (renamed ? RenameInPane(process, *main, dsn) : DeleteInPane(process, *main, dsn))
                           : ByFloor(*plain, renamed);
    const double cpu = BenchSupport::ThreadMilliseconds() - started;
    const double added = peak.Above();
    const double all = BenchSupport::ProcStatus("VmHWM:");
    if (!done || !BenchSupport::EndedClean(process.responder, process.prompt))
        return EXIT_FAILURE;
    main.reset();
    Connections().Clear();
    plain.reset();
    return RenameChild::Report(path, out, added, all, cpu);
}

}

int main(int argc, char **argv)
{
    if (RenameChild::IsChild(argc, argv, RenameFlag))
        return RunChild(argc, argv, true);
    if (RenameChild::IsChild(argc, argv, DeleteFlag))
        return RunChild(argc, argv, false);
    BenchSupport::FindDefaults();
    TestFixture::Prepare();
    QCoreApplication app(argc, argv);
    const QList<int> sizes = BenchSupport::SizesOption(argc, argv, "--sizes", {100000, 300000});
    std::printf("Peak resident memory a user's rename and delete in its pane add to what their process held, in "
                "MB, and their CPU time, beside their floors': the rename's reads every privilege of the user one "
                "at a time and keeps none; the delete's reads nothing. Each side runs once in a fresh process, the "
                "driver set to hand rows over as they are fetched (StepAPI = 1), which it does outside a "
                "transaction only. Half the privileges on databases, half on tables.\n");
    bool taken = true;
    for (const bool renamed : {true, false}) {
        const char *what = renamed ? "rename" : "delete";
        taken = taken && RenameChild::EachSize(
                             renamed ? RenameFlag : DeleteFlag, sizes, BuildCatalog,
                             [what](int size, bool, const QList<double> &program, const QList<double> &floor) {
                                 std::printf("user %s in its pane peak memory at %d privileges, rows read as "
                                             "fetched, in a transaction, in all %.1f MB and %.1f MB / floor: %.1f "
                                             "MB %.1f MB %.2f\n",
                                             what, size, program.value(1), floor.value(1), program.value(0),
                                             floor.value(0), floor.value(0) > 0 ? program.value(0) / floor.value(0)
                                                                                : 0.0);
                                 BenchSupport::PrintFigure(
                                     QStringLiteral("user %1 in its pane CPU at %2 privileges").arg(what).arg(size),
                                     program.value(2), floor.value(2));
                             },
                             {true});
    }
    return taken ? EXIT_SUCCESS : EXIT_FAILURE;
}
