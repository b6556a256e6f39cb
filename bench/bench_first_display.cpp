// Shows a column's pane and a field's pane for the first time, as the first
// click on their nodes does (and the first after File > Refresh Datasources
// or Options, which unload every pane), in catalogs of growing size, and
// prints each first display beside its floor, then the peak memory at each
// size. The floor is a plain program of ODBC calls that reads the one row
// the pane shows by one SELECT, whose result also tells what the catalog
// table's columns are; every round checks that it reads what the pane shows.
// The time is the CPU time of the program's thread, where the driver runs
// and the window paints off screen, so that other work on a busy machine
// does not count.
//
// Each size runs in a process of its own, so that its peak memory is its
// own. A catalog of n columns and n fields holds n / 10 tables of ten
// columns and n / 10 files of ten fields.
//
// Runs with no arguments from its build folder: the stand-in driver and the
// catalog SQL are found beside it unless KX_STANDIN_DRIVER and KX_DATA_DIR
// say otherwise. "--sizes A,B,..." sets the numbers of columns and of fields
// (10000,100000,1000000 by default), "--rounds N" the rounds per figure (5).

#include "BenchGui.h"
#include "DirectCatalog.h"
#include "TestFixture.h"

#include "PlainConnection.h"
#include "ShownRowFloor.h"

#include "editors/common/RecordPane.h"
#include "shell/window/mdiMain.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using BenchSupport::Numbers;

constexpr int PerTable = 10;
constexpr char SizeFlag[] = "--size";

QString Table(int i) { return QString::asprintf("T%06d", i); }
QString File(int i) { return QString::asprintf("F%06d", i); }

// The database BIG with size / 10 tables of ten columns each, every table
// on a file of its own with ten fields, each column on its field.
void BuildCatalog(const QString &path, int size)
{
    const int objects = std::max(1, size / PerTable);
    DirectCatalog(path).ExecScript(
        QStringLiteral("BEGIN;") +
        QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME, DEFAULT_DIRECTORY) VALUES ('BIG', '/data/big');") +
        Numbers("f", objects) +
        QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, OPEN_STRING, REMARKS) "
                       "SELECT printf('F%06d', i), printf('/data/big/f%06d.dat', i), 'File ' || i FROM f;") +
        Numbers("f", objects, "d", PerTable) +
        QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, REMARKS) "
                       "SELECT printf('F%06d', f.i), d.i, printf('D%02d', d.i), (d.i - 1) * 4, "
                       "'Field ' || d.i || ' of file ' || f.i FROM f, d;") +
        Numbers("t", objects) +
        QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME) "
                       "SELECT 'BIG', printf('T%06d', i), 'TABLE', printf('F%06d', i) FROM t;") +
        Numbers("t", objects, "c", PerTable) +
        QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                       "SQL_TYPE_NAME, COLUMN_TYPE, REMARKS) "
                       "SELECT 'BIG', printf('T%06d', t.i), c.i, printf('C%02d', c.i), printf('D%02d', c.i), "
                       "'INTEGER', 0, 'Column ' || c.i || ' of table ' || t.i FROM t, c;") +
        QStringLiteral("COMMIT;"));
}

// One kind of pane: the values the window routes to it, the floor's key of
// the row it shows, and the boxes compared with the floor's row.
struct ShownPane {
    QString measure;
    QString form;
    QStringList values;
    std::string table;
    ShownRowFloor::Key key;
    QStringList boxes;
};

