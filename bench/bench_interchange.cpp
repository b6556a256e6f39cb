// Export and import of a catalog of 100,000 lines, each against its floor,
// a plain program of ODBC calls (bench/floors/) that gives the same file or
// the same catalog through the same driver, the peak memory of the import,
// and the peak memory of the export at two catalog sizes.
//
// Export: the catalog written to a file as the export pane writes it,
// against its floor: each of the file's blocks read by one SELECT and its
// lines written. A user exports once, from a program that has done little
// else, so each side is timed as the first export of a fresh process, its
// data source connected before the clock starts, in wall time and in the
// CPU time of its thread, which other work on a busy machine does not
// lengthen; the same timed back to
// back in this process, warm from the import, is printed beside it. The old bare side, the program's eight SELECTs read
// through the data layer (every value of every row taken from the
// snapshot) plus writing the same bytes to a file, is printed beside it.
// Import: the file read a batch of lines at a time with the target's keys
// those lines need, every line checked and the checked lines imported as
// one change, read again from the file, as the validation window does it, against its floor: the file's lines read once (cut at the line ends
// and commas outside quotes) and their rows, with the numbers and type
// attributes the import adds, written by prepared INSERTs holding as many
// rows per statement as the driver takes, in one transaction. Beside it:
// the old floor, the same through the program's data layer, and the old
// bare side, the program's INSERT texts sent one by one in one transaction.
// In the first round the floors' file and catalog are compared with the
// program's, byte for byte, and every figure is printed only once its
// sides were found to give the same result.
// Export's memory: each side exports once in a fresh process, its data
// source connected, at catalogs of 100,000 and 1,000,000 lines ("--export-sizes
// A,B,..." sets them); the figure is the peak resident memory the export
// adds to what the process held, beside the floor's, which holds no row:
// through the driver as above, which builds a query's whole result as it
// runs, and through the same driver reading the rows as they are fetched.
//
// Last, the import as a person meets it, through the Import Catalog window
// (WindowImport below), and the check through the same window of a file
// already in the catalog, up to the halt its errors cause (KnownImport),
// each size in a process of its own, off screen and then on a virtual X
// server, where every synchronous repaint is a round trip to the server.
// Each figure line names where its window was shown; "--x-server" takes
// only the figures on the X server. New fields into a file that already
// holds many, its names in capitals or in lower case (ManyFieldsImport),
// run only when asked for, by "--many-fields N".
//
// Runs with no arguments: the stand-in driver is found in its build folder
// and the catalog SQL in the source tree it was built from, unless
// KX_STANDIN_DRIVER and KX_DATA_DIR say otherwise.

#include "BenchGui.h"
#include "BenchSupport.h"
#include "DirectCatalog.h"
#include "ExportFloor.h"
#include "ImportFloor.h"
#include "KnownLinesFloor.h"
#include "PlainConnection.h"
#include "SameCatalogs.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "TestFixture.h"
#include "VirtualDisplay.h"

#include "app/AllPanes.h"

#include "core/Connections.h"
#include "core/dao/Database.h"
#include "core/dao/FieldType.h"
#include "core/interchange/CatalogChecker.h"
#include "core/interchange/CatalogExport.h"
#include "core/interchange/CatalogImport.h"
#include "core/interchange/CatalogKeys.h"
#include "core/interchange/CatalogLineBatches.h"
#include "core/interchange/CatalogTargetKeys.h"
#include "core/interchange/CatalogText.h"
#include "core/interchange/CatalogTextReader.h"
#include "interchange/frmCSVValidate.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QPushButton>
#include <QProcess>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <malloc.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

using BenchSupport::Milliseconds;
using BenchSupport::Numbers;
using BenchSupport::ProcStatus;
using BenchSupport::ResetPeak;

constexpr int Lines = 100000;
constexpr int FieldsPerFile = 24;
constexpr int Databases = 10;
constexpr int ColumnsPerTable = 22;
constexpr int Rounds = 5;
// The catalog sizes, in lines, at which the export's peak memory is taken.
constexpr int MemoryLines[] = {100000, 1000000};
// The fewest lines a catalog of this make-up can have.
constexpr int FewestLines = 1000;

// A catalog of lines lines: a fiftieth of them files, each with its fields
// and a table whose columns map them, a hundredth users, each with one
// database privilege, ten databases, and table privileges for the rest. At
// 100,000 lines: 2,000 + 48,000 + 10 + 2,000 + 44,000 + 1,000 + 1,000 + 1,990.
struct CatalogMakeUp {
    explicit CatalogMakeUp(int lines)
        : files(lines / 50), users(lines / 100),
          tablePrivileges(lines - Databases - files * (2 + FieldsPerFile + ColumnsPerTable) - 2 * users)
    {
    }
    int files;
    int users;
    int tablePrivileges;
};

// The users the table privileges go round, as many as the catalog has up
// to this: a privilege names a user the catalog holds, whatever its size.
constexpr int PrivilegedUsers = 1000;

// Table i of database (i % 10) reads file i; its columns map the file's
// first fields.
void AddLargeCatalog(const QString &path, int lines)
{
    const CatalogMakeUp makeUp(lines);
    DirectCatalog(path).ExecScript(
        QStringLiteral("BEGIN;") + Numbers("f", makeUp.files) +
        QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE) "
                       "SELECT printf('F%05d', i), 240, 'INDEXED', 'FIXED' FROM f;") +
        Numbers("f", makeUp.files, "d", FieldsPerFile) +
        QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, LENGTH, "
                       "PRECISION, SCALE, ENCRYPTED, FORMAT, DEFAULT_VALUE) "
                       "SELECT printf('F%05d', f.i), d.i, printf('FIELD_%02d', d.i), 'STRING', (d.i - 1) * 10, 10, "
                       "0, 10, 0, '', '' FROM f, d;") +
        Numbers("d", Databases) +
        QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME, DEFAULT_DIRECTORY, DRIVER_NAME, CONNECT_STRING, DISPLAY_NAME) "
                       "SELECT printf('DB%02d', i), printf('/data/db%02d', i), 'DISAM', '', printf('DB%02d', i) FROM d;") +
        Numbers("t", makeUp.files) +
        QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, "
                       "CRITERIA, DISPLAY_NAME) SELECT printf('DB%02d', (i % 10) + 1), printf('T%05d', i), 'TABLE', "
                       "printf('F%05d', i), printf('/data/t%05d.dat', i), '', printf('Table %05d', i) FROM t;") +
        Numbers("t", makeUp.files, "c", ColumnsPerTable) +
        QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                       "SQL_TYPE_NAME, LENGTH, UPDATABLE, VISIBLE, DEFAULT_VALUE, DISPLAY_NAME, COLUMN_TYPE) "
                       "SELECT printf('DB%02d', (t.i % 10) + 1), printf('T%05d', t.i), c.i, printf('COLUMN_%02d', c.i), "
                       "printf('FIELD_%02d', c.i), 'CHAR', 10, 1, 1, '', printf('Column %02d', c.i), 0 FROM t, c;") +
        Numbers("u", makeUp.users) +
        QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) SELECT printf('U%04d', i), printf('PW%04d', i) "
                       "FROM u;") +
        Numbers("u", makeUp.users) +
        QStringLiteral("INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, DATABASE_USERNAME, DATABASE_PASSWORD, "
                       "ALLOW_SELECT, ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE, SECURITY_LEVEL) "
                       "SELECT printf('U%04d', i), printf('DB%02d', (i % 10) + 1), 'DBUSER', 'secret', 1, 1, 0, 0, "
                       "'DATABASE' FROM u;") +
        Numbers("p", makeUp.tablePrivileges) +
        QStringLiteral("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT, ALLOW_INSERT, "
                       "ALLOW_UPDATE, ALLOW_DELETE) SELECT printf('DB%02d', (i % 10) + 1), printf('T%05d', i), "
                       "printf('U%04d', (i % ") +
        QString::number(std::min(makeUp.users, PrivilegedUsers)) + QStringLiteral(") + 1), 1, 0, 0, 0 FROM p;") +
        QStringLiteral("COMMIT;"));
}

