// Export and import of a catalog of 100,000 lines, each against its raw
// equivalent through the data layer, and the peak memory of the import.
//
// Export: the catalog written to a file as the export pane writes it,
// against the same eight SELECTs read raw (every value of every row taken
// from the snapshot) plus writing the same bytes to a file.
// Import: the file read, the current catalog read, every line checked and
// the checked lines imported as one change, as the validation window does
// it, against the same INSERTs sent one by one in one transaction.
//
// Runs with no arguments: the stand-in driver is found in its build folder
// and the catalog SQL in the source tree it was built from, unless
// KX_STANDIN_DRIVER and KX_DATA_DIR say otherwise.

#include "BenchSupport.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"
#include "TestFixture.h"

#include "core/Connections.h"
#include "core/dao/Database.h"
#include "core/interchange/CatalogChecker.h"
#include "core/interchange/CatalogExport.h"
#include "core/interchange/CatalogImport.h"
#include "core/interchange/CatalogKeys.h"
#include "core/interchange/CatalogText.h"
#include "core/interchange/CatalogTextReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <vector>

namespace {

using BenchSupport::Milliseconds;
using BenchSupport::Numbers;

// 2,000 + 48,000 + 10 + 2,000 + 44,000 + 1,000 + 1,000 + 1,990 lines.
constexpr int Files = 2000;
constexpr int FieldsPerFile = 24;
constexpr int Databases = 10;
constexpr int ColumnsPerTable = 22;
constexpr int Users = 1000;
constexpr int TablePrivileges = 1990;
constexpr int Rounds = 5;

// Table i of database (i % 10) reads file i; its columns map the file's
// first fields.
void AddLargeCatalog(const QString &path)
{
    DirectCatalog(path).ExecScript(
        QStringLiteral("BEGIN;") + Numbers("f", Files) +
        QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE) "
                       "SELECT printf('F%05d', i), 240, 'INDEXED', 'FIXED' FROM f;") +
        Numbers("f", Files, "d", FieldsPerFile) +
        QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, OFFSET, LENGTH, "
                       "PRECISION, SCALE, ENCRYPTED, FORMAT, DEFAULT_VALUE) "
                       "SELECT printf('F%05d', f.i), d.i, printf('FIELD_%02d', d.i), 'STRING', (d.i - 1) * 10, 10, "
                       "0, 10, 0, '', '' FROM f, d;") +
        Numbers("d", Databases) +
        QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME, DEFAULT_DIRECTORY, DRIVER_NAME, CONNECT_STRING, DISPLAY_NAME) "
                       "SELECT printf('DB%02d', i), printf('/data/db%02d', i), 'DISAM', '', printf('DB%02d', i) FROM d;") +
        Numbers("t", Files) +
        QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, "
                       "CRITERIA, DISPLAY_NAME) SELECT printf('DB%02d', (i % 10) + 1), printf('T%05d', i), 'TABLE', "
                       "printf('F%05d', i), printf('/data/t%05d.dat', i), '', printf('Table %05d', i) FROM t;") +
        Numbers("t", Files, "c", ColumnsPerTable) +
        QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                       "SQL_TYPE_NAME, LENGTH, UPDATABLE, VISIBLE, DEFAULT_VALUE, DISPLAY_NAME, COLUMN_TYPE) "
                       "SELECT printf('DB%02d', (t.i % 10) + 1), printf('T%05d', t.i), c.i, printf('COLUMN_%02d', c.i), "
                       "printf('FIELD_%02d', c.i), 'CHAR', 10, 1, 1, '', printf('Column %02d', c.i), 0 FROM t, c;") +
        Numbers("u", Users) +
        QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) SELECT printf('U%04d', i), printf('PW%04d', i) "
                       "FROM u;") +
        Numbers("u", Users) +
        QStringLiteral("INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, DATABASE_USERNAME, DATABASE_PASSWORD, "
                       "ALLOW_SELECT, ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE, SECURITY_LEVEL) "
                       "SELECT printf('U%04d', i), printf('DB%02d', (i % 10) + 1), 'DBUSER', 'secret', 1, 1, 0, 0, "
                       "'DATABASE' FROM u;") +
        Numbers("p", TablePrivileges) +
        QStringLiteral("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT, ALLOW_INSERT, "
                       "ALLOW_UPDATE, ALLOW_DELETE) SELECT printf('DB%02d', (i % 10) + 1), printf('T%05d', i), "
                       "printf('U%04d', (i % 1000) + 1), 1, 0, 0, 0 FROM p;") +
        QStringLiteral("COMMIT;"));
}