// The pane's first display and the floor's, paired in every round; false
// when the pane did not show the floor's row.
bool Measure(mdiMain &main, PlainConnection &plain, const ShownPane &shown, int rounds)
{
    std::vector<double> program, floor;
    bool same = true;
    for (int round = 0; round < rounds; ++round) {
        main.UnloadForm(shown.form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        double start = BenchSupport::ThreadMilliseconds();
        const int result = main.PaneDisplay(shown.form, shown.values);
        QCoreApplication::processEvents();
        program.push_back(BenchSupport::ThreadMilliseconds() - start);

        start = BenchSupport::ThreadMilliseconds();
        const std::map<std::string, std::string> row = ShownRowFloor::ReadRow(plain, shown.table, shown.key);
        floor.push_back(BenchSupport::ThreadMilliseconds() - start);

        auto *pane = qobject_cast<RecordPane *>(main.LoadedForm(shown.form));
        same = same && result == 0 && pane && !row.empty();
        for (const QString &box : shown.boxes) {
            const auto value = row.find(box.toStdString());
            if (!same || value == row.end() || pane->Text(box) != QString::fromStdString(value->second)) {
                std::printf("%s does not show the floor's %s.\n", qPrintable(shown.measure), qPrintable(box));
                return false;
            }
        }
    }
    BenchSupport::PrintFigure(shown.measure + QStringLiteral(" / floor"), BenchSupport::Median(program),
                              BenchSupport::Median(floor));
    return true;
}

// The figures of one size, in this process.
int ShowAtSize(int argc, char **argv, int size, int rounds)
{
    BenchSupport::WindowProcess process(argc, argv);

    const QString dsn = QStringLiteral("BENCH");
    BuildCatalog(TestFixture::AddDataSource(dsn, TestFixture::Catalog::Fresh), size);
    const int objects = std::max(1, size / PerTable);
    std::printf("Catalog of %d columns in %d tables and %d fields in %d files; median of %d rounds\n",
                objects * PerTable, objects, objects * PerTable, objects, rounds);
    // Making the catalog is no part of the window's memory.
    BenchSupport::ResetPeak();

    mdiMain main;
    BenchSupport::ShowMainWindow(main);
    PlainConnection plain(dsn.toStdString());
    // An object in the middle of the catalog.
    const int middle = objects / 2 + 1;
    const QString table = Table(middle), file = File(middle);
    const QString column = QStringLiteral("C05"), field = QStringLiteral("D05");

    const ShownPane columnPane{QStringLiteral("column pane first display"),
                               QStringLiteral("frmColumn"),
                               {dsn, QStringLiteral("BIG"), table, column},
                               "KX_COLUMN",
                               {{"DATABASE_NAME", "BIG"}, {"TABLE_NAME", table.toStdString()},
                                {"COLUMN_NAME", column.toStdString()}},
                               {QStringLiteral("COLUMN_NAME"), QStringLiteral("FIELD_NAME"),
                                QStringLiteral("REMARKS")}};
    const ShownPane fieldPane{QStringLiteral("field pane first display"),
                              QStringLiteral("frmField"),
                              {dsn, file, field},
                              "KX_FIELD",
                              {{"FILE_NAME", file.toStdString()}, {"FIELD_NAME", field.toStdString()}},
                              {QStringLiteral("FIELD_NAME"), QStringLiteral("OFFSET"), QStringLiteral("REMARKS")}};
    const bool shown = Measure(main, plain, columnPane, rounds) && Measure(main, plain, fieldPane, rounds);
    std::printf("peak memory at %d columns and fields: %.1f MB\n\n", objects * PerTable,
                BenchSupport::ProcStatus("VmHWM:"));
    return shown && process.responder.Unexpected() == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}

int main(int argc, char **argv)
{
    BenchSupport::FindDefaults();
    const BenchSupport::SizesApart options =
        BenchSupport::ReadSizesApart(argc, argv, SizeFlag, 5, {10000, 100000, 1000000});
    if (options.size > 0)
        return ShowAtSize(argc, argv, options.size, options.rounds);

    QCoreApplication app(argc, argv);
    return BenchSupport::RunSizesApart(options.sizes, SizeFlag,
                                       {QStringLiteral("--rounds"), QString::number(options.rounds)})
               ? EXIT_SUCCESS
               : EXIT_FAILURE;
}