bool ExportTo(Database &db, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    CatalogExport::Export(db, file);
    return file.commit();
}

// The SELECTs of the export read raw, every value taken, then the same
// bytes written.
void RawExport(Database &db, const QByteArray &bytes, const QString &path)
{
    qsizetype taken = 0;
    for (const CatalogText::Block &block : CatalogText::Blocks()) {
        Recordset rows = db.OpenRecordset(block.sql);
        const int columns = static_cast<int>(rows.Columns().size());
        for (; !rows.EOF_(); rows.MoveNext()) {
            for (int i = 0; i < columns; ++i)
                taken += rows.Fields(i).Text().size();
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || taken == 0)
        std::abort();
}

// The child side of a first export: the catalog file is copied under a
// data source of this process's own fixture, connected, and exported once
// by the program or by its floor. Prints the export's milliseconds or, with
// MemoryChildFlag, the peak resident memory the export added to what the
// connected process held, and that peak, in MB.
// MemoryByFetchChildFlag does the same through a driver that reads the
// rows as they are fetched.
constexpr char ExportChildFlag[] = "--first-export";
constexpr char MemoryChildFlag[] = "--export-memory";
constexpr char MemoryByFetchChildFlag[] = "--export-memory-by-fetch";

int ExportChild(const char *flag, const QString &side, const QString &catalog, const QString &out)
{
    const bool memory = std::strcmp(flag, ExportChildFlag) != 0;
    const QString path = std::strcmp(flag, MemoryByFetchChildFlag) == 0
                             ? TestFixture::AddDataSourceReadingRowByRow(QStringLiteral("SOURCE"),
                                                                         TestFixture::Catalog::Empty)
                             : TestFixture::AddDataSource(QStringLiteral("SOURCE"), TestFixture::Catalog::Empty);
    QFile::remove(path);
    if (!QFile::copy(catalog, path))
        return EXIT_FAILURE;
    std::optional<PlainConnection> plain;
    std::function<bool()> exportOnce;
    if (side == QLatin1String("program")) {
        Database &db = Connections().Item(QStringLiteral("SOURCE"))->db();
        exportOnce = [&db, &out] { return ExportTo(db, out); };
    } else {
        plain.emplace("SOURCE");
        exportOnce = [&plain, &out] { return ExportFloor::ExportCatalog(*plain, out.toStdString()) > 0; };
    }
    if (memory) {
        malloc_trim(0);
        const double before = ProcStatus("VmRSS:");
        ResetPeak();
        if (!exportOnce())
            return EXIT_FAILURE;
        const double peak = ProcStatus("VmHWM:");
        std::printf("%.1f %.1f\n", peak - before, peak);
        return EXIT_SUCCESS;
    }
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = BenchSupport::ThreadMilliseconds();
    const bool written = exportOnce();
    const double cpu = BenchSupport::ThreadMilliseconds() - cpuStart;
    const double ms = Milliseconds(timer);
    if (!written)
        return EXIT_FAILURE;
    std::printf("%.3f %.3f\n", ms, cpu);
    return EXIT_SUCCESS;
}

// Runs one export in a fresh process; its figures, or nullopt when it
// failed or wrote a file other than the one expected, where one is.
std::optional<QList<double>> ExportInChild(const char *flag, const char *side, const QString &catalog,
                                           const QString &out, const QByteArray *expected)
{
    const std::optional<QList<double>> figures =
        BenchSupport::FiguresInChild({QLatin1String(flag), QLatin1String(side), catalog, out});
    if (!figures)
        return std::nullopt;
    QFile written(out);
    if (expected && (!written.open(QIODevice::ReadOnly) || written.readAll() != *expected))
        return std::nullopt;
    return figures;
}

// The wall and CPU milliseconds of a first export.
std::optional<std::pair<double, double>> FirstExport(const char *side, const QString &catalog, const QString &out,
                                                     const QByteArray &expected)
{
    const std::optional<QList<double>> figures = ExportInChild(ExportChildFlag, side, catalog, out, &expected);
    if (!figures || figures->size() != 2)
        return std::nullopt;
    return std::make_pair(figures->value(0), figures->value(1));
}

// The export's peak memory beside its floor's, each in a fresh process, at
// a catalog of the given lines (the one at catalog when given, else one
// made for it), through the driver as the other figures use it, which
// builds a query's whole result as it runs, and through the same driver
// reading the rows as they are fetched; false when a side failed or the
// program's file is not the floor's.
bool PrintExportMemory(int lines, QString catalog, const QTemporaryDir &dir)
{
    if (catalog.isEmpty()) {
        catalog = TestFixture::AddDataSource(QStringLiteral("SIZED%1").arg(lines), TestFixture::Catalog::Fresh);
        AddLargeCatalog(catalog, lines);
    }
    const QString floorFile = dir.filePath(QStringLiteral("memory-floor.txt"));
    for (const char *flag : {MemoryChildFlag, MemoryByFetchChildFlag}) {
        const std::optional<QList<double>> floor = ExportInChild(flag, "floor", catalog, floorFile, nullptr);
        QFile written(floorFile);
        if (!floor || !written.open(QIODevice::ReadOnly))
            return false;
        const QByteArray expected = written.readAll();
        const std::optional<QList<double>> program =
            ExportInChild(flag, "program", catalog, dir.filePath(QStringLiteral("memory.txt")), &expected);
        if (!program || expected.count('\n') != lines)
            return false;
        const double programAdded = program->value(0), floorAdded = floor->value(0);
        std::printf("export peak memory at %d lines%s, in all %.1f MB and %.1f MB / floor: %.1f MB %.1f MB %.2f\n",
                    lines, flag == MemoryChildFlag ? "" : ", rows read as fetched", program->value(1),
                    floor->value(1), programAdded, floorAdded, floorAdded > 0 ? programAdded / floorAdded : 0.0);
    }
    return true;
}

// "<flag> A,B,..." sets catalog sizes, in lines, each at least the fewest
// a catalog of the benchmark has; the sizes given otherwise.
template <std::size_t N>
QList<int> CatalogSizes(int argc, char **argv, const char *flag, const int (&defaults)[N])
{
    QList<int> sizes(std::begin(defaults), std::end(defaults));
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], flag) != 0)
            continue;
        sizes.clear();
        for (const QByteArray &n : QByteArray(argv[++i]).split(','))
            sizes << std::max(FewestLines, n.toInt());
    }
    return sizes;
}