// Peak and current resident memory of the process, in MB; the peak can be
// set back to the current figure.
double ProcStatus(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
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

// What the validation window does with a file, without the window: read it
// once, check every line, import the lines checked as one change.
bool CheckAndImport(CConnection &target, const QString &path, int &errors)
{
    CatalogTextReader reader = CatalogTextReader::FromFile(path);
    CatalogKeys keys;
    keys.ReadCurrentCatalog(target.db());
    CatalogChecker checker(keys, target.LOCDTs(), target.SQLDTs(), [&target](const QString &name) {
        return CatalogChecker::IsValidDriverName(target.db(), name);
    });
    QList<CatalogImport::Line> lines;
    CatalogTextReader::Line line;
    errors = 0;
    while (reader.NextLine(line)) {
        CatalogImport::Line checked{line.lineNo, reader.Text(line), {}};
        CatalogText::Record completed;
        for (const CatalogText::Report &report : checker.ValidateLine(checked.lineNo, checked.text, &completed)) {
            if (report.severity == CatalogText::Report::Error)
                ++errors;
        }
        if (!completed.values.isEmpty())
            checked.kept = CatalogImport::Keep(completed);
        lines.append(std::move(checked));
    }
    if (errors > 0)
        return false;
    CatalogImport import(target.db(), target.LOCDTs());
    return import.ImportLines(lines);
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

}

int main(int argc, char **argv)
{
    BenchSupport::FindDefaults();
    TestFixture::Prepare();
    QCoreApplication app(argc, argv);
    ScriptedResponder responder;
    QTemporaryDir dir;

    QElapsedTimer build;
    build.start();
    const QString sourcePath = TestFixture::AddDataSource(QStringLiteral("SOURCE"), TestFixture::Catalog::Fresh);
    AddLargeCatalog(sourcePath);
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

    bool ok = lines == 100000;

    // The memory of the import, measured first, from what the process holds
    // with its freed memory given back.
    int errors = 0;
    CConnection *measured = freshTarget();
    malloc_trim(0);
    const double before = ProcStatus("VmRSS:");
    ResetPeak();
    ok = CheckAndImport(*measured, exported, errors) && errors == 0 && ok;
    const double peak = ProcStatus("VmHWM:");

    std::vector<double> exportOurs, exportRaw, importOurs, importRaw;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        ok = ExportTo(source(), exported) && ok;
        exportOurs.push_back(Milliseconds(timer));
        timer.restart();
        RawExport(source(), bytes, rawFile);
        exportRaw.push_back(Milliseconds(timer));
    }
    QFile again(exported);
    again.open(QIODevice::ReadOnly);
    ok = again.readAll() == bytes && ok;

    QStringList inserts;
    for (int round = 0; round < Rounds; ++round) {
        CConnection *target = freshTarget();
        if (inserts.isEmpty())
            inserts = InsertsOf(*target, bytes);
        QElapsedTimer timer;
        timer.start();
        ok = CheckAndImport(*target, exported, errors) && ok;
        importOurs.push_back(Milliseconds(timer));
        ok = errors == 0 && ok;
        ok = DirectCatalog(targetPath).Value(QStringLiteral("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME <> 'KX'")) ==
                 QString::number(Files * ColumnsPerTable) &&
             ok;
        target = freshTarget();
        timer.restart();
        BenchSupport::RunRaw(target->db(), inserts);
        importRaw.push_back(Milliseconds(timer));
    }

    const double eo = BenchSupport::Median(exportOurs);
    const double er = BenchSupport::Median(exportRaw);
    const double io = BenchSupport::Median(importOurs);
    const double ir = BenchSupport::Median(importRaw);
    std::printf("%-30s %10s %10s %7s %7s\n", "Work", "ours ms", "raw ms", "ratio", "target");
    std::printf("%-30s %10.1f %10.1f %7.2f %7s\n", "Export", eo, er, eo / er, "2.00");
    std::printf("%-30s %10.1f %10.1f %7.2f %7s\n", "Validation and import", io, ir, io / ir, "1.00");
    std::printf("\nPeak resident memory during the import: %.1f MB, %.1f MB above the %.1f MB held before it (target "
                "under 100 MB)\n",
                peak, peak - before, before);
    std::printf("\nMedians of %d rounds. Export: \"ours\" writes the file through the catalog layer, \"raw\" runs the "
                "same SELECTs through the data layer\ntaking every value, then writes the same bytes. Import: \"ours\" "
                "reads the file and the current catalog, checks every line and\nimports the lines as one change into a "
                "fresh catalog; \"raw\" sends the same INSERTs in one transaction. ratio = ours / raw.\n",
                Rounds);
    if (!ok || !responder.Errors().isEmpty()) {
        std::printf("Unexpected: a step failed, %d errors\n", static_cast<int>(responder.Errors().size()));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
