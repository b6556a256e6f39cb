// A table of many columns renamed: the rename carries the new name into
// every column and privilege of the table, a batch of their keys at a time,
// the keys read before the change opens its transaction. What is measured
// is what the rename holds: each side renames the table once in a fresh
// process with its data source connected, through the driver set to hand a
// query's rows over as they are fetched (StepAPI = 1), which it does
// outside a transaction only, and prints the peak resident memory the
// rename added to what the process held, and the CPU time of the rename,
// beside its floor's. The floor reads every column and privilege row of the
// table, one at a time and none kept, and then renames them by one UPDATE
// per catalog table in one transaction (bench/floors/ReadThenWriteFloor).
// The two catalogs must end alike.
//
// "--sizes A,B,..." sets the columns of the table (10000,100000 by
// default), with five users' privileges on it. The rename runs in a
// transaction, as the table's pane and the Tables grid run it.

#include "BenchSupport.h"
#include "DirectCatalog.h"
#include "ReadThenWriteFloor.h"
#include "RenameChild.h"
#include "TestFixture.h"

#include "core/modUpdate.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char ChildFlag[] = "--rename-child";
const QString DatabaseName = QStringLiteral("BIG");
const QString OldName = QStringLiteral("WIDE");
const QString NewName = QStringLiteral("BROAD");

void BuildCatalog(const QString &path, int columns)
{
    DirectCatalog(path).ExecScript(
        QStringLiteral("BEGIN;"
                       "INSERT INTO KX_DB VALUES ('BIG', '/data/big', 'DISAM', '', '', 'The big one', 'BIG');"
                       "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, "
                       "NUMBER_COLUMNS, CRITERIA, REMARKS, DISPLAY_NAME) VALUES ('BIG', 'WIDE', 'TABLE', 'F', "
                       "'/data/f.dat', 0, '', 'Wide', 'WIDE');") +
        BenchSupport::Numbers(QStringLiteral("c"), columns) +
        QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                       "SQL_TYPE_NAME, LENGTH, PRECISION, SCALE, NULLABLE, UNSIGNED_ATTRIBUTE, UPDATABLE, VISIBLE, "
                       "MONEY, AUTO_INCREMENT, CASE_SENSITIVE, SEARCHABLE, RADIX, DEFAULT_VALUE, REMARKS, "
                       "SETFILEPARAMETER, COLUMN_TYPE, DISPLAY_NAME) SELECT 'BIG', 'WIDE', i, printf('C%06d', i), "
                       "printf('C%06d', i), 'CHAR', 4, 4, 0, 1, 0, 1, 1, 0, 0, 1, 3, 0, '', '', 0, 0, "
                       "printf('C%06d', i) FROM c;") +
        BenchSupport::Numbers(QStringLiteral("u"), 5) +
        QStringLiteral("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT, ALLOW_INSERT, "
                       "ALLOW_UPDATE, ALLOW_DELETE, REMARKS) SELECT 'BIG', 'WIDE', printf('U%05d', i), 1, 0, 0, 0, "
                       "'' FROM u;"
                       "COMMIT;"));
}

bool RenameByFloor(PlainConnection &plain)
{
    using ReadThenWriteFloor::Literal;
    const std::string database = Literal(DatabaseName.toStdString());
    const std::string from = Literal(OldName.toStdString()), to = Literal(NewName.toStdString());
    const std::string where = " WHERE DATABASE_NAME = " + database + " AND TABLE_NAME = " + from;
    return ReadThenWriteFloor::Run(plain, {"SELECT * FROM KX_COLUMN" + where, "SELECT * FROM KX_TBLPRV" + where},
                                   {"UPDATE KX_TABLE SET TABLE_NAME = " + to + ", DISPLAY_NAME = " + to + where,
                                    "UPDATE KX_COLUMN SET TABLE_NAME = " + to + where,
                                    "UPDATE KX_TBLPRV SET TABLE_NAME = " + to + where}) > 0;
}

}

int main(int argc, char **argv)
{
    if (RenameChild::IsChild(argc, argv, ChildFlag))
        return RenameChild::Run(
            argc, argv,
            [](const QString &dsn) {
                return modUpdate::UpdateTable(dsn, DatabaseName, DatabaseName, OldName, NewName);
            },
            RenameByFloor);
    BenchSupport::FindDefaults();
    TestFixture::Prepare();
    QCoreApplication app(argc, argv);
    const QList<int> sizes = BenchSupport::SizesOption(argc, argv, "--sizes", {10000, 100000});
    std::printf("Peak resident memory a table's rename adds to what its process held, in MB, and its CPU time, "
                "beside its floor's, which reads every column and privilege of the table one at a time and keeps "
                "none; each side renames once in a fresh process, the driver set to hand rows over as they are "
                "fetched (StepAPI = 1), which it does outside a transaction only. Five users' privileges on the "
                "table.\n");
    const bool taken = RenameChild::EachSize(
        ChildFlag, sizes, BuildCatalog,
        [](int size, bool, const QList<double> &program, const QList<double> &floor) {
            std::printf("table rename peak memory at %d columns, rows read as fetched, in a transaction, in all "
                        "%.1f MB and %.1f MB / floor: %.1f MB %.1f MB %.2f\n",
                        size, program.value(1), floor.value(1), program.value(0), floor.value(0),
                        floor.value(0) > 0 ? program.value(0) / floor.value(0) : 0.0);
            BenchSupport::PrintFigure(QStringLiteral("table rename CPU at %1 columns, in a transaction").arg(size),
                                      program.value(2), floor.value(2));
        },
        {true});
    return taken ? EXIT_SUCCESS : EXIT_FAILURE;
}