// "--export-sizes A,B,..." sets the catalog sizes at which the export's
// peak memory is taken.
QList<int> ExportSizes(int argc, char **argv) { return CatalogSizes(argc, argv, "--export-sizes", MemoryLines); }

// What the validation window does with a file, without the window: read it
// a batch of lines at a time, the target's keys of each batch read with
// it, check every line, and import the lines checked as one change, read
// again from the file, which must be the file checked.
bool CheckAndImport(CConnection &target, const QString &path, int &errors, qsizetype *keyBytes = nullptr)
{
    CatalogFileStamp stamp;
    CatalogTextReader reader = CatalogTextReader::FromFile(path, &stamp);
    CatalogKeys keys;
    CatalogTargetKeys targetKeys(target.db(), keys);
    CatalogChecker checker(keys, target.LOCDTs(), target.SQLDTs(), [&target](const QString &name) {
        return CatalogChecker::IsValidDriverName(target.db(), name);
    });
    checker.SetWidths(CatalogWidths::Read(target.db()));
    CatalogLineBatches batches(reader, targetKeys);
    errors = 0;
    while (const CatalogLineBatches::Line *line = batches.Next()) {
        for (const CatalogText::Report &report : checker.ValidateRecord(line->record)) {
            if (report.severity == CatalogText::Report::Error)
                ++errors;
        }
    }
    if (keyBytes)
        *keyBytes = keys.FileBytes();
    if (errors > 0)
        return false;
    CatalogTextReader again = CatalogTextReader::FromFile(path, &stamp, CatalogTextReader::Stamping::Compare);
    CatalogImport import(target.db(), target.LOCDTs());
    return import.ImportLines(
        [&again](CatalogImport::Line &imported) {
            CatalogTextReader::Line read;
            if (!again.NextLine(read))
                return false;
            imported = {read.lineNo, again.Text(read)};
            return true;
        },
        {}, {}, [&again] { return again.Changed() == CatalogFileStamp::Change::None; });
}

// The values of one line of a catalog file, cut at the commas outside
// quotes, a doubled quote inside quotes read as one.
QStringList LineValues(QStringView line)
{
    QStringList values;
    qsizetype i = 0;
    const qsizetype size = line.size();
    for (;;) {
        QString value;
        if (i < size && line[i] == QLatin1Char('"')) {
            for (++i; i < size; ++i) {
                if (line[i] != QLatin1Char('"')) {
                    value += line[i];
                } else if (i + 1 < size && line[i + 1] == QLatin1Char('"')) {
                    value += line[i];
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        } else {
            qsizetype comma = line.indexOf(QLatin1Char(','), i);
            if (comma < 0)
                comma = size;
            value = line.mid(i, comma - i).toString();
            i = comma;
        }
        values << value;
        if (i >= size)
            return values;
        ++i; // the comma
    }
}

// The rows of one line ID: its table's columns, which of them take
// numbers, and their INSERTs.
struct DataLayerTable {
    QList<bool> number;
    std::unique_ptr<BenchSupport::DataLayerInserts> inserts;
};

// The import's old floor, through the program's data layer: the file's
// lines read, and each line's values written with what the import adds to
// them (a field's number in its file, a column's number in its table and
// its SQL type's attributes, read once), by BenchSupport::DataLayerInserts
// in one transaction. Returns the rows written.
int ImportThroughDataLayer(Database &db, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList attributeColumns{"PRECISION",          "NULLABLE", "CASE_SENSITIVE", "SEARCHABLE",
                                       "UNSIGNED_ATTRIBUTE", "MONEY",    "AUTO_INCREMENT", "RADIX"};
    QHash<QString, QList<QVariant>> attributes;
    for (Recordset types = db.OpenRecordset(QStringLiteral("SELECT SQL_TYPE_NAME, ") +
                                            attributeColumns.join(QStringLiteral(", ")) +
                                            QStringLiteral(" FROM KX_SQLDT"));
         !types.EOF_(); types.MoveNext()) {
        QList<QVariant> values;
        for (int i = 1; i < types.FieldCount(); ++i)
            values << types.Fields(i).Value();
        attributes.insert(types.Fields(0).Text(), values);
    }
    db.BeginTrans();
    std::map<QString, DataLayerTable> tables;
    QHash<QString, int> fieldNumbers;
    QHash<QString, int> columnNumbers;
    int written = 0;
    const auto write = [&](QStringView line) {
        if (line.isEmpty())
            return;
        const QStringList values = LineValues(line);
        const CatalogText::Block *block = CatalogText::FindBlock(values[0]);
        if (!block)
            return;
        const bool field = block->lineId == QLatin1String("FIELD");
        const bool column = block->lineId == QLatin1String("COLUMN");
        DataLayerTable &table = tables[block->lineId];
        if (!table.inserts) {
            QStringList columns = block->columns;
            if (field)
                columns << QStringLiteral("FIELD_NUMBER");
            if (column)
                columns << QStringLiteral("COLUMN_NUMBER") << attributeColumns;
            const Recordset shape = db.OpenRecordset(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                                     QStringLiteral(" FROM ") + block->table +
                                                     QStringLiteral(" WHERE 1 = 0"));
            for (const Recordset::Column &c : shape.Columns())
                table.number << !FieldType::IsText(c.type);
            table.inserts = std::make_unique<BenchSupport::DataLayerInserts>(db, block->table, columns);
        }
        for (qsizetype i = 0; i < block->columns.size(); ++i) {
            const QString &value = values.at(i + 1);
            table.inserts->Add(table.number[i] ? QVariant(value.toLongLong()) : QVariant(value));
        }
        if (field)
            table.inserts->Add(++fieldNumbers[values.at(1)]);
        if (column) {
            table.inserts->Add(++columnNumbers[values.at(1) + QLatin1Char('.') + values.at(2)]);
            for (const QVariant &attribute : attributes.value(values.at(5)))
                table.inserts->Add(attribute);
        }
        ++written;
    };
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    qsizetype begin = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && (c == u'\r' || c == u'\n')) {
            write(QStringView(text).mid(begin, i - begin));
            if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n')
                ++i;
            begin = i + 1;
        }
    }
    write(QStringView(text).mid(begin));
    for (auto &[id, table] : tables)
        table.inserts->Flush();
    db.CommitTrans();
    return written;
}

