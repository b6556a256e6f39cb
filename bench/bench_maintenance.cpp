// Recalculate Offsets over a file of many fields and Clear Catalog over a
// large catalog, each against the same statements sent raw through the data
// layer in one transaction, and prints the medians and their ratio.
//
// Runs with no arguments: the stand-in driver is found in its build folder
// and the catalog SQL in the source tree it was built from, unless
// KX_STANDIN_DRIVER and KX_DATA_DIR say otherwise.

#include "DirectCatalog.h"
#include "ScriptedResponder.h"
#include "TestFixture.h"
#include "BenchSupport.h"

#include "core/Connections.h"
#include "core/catalog/MaintenanceSql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using BenchSupport::Numbers;

constexpr int Fields = 5000;
// Six bytes each keeps the file's 30,000 bytes within the offsets a record
// can hold.
constexpr int FieldLength = 6;
constexpr int Tables = 2000;
constexpr int ColumnsPerTable = 20;
constexpr int Files = 1000;
constexpr int FieldsPerFile = 20;
constexpr int Users = 500;
constexpr int Rounds = 5;

// One file whose fields stand in reverse order, so that every offset moves.
void AddLongFile(const QString &path)
{
    DirectCatalog(path).ExecScript(
        QStringLiteral("BEGIN;") +
        QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE) VALUES ('LONG''FILE', %1);").arg(Fields * FieldLength) +
        Numbers("f", Fields) +
        QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) "
                       "SELECT 'LONG''FILE', i, printf('F%05d', i), (%1 - i) * %2, %2 FROM f;")
            .arg(Fields)
            .arg(FieldLength) +
        QStringLiteral("COMMIT;"));
}

void ReverseLongFile(const QString &path)
{
    DirectCatalog(path).ExecScript(
        QStringLiteral("UPDATE KX_FIELD SET OFFSET = (%1 - FIELD_NUMBER) * %2 WHERE FILE_NAME = 'LONG''FILE';")
            .arg(Fields)
            .arg(FieldLength));
}

void AddLargeCatalog(const QString &path)
{
    DirectCatalog(path).ExecScript(
        QStringLiteral("BEGIN;") + QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME) VALUES ('BIG');") +
        Numbers("t", Tables) +
        QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE) "
                       "SELECT 'BIG', printf('T%05d', i), 'TABLE' FROM t;") +
        Numbers("t", Tables, "c", ColumnsPerTable) +
        QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, COLUMN_TYPE) "
                       "SELECT 'BIG', printf('T%05d', t.i), c.i, printf('C%02d', c.i), 0 FROM t, c;") +
        Numbers("f", Files) + QStringLiteral("INSERT INTO KX_FILE (FILE_NAME) SELECT printf('F%05d', i) FROM f;") +
        Numbers("f", Files, "d", FieldsPerFile) +
        QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET) "
                       "SELECT printf('F%05d', f.i), d.i, printf('D%02d', d.i), (d.i - 1) * 4 FROM f, d;") +
        Numbers("u", Users) + QStringLiteral("INSERT INTO KX_USER (USER_NAME) SELECT printf('U%04d', i) FROM u;") +
        Numbers("u", Users) +
        QStringLiteral("INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME) SELECT printf('U%04d', i), 'BIG' FROM u;") +
        Numbers("u", Users) +
        QStringLiteral("INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) "
                       "SELECT 'BIG', printf('T%05d', (i % 2000) + 1), printf('U%04d', i) FROM u;") +
        QStringLiteral("COMMIT;"));
}

struct Timing {
    double ours;
    double raw;
};

// prepare runs before every round, outside the clock.
Timing Time(const std::function<void()> &prepare, const std::function<bool()> &ours,
            const std::function<void()> &raw, bool &ok)
{
    std::vector<double> oursMs;
    std::vector<double> rawMs;
    for (int round = 0; round < Rounds; ++round) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        ok = ours() && ok;
        oursMs.push_back(BenchSupport::Milliseconds(timer));
        prepare();
        timer.restart();
        raw();
        rawMs.push_back(BenchSupport::Milliseconds(timer));
    }
    return {BenchSupport::Median(oursMs), BenchSupport::Median(rawMs)};
}

}

