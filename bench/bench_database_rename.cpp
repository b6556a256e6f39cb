// A database of many tables renamed: the rename carries the new name into
// every table, column and privilege of the database, a batch of their keys
// at a time. What is measured is what the rename holds: each side renames
// the database once in a fresh process with its data source connected,
// through the driver set to hand a query's rows over as they are fetched
// (StepAPI = 1), so that what is held is the process's own, and prints the
// peak resident memory the rename added to what the process held, and the
// CPU time of the rename, beside its floor's. Then the same through the
// driver at its default setting, which builds a query's whole result as it
// runs, so that what it builds for a query counts too, for the floor's
// queries as for the program's. The floor reads every row of the database
// in each catalog table that names it, one at a time and none kept, and then
// renames them by one UPDATE per catalog table in one transaction
// (bench/floors/DatabaseRenameFloor). The two catalogs must end alike.
//
// "--sizes A,B,..." sets the tables of the database (2000,8000 by
// default), each of one column, with five users' privileges on it and on
// each table. The rename runs in a transaction and then without one
// (CatalogChange/Transactions=0).

#include "BenchSupport.h"
#include "DatabaseRenameFloor.h"
#include "DirectCatalog.h"
#include "RenameChild.h"
#include "TestFixture.h"

#include "core/modUpdate.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr char ChildFlag[] = "--rename-child";
const QString OldName = QStringLiteral("BIG");
const QString NewName = QStringLiteral("VAST");

void BuildCatalog(const QString &path, int tables)
{
    DirectCatalog(path).ExecScript(QStringLiteral("BEGIN;") + BenchSupport::BigDatabase(tables, 1) +
                                   QStringLiteral("COMMIT;"));
}

}

int main(int argc, char **argv)
{
    if (RenameChild::IsChild(argc, argv, ChildFlag))
        return RenameChild::Run(
            argc, argv, [](const QString &dsn) { return modUpdate::UpdateDatabase(dsn, OldName, NewName); },
            [](PlainConnection &plain) {
                return DatabaseRenameFloor::RenameAfterReadingRows(plain, OldName.toStdString(),
                                                                   NewName.toStdString()) > 0;
            });
    BenchSupport::FindDefaults();
    TestFixture::Prepare();
    QCoreApplication app(argc, argv);
    const QList<int> sizes = BenchSupport::SizesOption(argc, argv, "--sizes", {2000, 8000});
    std::printf("Peak resident memory a database's rename adds to what its process held, in MB, and its CPU time, "
                "beside its floor's, which reads every row of the database one at a time and keeps none; each side "
                "renames once in a fresh process, the driver set to hand rows over as they are fetched "
                "(StepAPI = 1), which it does outside a transaction only, and then at its default, which builds a "
                "query's whole result as it runs. Tables of one column, five users' privileges on the database and "
                "on each table.\n");
    bool taken = true;
    for (const RenameChild::Rows rows : {RenameChild::Rows::Fetched, RenameChild::Rows::Built}) {
        const char *read = rows == RenameChild::Rows::Built ? "rows built whole" : "rows read as fetched";
        taken = taken && RenameChild::EachSize(
                             ChildFlag, sizes, BuildCatalog,
                             [read](int size, bool transactions, const QList<double> &program,
                                    const QList<double> &floor) {
                                 const char *where = transactions ? "in a transaction" : "without transactions";
                                 std::printf("database rename peak memory at %d tables, %s, %s, in all %.1f MB and "
                                             "%.1f MB / floor: %.1f MB %.1f MB %.2f\n",
                                             size, read, where, program.value(1), floor.value(1), program.value(0),
                                             floor.value(0),
                                             floor.value(0) > 0 ? program.value(0) / floor.value(0) : 0.0);
                                 BenchSupport::PrintFigure(QStringLiteral("database rename CPU at %1 tables, %2, %3")
                                                               .arg(size)
                                                               .arg(QLatin1String(read), QLatin1String(where)),
                                                           program.value(2), floor.value(2));
                             },
                             {true, false}, rows);
    }
    return taken ? EXIT_SUCCESS : EXIT_FAILURE;
}