QStringList InsertsOf(CConnection &target, const QByteArray &bytes)
{
    CatalogImport import(target.db(), target.LOCDTs());
    CatalogTextReader reader(bytes);
    QStringList inserts;
    CatalogText::Record record;
    while (reader.NextRecord(record)) {
        CatalogText::Complete(record, &target.LOCDTs());
        inserts << import.Build(record).insert;
    }
    return inserts;
}


// The peak resident memory an import through its window added, beside its
// floor's, the ratio last: "at" says the size and where it was shown.
void PrintImportMemory(const QString &at, int rounds, const std::vector<double> &added,
                       const std::vector<double> &floorAdded)
{
    const double programMb = BenchSupport::Median(added), floorMb = BenchSupport::Median(floorAdded);
    const QString over = rounds == 1 ? QStringLiteral("one round") : QStringLiteral("medians of %1 rounds").arg(rounds);
    std::printf("import peak memory %s (%s) / floor: %.1f MB %.1f MB %.2f\n", qPrintable(at), qPrintable(over),
                programMb, floorMb, floorMb > 0 ? programMb / floorMb : 0.0);
}

// Where the window of a figure was shown, as its figure line says: off
// screen, or on an X server, where every synchronous repaint is a round
// trip to the server.
QString WhereShown()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen"))
        return QStringLiteral("off screen");
    if (platform == QLatin1String("xcb"))
        return QStringLiteral("on an X server");
    return QStringLiteral("on ") + platform;
}

// The import as a person meets it: the Import Catalog window over the main
// window, shown, Start clicked, and the window left to check and import
// the file and close, its closing message answered. Each round imports
// into a fresh catalog of its own, then the floor into another; every
// round checks that the floor's rows are the program's. The figures are
// the CPU time of the program's thread and the wall time (on an X server a
// synchronous repaint waits for the server), and the peak resident memory
// the import adds to what the process held before it, its freed memory
// given back. "--window-import N" runs this alone at a catalog of N lines;
// with "--x-server", on a virtual X server.
constexpr char WindowImportFlag[] = "--window-import";
// The catalog sizes, in lines, of the import through its window
// ("--import-sizes A,B,..." sets them).
constexpr int WindowImportLines[] = {100000, 1000000};
// Rounds of the import through its window; one at sizes above this.
constexpr int WindowRoundsDefault = 3;
constexpr int LargeWindowImport = 200000;

int WindowRounds(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--window-rounds") == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    return 0;
}

QList<int> WindowImportSizes(int argc, char **argv)
{
    return CatalogSizes(argc, argv, "--import-sizes", WindowImportLines);
}

// The catalog of an import through the window: the data source SOURCE
// made with a catalog of lines lines and exported to a file of a temporary
// folder, which ends with it.
struct ExportedSource {
    explicit ExportedSource(int lines)
        : file(dir.filePath(QStringLiteral("catalog.txt")))
    {
        AddLargeCatalog(TestFixture::AddDataSource(QStringLiteral("SOURCE"), TestFixture::Catalog::Fresh), lines);
        exported = ExportTo(Connections().Item(QStringLiteral("SOURCE"))->db(), file);
    }
    QTemporaryDir dir;
    QString file;
    bool exported = false;
};

// The rounds of an import as a person meets it: the Import Catalog window
// over the main window, shown, Start clicked, and the window left to check
// and import the file into TARGETn and close, its closing message
// answered; then the floor into FLOORn, looking each line's key up in the
// target first when floorLooksUp. sameAsFloor(n) compares the two catalogs
// of round n. The figures are the CPU time of the program's thread and the
// wall time (on an X server a synchronous repaint waits for the server),
// and the peak resident memory the import adds to what the process held
// before it, its freed memory given back; none is printed unless every
// round did what its floor did. "at" names the catalog for the figures.
int ImportRoundsThroughWindow(const QString &at, const QString &file, int lines, int rounds, bool floorLooksUp,
                              const std::function<bool(int)> &sameAsFloor, ScriptedPrompt &prompt,
                              ScriptedResponder &responder)
{
    mdiMain main;
    BenchSupport::ShowMainWindow(main);

    std::vector<double> cpu, wall, added, floorCpu, floorWall, floorAdded;
    bool ok = true;
    bool same = true;
    for (int round = 0; round < rounds; ++round) {
        {
            frmCSVValidate window(&main);
            ok = window.Prepare(QStringLiteral("TARGET%1").arg(round), file) && ok;
            window.show();
            QCoreApplication::processEvents();
            prompt.Answer(Prompt::Ok);
            malloc_trim(0);
            const double before = ProcStatus("VmRSS:");
            ResetPeak();
            QElapsedTimer timer;
            timer.start();
            const double start = BenchSupport::ThreadMilliseconds();
            window.cmdAction()->click();
            cpu.push_back(BenchSupport::ThreadMilliseconds() - start);
            wall.push_back(Milliseconds(timer));
            added.push_back(ProcStatus("VmHWM:") - before);
            ok = !window.isVisible() && !prompt.Questions().isEmpty() &&
                 prompt.Questions().last().text == QLatin1String("CSV Successfully imported.") && ok;
        }
        Connections().Clear();
        {
            PlainConnection plain(QStringLiteral("FLOOR%1").arg(round).toStdString());
            malloc_trim(0);
            const double before = ProcStatus("VmRSS:");
            ResetPeak();
            QElapsedTimer timer;
            timer.start();
            const double start = BenchSupport::ThreadMilliseconds();
            ok = ImportFloor::ImportCatalog(plain, file.toStdString(), floorLooksUp) == lines && ok;
            floorCpu.push_back(BenchSupport::ThreadMilliseconds() - start);
            floorWall.push_back(Milliseconds(timer));
            floorAdded.push_back(ProcStatus("VmHWM:") - before);
        }
        same = sameAsFloor(round) && same;
    }
    const QString where = WhereShown();
    const bool clean = responder.Errors().isEmpty() && prompt.Unanswered() == 0;
    if (!ok || !clean) {
        std::printf("Unexpected: the import through its window %s, %s, failed\n", qPrintable(at), qPrintable(where));
        return EXIT_FAILURE;
    }
    if (!same) {
        std::printf("The floor's catalog is NOT the program's: the import through its window %s, %s\n",
                    qPrintable(at), qPrintable(where));
        return EXIT_FAILURE;
    }
    const QString figure = QStringLiteral("Import Catalog window %1, %2").arg(at, where);
    BenchSupport::PrintFigure(figure + QStringLiteral(", CPU time / floor"), BenchSupport::Median(cpu),
                              BenchSupport::Median(floorCpu));
    BenchSupport::PrintFigure(figure + QStringLiteral(", wall time / floor"), BenchSupport::Median(wall),
                              BenchSupport::Median(floorWall));
    PrintImportMemory(at + QStringLiteral(", ") + where, rounds, added, floorAdded);
    return EXIT_SUCCESS;
}