int main(int argc, char **argv)
{
    BenchSupport::FindDefaults();
    TestFixture::Prepare();
    QCoreApplication app(argc, argv);
    ScriptedResponder responder;

    QElapsedTimer build;
    build.start();
    const QString offsetsPath = TestFixture::AddDataSource(QStringLiteral("OFFSETS"), TestFixture::Catalog::Fresh);
    AddLongFile(offsetsPath);
    const QString clearPath = TestFixture::AddDataSource(QStringLiteral("CLEAR"), TestFixture::Catalog::Fresh);
    AddLargeCatalog(clearPath);
    const QString clearTemplate = clearPath + QStringLiteral(".full");
    QFile::remove(clearTemplate);
    QFile::copy(clearPath, clearTemplate);
    std::printf("Recalculate Offsets: one file of %d fields. Clear Catalog: %d tables of %d columns, %d files of %d "
                "fields, %d users (built in %.0f ms)\n\n",
                Fields, Tables, ColumnsPerTable, Files, FieldsPerFile, Users, static_cast<double>(build.elapsed()));

    bool ok = true;
    const QString file = QStringLiteral("LONG'FILE");
    QStringList updates;
    std::vector<double> planMs;
    const Timing offsets = Time(
        [&] {
            Connections().Clear();
            ReverseLongFile(offsetsPath);
            Connections().Item(QStringLiteral("OFFSETS"));
        },
        [&] {
            Database &db = Connections().Item(QStringLiteral("OFFSETS"))->db();
            QElapsedTimer timer;
            timer.start();
            const auto plan = MaintenanceSql::ReadOffsetPlan(db, file);
            planMs.push_back(BenchSupport::Milliseconds(timer));
            if (!plan || plan->overflow)
                return false;
            updates = plan->updates;
            return MaintenanceSql::WriteOffsets(db, *plan);
        },
        [&] { BenchSupport::RunRaw(Connections().Item(QStringLiteral("OFFSETS"))->db(), updates); }, ok);

    QStringList deletes;
    for (const MaintenanceSql::ClearStep &step : MaintenanceSql::ClearCatalogSteps())
        deletes << step.statement;
    const Timing clear = Time(
        [&] {
            // The connection lets go of the file before it is put back full.
            Connections().Clear();
            QFile::remove(clearPath);
            QFile::copy(clearTemplate, clearPath);
            Connections().Item(QStringLiteral("CLEAR"));
        },
        [&] {
            return MaintenanceSql::ClearCatalog(Connections().Item(QStringLiteral("CLEAR"))->db(),
                                                [](const QString &) {})
                .cleared;
        },
        [&] { BenchSupport::RunRaw(Connections().Item(QStringLiteral("CLEAR"))->db(), deletes); }, ok);

    std::printf("%-22s %10s %10s %7s\n", "Command", "ours ms", "raw ms", "ratio");
    std::printf("%-22s %10.1f %10.1f %7.2f\n", "Recalculate Offsets", offsets.ours, offsets.raw,
                offsets.ours / offsets.raw);
    std::printf("%-22s %10.1f %10s %7s\n", "  of which read, plan", BenchSupport::Median(planMs), "-", "-");
    std::printf("%-22s %10.1f %10.1f %7.2f\n", "Clear Catalog", clear.ours, clear.raw, clear.ours / clear.raw);
    std::printf("\nMedians of %d rounds, each on a fresh connection opened before the clock starts. \"ours\" reads, plans and writes through "
                "the catalog layer;\n\"raw\" sends the same UPDATEs or DELETEs in one transaction of the data layer. "
                "ratio = ours / raw.\nRecalculate Offsets reads the file's fields before it writes; the raw "
                "statements read nothing.\n",
                Rounds);
    if (!ok || responder.Errors().size() > 0) {
        std::printf("Unexpected: a command failed, %d errors\n", static_cast<int>(responder.Errors().size()));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