int WindowImport(int lines, int rounds, ScriptedResponder &responder)
{
    if (rounds == 0)
        rounds = lines > LargeWindowImport ? 1 : WindowRoundsDefault;
    RegisterAllPanes();
    ScriptedPrompt prompt;
    const ExportedSource source(lines);
    if (!source.exported)
        return EXIT_FAILURE;
    const QString &file = source.file;
    Connections().Clear();
    QStringList targets, floors;
    for (int round = 0; round < rounds; ++round) {
        targets << TestFixture::AddDataSource(QStringLiteral("TARGET%1").arg(round), TestFixture::Catalog::Fresh);
        floors << TestFixture::AddDataSource(QStringLiteral("FLOOR%1").arg(round), TestFixture::Catalog::Fresh);
    }
    return ImportRoundsThroughWindow(
        QStringLiteral("at %1 lines").arg(lines), file, lines, rounds, false,
        [&](int round) { return BenchSupport::SameRows(DirectCatalog(targets[round]).RawDump(),
                                                       DirectCatalog(floors[round]).RawDump()); },
        prompt, responder);
}

// A file already in the catalog, imported back into it through the Import
// Catalog window as a person does it: the window shown over the main
// window, Start clicked, and the file checked until its errors halt the run
// (every line is one) and the window has painted what it shows. Its floor
// looks up each line's key in the catalog until it has found as many lines
// the catalog holds as the run halts at, and lists them in a plain list,
// painted; every round checks that it lists the lines the program's error
// list names, line for line, and that the run halted. "--known-import N"
// runs this alone at a catalog of N lines; with "--x-server", on a virtual
// X server.
constexpr char KnownImportFlag[] = "--known-import";
// The catalog sizes, in lines, of the import of a file already in the
// catalog ("--known-import-sizes A,B,..." sets them).
constexpr int KnownImportLines[] = {100000};
// The fewest lines at which the run halts among the file's FILE and FIELD
// lines, which are one error each: a COLUMN line already there is two.
constexpr int KnownImportFewestLines = 10000;

QList<int> KnownImportSizes(int argc, char **argv)
{
    QList<int> sizes = CatalogSizes(argc, argv, "--known-import-sizes", KnownImportLines);
    for (int &size : sizes)
        size = std::max(KnownImportFewestLines, size);
    return sizes;
}

// The lines the error list names, in its order.
std::vector<int> ListedLines(const QTreeWidget &list)
{
    std::vector<int> lines;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list.topLevelItem(i);
        if (row->text(2) == QLatin1String("ERR"))
            lines.push_back(row->text(1).toInt());
    }
    return lines;
}

int KnownImport(int lines, int rounds, ScriptedResponder &responder)
{
    if (rounds == 0)
        rounds = lines > LargeWindowImport ? 1 : WindowRoundsDefault;
    RegisterAllPanes();
    ScriptedPrompt prompt;
    const ExportedSource source(lines);
    if (!source.exported)
        return EXIT_FAILURE;
    const QString &file = source.file;
    mdiMain main;
    BenchSupport::ShowMainWindow(main);
    // The floor's window: a plain list of the lines found, as large as the
    // program's window.
    QWidget floorWindow;
    auto *floorList = new QTreeWidget(&floorWindow);
    floorList->setRootIsDecorated(false);
    floorList->setUniformRowHeights(true);
    floorList->setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Type"), QStringLiteral("Key")});
    (new QVBoxLayout(&floorWindow))->addWidget(floorList);
    floorWindow.resize(640, 420);
    PlainConnection plain("SOURCE");
    // The run halts at the error that passes the limit.
    const int halt = frmCSVValidate::ErrorLimit + 1;

    std::vector<double> cpu, wall, floorCpu, floorWall;
    bool ok = true;
    bool same = true;
    int listed = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<int> programLines;
        {
            frmCSVValidate window(&main);
            ok = window.Prepare(QStringLiteral("SOURCE"), file) && ok;
            window.show();
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            const double start = BenchSupport::ThreadMilliseconds();
            window.cmdAction()->click();
            QCoreApplication::processEvents();
            cpu.push_back(BenchSupport::ThreadMilliseconds() - start);
            wall.push_back(Milliseconds(timer));
            ok = window.isVisible() && window.lblStatus()->text().startsWith(QLatin1String("Validation halted")) &&
                 ok;
            programLines = ListedLines(*window.lvwErr());
        }
        std::vector<KnownLinesFloor::Known> known;
        {
            floorList->clear();
            floorWindow.show();
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            const double start = BenchSupport::ThreadMilliseconds();
            known = KnownLinesFloor::FindKnownLines(plain, file.toStdString(), halt);
            KnownLinesFloor::ListKnownLines(*floorList, known);
            QCoreApplication::processEvents();
            floorCpu.push_back(BenchSupport::ThreadMilliseconds() - start);
            floorWall.push_back(Milliseconds(timer));
            floorWindow.hide();
        }
        std::vector<int> floorLines;
        for (const KnownLinesFloor::Known &line : known)
            floorLines.push_back(line.lineNo);
        same = !programLines.empty() && programLines == floorLines && same;
        listed = static_cast<int>(programLines.size());
    }
    // A figure only for a run that listed what its floor found.
    const QString where = WhereShown();
    const bool clean = BenchSupport::EndedClean(responder, prompt);
    if (!ok || !clean) {
        std::printf("Unexpected: the check of a file already in the catalog at %d lines, %s, failed\n", lines,
                    qPrintable(where));
        return EXIT_FAILURE;
    }
    if (!same) {
        std::printf("The floor's lines are NOT those of the program's error list: a file already in the catalog at "
                    "%d lines, %s\n",
                    lines, qPrintable(where));
        return EXIT_FAILURE;
    }
    const QString at = QStringLiteral("Import Catalog window, a file of %1 lines already in the catalog, %2 errors "
                                      "listed to the halt, %3")
                           .arg(lines)
                           .arg(listed)
                           .arg(where);
    BenchSupport::PrintFigure(at + QStringLiteral(", CPU time / floor"), BenchSupport::Median(cpu),
                              BenchSupport::Median(floorCpu));
    BenchSupport::PrintFigure(at + QStringLiteral(", wall time / floor"), BenchSupport::Median(wall),
                              BenchSupport::Median(floorWall));
    return EXIT_SUCCESS;
}


// The number after flag on the command line, or 0 without it.
int FlagValue(int argc, char **argv, const char *flag)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return std::atoi(argv[i + 1]);
    return 0;
}


// The import as a person meets it into a full catalog: the target holds,
// beside the system's rows, about others rows outside the file's keys
// ("--full-target N", 1,000,000), files with their fields and tables of
// the file's own databases with their columns, so that an import which
// read the target whole, or the names of a database's tables, would show
// it. Each round imports through the window into a copy of that catalog,
// then the floor into another copy: a plain program that reads the file
// once, looks each line's key up in the target and writes the rows by
// prepared INSERTs in one transaction. Every round checks that the floor's
// catalog is the program's, row for row, before anything is printed.
// "--full-target-import N" runs this alone with a file of N lines
// ("--full-target-lines N" in the parent, 100,000); with "--x-server", on a
// virtual X server.
constexpr char FullTargetImportFlag[] = "--full-target-import";
constexpr int FullTargetRows = 1000000;

// Units of 48 rows: a file XFnnnnnn with 24 fields, and a table XTnnnnnn of
// one of the ten databases DB01 ... DB10 the benchmark's file defines, on
// that file, with 22 columns mapping its fields.
void AddOtherRows(const QString &path, int rows)
{
    const int units = std::max(1, rows / (2 + FieldsPerFile + ColumnsPerTable));
    DirectCatalog(path).ExecScript(
        QStringLiteral("BEGIN;") + Numbers("f", units) +
        QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE) "
                       "SELECT printf('XF%06d', i), 240, 'INDEXED', 'FIXED' FROM f;") +
        Numbers("f", units, "d", FieldsPerFile) +
        QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, LENGTH) "
                       "SELECT printf('XF%06d', f.i), d.i, printf('FIELD_%02d', d.i), 'STRING', (d.i - 1) * 10, 10 "
                       "FROM f, d;") +
        Numbers("t", units) +
        QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME) "
                       "SELECT printf('DB%02d', (i % 10) + 1), printf('XT%06d', i), 'TABLE', printf('XF%06d', i) "
                       "FROM t;") +
        Numbers("t", units, "c", ColumnsPerTable) +
        QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                       "SQL_TYPE_NAME, LENGTH, UPDATABLE, VISIBLE, COLUMN_TYPE) "
                       "SELECT printf('DB%02d', (t.i % 10) + 1), printf('XT%06d', t.i), c.i, printf('COLUMN_%02d', c.i), "
                       "printf('FIELD_%02d', c.i), 'CHAR', 10, 1, 1, 0 FROM t, c;") +
        QStringLiteral("COMMIT;"));
}

// A copy of the catalog at full for each round's import through the
// window (TARGETn) and for its floor's (FLOORn).
bool CopiesForRounds(const QString &full, int rounds, QStringList &targets, QStringList &floors)
{
    for (int round = 0; round < rounds; ++round) {
        for (auto [name, paths] : {std::pair{QStringLiteral("TARGET%1"), &targets},
                                   std::pair{QStringLiteral("FLOOR%1"), &floors}}) {
            const QString path = TestFixture::AddDataSource(name.arg(round), TestFixture::Catalog::Empty);
            QFile::remove(path);
            if (!QFile::copy(full, path))
                return false;
            *paths << path;
        }
    }
    return true;
}

int FullTargetImport(int lines, int others, int rounds, ScriptedResponder &responder)
{
    if (rounds == 0)
        rounds = WindowRoundsDefault;
    RegisterAllPanes();
    ScriptedPrompt prompt;
    const ExportedSource source(lines);
    if (!source.exported)
        return EXIT_FAILURE;
    const QString &file = source.file;
    Connections().Clear();
    const QString full = TestFixture::AddDataSource(QStringLiteral("FULL"), TestFixture::Catalog::Fresh);
    AddOtherRows(full, others);
    const int otherRows =
        DirectCatalog(full).Value(QStringLiteral("SELECT (SELECT COUNT(*) FROM KX_FILE) + (SELECT COUNT(*) FROM "
                                                 "KX_FIELD) + (SELECT COUNT(*) FROM KX_TABLE) + (SELECT COUNT(*) "
                                                 "FROM KX_COLUMN)"))
            .toInt();
    QStringList targets, floors;
    if (!CopiesForRounds(full, rounds, targets, floors))
        return EXIT_FAILURE;
    return ImportRoundsThroughWindow(
        QStringLiteral("at %1 lines into %2 other rows").arg(lines).arg(otherRows), file, lines, rounds, true,
        [&](int round) { return BenchSupport::SameCatalogs(targets[round], floors[round]); }, prompt, responder);
}

// New fields into a file that already holds many, as a person meets it
// through the Import Catalog window: the target holds the file BIG with
// "--held-fields N" fields (100,000), named in capitals or, with
// "--lower-case", in lower case as another tool may write them, and the
// file imported adds "--many-fields N" new ones to it (1 shows what the
// names held cost before a line is checked). Against the floor that looks
// each line's key up in the target and numbers the file's fields on from
// its greatest there; every round checks that the floor's catalog is the
// program's, row for row, before anything is printed.
constexpr char ManyFieldsFlag[] = "--many-fields";
constexpr int HeldFields = 100000;

int ManyFieldsImport(int added, int held, bool lowerCase, int rounds, ScriptedResponder &responder)
{
    if (rounds == 0)
        rounds = WindowRoundsDefault;
    RegisterAllPanes();
    ScriptedPrompt prompt;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fields.txt"));
    {
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return EXIT_FAILURE;
        for (int i = 1; i <= added; ++i)
            out.write(QStringLiteral("\"FIELD\",\"BIG\",\"NEW_%1\",\"STRING\",0,10,10,0,0,\"\",\"\"\r\n")
                          .arg(i, 7, 10, QLatin1Char('0'))
                          .toUtf8());
        if (!out.commit())
            return EXIT_FAILURE;
    }
    Connections().Clear();
    const QString full = TestFixture::AddDataSource(QStringLiteral("HELD"), TestFixture::Catalog::Fresh);
    DirectCatalog(full).ExecScript(
        QStringLiteral("BEGIN;INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE) "
                       "VALUES ('BIG', 10, 'INDEXED', 'FIXED');") +
        Numbers("f", held) +
        QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, LENGTH) "
                       "SELECT 'BIG', i, printf('%1%07d', i), 'STRING', 0, 10 FROM f;COMMIT;")
            .arg(lowerCase ? QStringLiteral("field_") : QStringLiteral("FIELD_")));
    QStringList targets, floors;
    if (!CopiesForRounds(full, rounds, targets, floors))
        return EXIT_FAILURE;
    return ImportRoundsThroughWindow(
        QStringLiteral("of %1 new fields into a file of %2 named in %3")
            .arg(added)
            .arg(held)
            .arg(lowerCase ? QStringLiteral("lower case") : QStringLiteral("capitals")),
        file, added, rounds, true,
        [&](int round) { return BenchSupport::SameCatalogs(targets[round], floors[round]); }, prompt, responder);
}

// "--full-target N" and "--full-target-lines N" as the parent passes them
// on; the defaults otherwise.
int FullTargetOption(int argc, char **argv, const char *flag, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

// The imports through the window, each size in a process of its own: off
// screen, or with onX each on a virtual X server of its own. False, once
// said, when a run failed.
bool RunWindowImports(int argc, char **argv, bool onX)
{
    QStringList arguments;
    if (const int n = WindowRounds(argc, argv))
        arguments << QStringLiteral("--window-rounds") << QString::number(n);
    if (onX)
        arguments << QStringLiteral("--x-server");
    bool ok = BenchSupport::RunSizesApart(WindowImportSizes(argc, argv), WindowImportFlag, arguments);
    ok = BenchSupport::RunSizesApart(KnownImportSizes(argc, argv), KnownImportFlag, arguments) && ok;
    // The import into a full catalog, last: its catalog takes a while to
    // make.
    const int lines = std::max(FewestLines, FullTargetOption(argc, argv, "--full-target-lines", Lines));
    arguments << QStringLiteral("--full-target")
              << QString::number(FullTargetOption(argc, argv, "--full-target", FullTargetRows));
    ok = BenchSupport::RunSizesApart({lines}, FullTargetImportFlag, arguments) && ok;
    return ok;
}

}

int main(int argc, char **argv)
{
    BenchSupport::FindDefaults();
    TestFixture::Prepare();
    const int windowImport = FlagValue(argc, argv, WindowImportFlag);
    const int knownImport = FlagValue(argc, argv, KnownImportFlag);
    const int fullTargetImport = FlagValue(argc, argv, FullTargetImportFlag);
    const int manyFields = FlagValue(argc, argv, ManyFieldsFlag);
    const bool onX = BenchSupport::WantsVirtualDisplay(argc, argv);
    // The run of one import through its window shows it on an X server of
    // its own, started before the application, which connects to it.
    std::optional<BenchSupport::VirtualDisplay> display;
    if (onX && (windowImport > 0 || knownImport > 0 || fullTargetImport > 0 || manyFields > 0) &&
        !display.emplace().Start())
        return EXIT_FAILURE;
    QApplication app(argc, argv);
    ScriptedResponder responder;
    if (windowImport > 0)
        return WindowImport(std::max(FewestLines, windowImport), WindowRounds(argc, argv), responder);
    if (knownImport > 0)
        return KnownImport(std::max(KnownImportFewestLines, knownImport), WindowRounds(argc, argv), responder);
    if (fullTargetImport > 0)
        return FullTargetImport(std::max(FewestLines, fullTargetImport),
                                FullTargetOption(argc, argv, "--full-target", FullTargetRows), WindowRounds(argc, argv),
                                responder);
    if (manyFields > 0) {
        const bool lowerCase = std::any_of(argv, argv + argc, [](const char *a) { return std::strcmp(a, "--lower-case") == 0; });
        return ManyFieldsImport(manyFields, FullTargetOption(argc, argv, "--held-fields", HeldFields), lowerCase,
                                WindowRounds(argc, argv), responder);
    }
    for (const char *flag : {ExportChildFlag, MemoryChildFlag, MemoryByFetchChildFlag}) {
        if (argc == 5 && std::strcmp(argv[1], flag) == 0)
            return ExportChild(flag, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                               QString::fromLocal8Bit(argv[4]));
    }
    // Only the imports through the window are taken on an X server: the
    // rest shows nothing.
    if (onX)
        return RunWindowImports(argc, argv, true) ? EXIT_SUCCESS : EXIT_FAILURE;
    const QList<int> exportSizes = ExportSizes(argc, argv);
    QTemporaryDir dir;

    QElapsedTimer build;
    build.start();
    const QString sourcePath = TestFixture::AddDataSource(QStringLiteral("SOURCE"), TestFixture::Catalog::Fresh);
    AddLargeCatalog(sourcePath, Lines);
    const QString targetPath = TestFixture::AddDataSource(QStringLiteral("TARGET"), TestFixture::Catalog::Fresh);
    const QString targetTemplate = targetPath + QStringLiteral(".fresh");
    QFile::remove(targetTemplate);
    QFile::copy(targetPath, targetTemplate);
    const auto freshTarget = [&] {
        Connections().Clear();
        QFile::remove(targetPath);
        QFile::copy(targetTemplate, targetPath);
        return Connections().Item(QStringLiteral("TARGET"));
    };

    // Asked anew each time: making a fresh target lets every connection go.
    const auto source = []() -> Database & { return Connections().Item(QStringLiteral("SOURCE"))->db(); };
    const QString exported = dir.filePath(QStringLiteral("catalog.txt"));
    const QString rawFile = dir.filePath(QStringLiteral("raw.txt"));
    if (!ExportTo(source(), exported))
        return EXIT_FAILURE;
    QFile file(exported);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.close();
    const int lines = static_cast<int>(bytes.count('\n'));
    std::printf("A catalog of %d lines, %.1f MB of text (built in %.0f ms)\n\n", lines,
                static_cast<double>(bytes.size()) / 1e6, Milliseconds(build));

    bool ok = lines == Lines;

    // The memory of the import, measured first, from what the process holds
    // with its freed memory given back.
    int errors = 0;
    CConnection *measured = freshTarget();
    malloc_trim(0);
    const double before = ProcStatus("VmRSS:");
    ResetPeak();
    qsizetype keyBytes = 0;
    ok = CheckAndImport(*measured, exported, errors, &keyBytes) && errors == 0 && ok;
    const double peak = ProcStatus("VmHWM:");

    // The floors' results are compared with the program's in the first
    // round: the whole file, and every row of the catalog imported. A figure
    // is printed only for sides whose results were found equal.
    const QString floorFile = dir.filePath(QStringLiteral("floor.txt"));
    bool exportEqual = true;
    std::vector<double> exportOurs, exportFloor, exportRaw;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        exportEqual = ExportTo(source(), exported) && exportEqual;
        exportOurs.push_back(Milliseconds(timer));
        {
            PlainConnection plain("SOURCE");
            timer.restart();
            exportEqual = ExportFloor::ExportCatalog(plain, floorFile.toStdString()) == bytes.size() && exportEqual;
            exportFloor.push_back(Milliseconds(timer));
        }
        if (round == 0) {
            QFile written(floorFile);
            exportEqual = written.open(QIODevice::ReadOnly) && written.readAll() == bytes && exportEqual;
        }
        timer.restart();
        RawExport(source(), bytes, rawFile);
        exportRaw.push_back(Milliseconds(timer));
    }
    QFile again(exported);
    again.open(QIODevice::ReadOnly);
    exportEqual = again.readAll() == bytes && exportEqual;

    // The same export as a user meets it: the first of a fresh process.
    Connections().Clear();
    std::vector<double> firstOurs, firstFloor, firstOursCpu, firstFloorCpu;
    for (int round = 0; round < Rounds; ++round) {
        const auto ours = FirstExport("program", sourcePath, exported, bytes);
        const auto floor = FirstExport("floor", sourcePath, floorFile, bytes);
        if (!ours || !floor) {
            ok = false;
            break;
        }
        firstOurs.push_back(ours->first);
        firstFloor.push_back(floor->first);
        firstOursCpu.push_back(ours->second);
        firstFloorCpu.push_back(floor->second);
    }

    QStringList inserts;
    std::vector<double> importOurs, importFloor, importOldFloor, importRaw;
    bool importEqual = true, oldFloorEqual = true, rawEqual = true;
    const QString countColumns =
        QStringLiteral("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME <> 'KX'");
    const QString columnsExpected = QString::number(CatalogMakeUp(Lines).files * ColumnsPerTable);
    for (int round = 0; round < Rounds; ++round) {
        CConnection *target = freshTarget();
        if (inserts.isEmpty())
            inserts = InsertsOf(*target, bytes);
        double start = BenchSupport::ThreadMilliseconds();
        importEqual = CheckAndImport(*target, exported, errors) && importEqual;
        importOurs.push_back(BenchSupport::ThreadMilliseconds() - start);
        importEqual = errors == 0 && importEqual;
        importEqual = DirectCatalog(targetPath).Value(countColumns) == columnsExpected && importEqual;
        const QStringList imported = round == 0 ? DirectCatalog(targetPath).RawDump() : QStringList();
        freshTarget();
        {
            PlainConnection plain("TARGET");
            start = BenchSupport::ThreadMilliseconds();
            importEqual = ImportFloor::ImportCatalog(plain, exported.toStdString()) == lines && importEqual;
            importFloor.push_back(BenchSupport::ThreadMilliseconds() - start);
        }
        if (round == 0)
            importEqual = BenchSupport::SameRows(imported, DirectCatalog(targetPath).RawDump()) && importEqual;
        target = freshTarget();
        start = BenchSupport::ThreadMilliseconds();
        oldFloorEqual = ImportThroughDataLayer(target->db(), exported) == lines && oldFloorEqual;
        importOldFloor.push_back(BenchSupport::ThreadMilliseconds() - start);
        if (round == 0)
            oldFloorEqual = BenchSupport::SameRows(imported, DirectCatalog(targetPath).RawDump()) && oldFloorEqual;
        target = freshTarget();
        start = BenchSupport::ThreadMilliseconds();
        BenchSupport::RunRaw(target->db(), inserts);
        importRaw.push_back(BenchSupport::ThreadMilliseconds() - start);
        if (round == 0)
            rawEqual = BenchSupport::SameRows(imported, DirectCatalog(targetPath).RawDump());
    }

    const double eo = BenchSupport::Median(exportOurs);
    const double io = BenchSupport::Median(importOurs);
    // The first exports compared each file with the program's as they ran.
    if (!firstOurs.empty()) {
        BenchSupport::PrintFigure(QStringLiteral("export / floor"), BenchSupport::Median(firstOurs),
                                  BenchSupport::Median(firstFloor));
        BenchSupport::PrintFigure(QStringLiteral("export, CPU time / floor"), BenchSupport::Median(firstOursCpu),
                                  BenchSupport::Median(firstFloorCpu));
    }
    if (exportEqual) {
        BenchSupport::PrintFigure(QStringLiteral("export back to back / floor"), eo,
                                  BenchSupport::Median(exportFloor));
        BenchSupport::PrintFigure(QStringLiteral("export back to back / old bare side"), eo,
                                  BenchSupport::Median(exportRaw));
    } else {
        std::printf("The export floor's file is NOT the program's!\n");
    }
    if (importEqual)
        BenchSupport::PrintFigure(QStringLiteral("validation and import / floor"), io,
                                  BenchSupport::Median(importFloor));
    else
        std::printf("The import floor's catalog is NOT the program's!\n");
    if (importEqual && oldFloorEqual)
        BenchSupport::PrintFigure(QStringLiteral("validation and import / old floor"), io,
                                  BenchSupport::Median(importOldFloor));
    else
        std::printf("The import's old floor left NOT the program's catalog!\n");
    if (importEqual && rawEqual)
        BenchSupport::PrintFigure(QStringLiteral("validation and import / old bare side"), io,
                                  BenchSupport::Median(importRaw));
    else
        std::printf("The import's old bare side left NOT the program's catalog!\n");
    ok = exportEqual && importEqual && oldFloorEqual && rawEqual && ok;
    std::printf("\nPeak resident memory during the import: %.1f MB, %.1f MB above the %.1f MB held before it (target "
                "under 100 MB)\n\n",
                peak, peak - before, before);
    std::printf("The keys the file defines, which the checks hold to the last line: %.1f MB, %.1f bytes a line\n\n",
                static_cast<double>(keyBytes) / 1e6, static_cast<double>(keyBytes) / lines);
    // Last, as the larger catalogs take a while to make.
    for (const int size : exportSizes)
        ok = PrintExportMemory(size, size == Lines ? sourcePath : QString(), dir) && ok;
    // The imports through the window, each size in a process of its own,
    // off screen and then on a virtual X server.
    std::printf("\n");
    ok = RunWindowImports(argc, argv, false) && ok;
    ok = RunWindowImports(argc, argv, true) && ok;
    std::printf("\nMedians of %d rounds; the export in wall time, its first export in CPU time as well, the import in CPU time. The floors are plain "
                "programs of ODBC calls. Export: the program writes the file through the catalog layer; its floor "
                "reads each block by one SELECT and writes its lines; each side is timed as the first export of a "
                "fresh process, and back to back in this one after the import; its old bare side, back to back, "
                "runs the program's SELECTs through the data layer taking every value, then writes the same "
                "bytes. Import: the program reads "
                "the file and the catalog's keys its lines name, checks every line and imports the lines as one change into a "
                "fresh catalog; its floor reads the file's lines once and writes their rows by prepared INSERTs of "
                "as many rows as the driver takes, in one transaction; its old floor does the same through the "
                "data layer; its old bare side sends the program's INSERT texts in one transaction. Export peak "
                "memory: each side exports once in a fresh process with its data source connected; the figure is "
                "the peak resident memory the export adds to what the process held before it, the floor holding "
                "no row; the driver builds a query's whole result as it runs, or reads the rows as they are "
                "fetched. Import Catalog window: the same import as a person meets it, the window shown over the "
                "main window and Start clicked, each size in a process of its own, off screen and on a virtual X "
                "server, against the same floor; and a file already in the catalog checked through the window "
                "until its errors halt the run, against a floor that looks up each line's key in the catalog and "
                "lists the lines it finds there.\n",
                Rounds);
    if (!ok || !responder.Errors().isEmpty()) {
        std::printf("Unexpected: a step failed, %d errors\n", static_cast<int>(responder.Errors().size()));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
