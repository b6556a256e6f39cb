// Recalculate Offsets over a file of many fields and Clear Catalog over a
// large catalog, each against its floor, a plain program of ODBC calls
// (bench/floors/) that leaves the same catalog through the same driver,
// and prints the medians and their ratio. The floor of Recalculate Offsets
// is the read of the file's field rows in their order and one UPDATE per
// field, prepared once with its values bound, in one transaction; its old
// floor, the same through the program's data layer, and its old bare side,
// the program's UPDATE texts without the read, are printed beside it. The
// floor of Clear Catalog is one DELETE per catalog table in one
// transaction; its old floor, the program's DELETEs through the data layer
// in one transaction, is printed beside it. After every round the floors'
// catalogs are compared with the program's, byte for byte.
//
// Runs with no arguments: the stand-in driver is found in its build folder
// and the catalog SQL in the source tree it was built from, unless
// KX_STANDIN_DRIVER and KX_DATA_DIR say otherwise.

#include "DirectCatalog.h"
#include "ScriptedResponder.h"
#include "TestFixture.h"
#include "BenchSupport.h"
#include "ClearFloor.h"
#include "OffsetsFloor.h"
#include "PlainConnection.h"

#include "core/Connections.h"
#include "core/catalog/MaintenanceSql.h"
#include "core/dao/PreparedStatement.h"
#include "core/modDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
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

// The medians of the program's side, the first, and of each other side,
// taken in turn in every round. prepare runs before each side, outside the
// clock, and check after it, both told the side's number; a side or a check
// that fails leaves ok false.
std::vector<double> Time(int rounds, const std::function<void()> &prepare,
                         const std::vector<std::function<bool()>> &sides, const std::function<bool(size_t)> &check,
                         bool &ok)
{
    std::vector<std::vector<double>> ms(sides.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t side = 0; side < sides.size(); ++side) {
            prepare();
            const double start = BenchSupport::ThreadMilliseconds();
            ok = sides[side]() && ok;
            ms[side].push_back(BenchSupport::ThreadMilliseconds() - start);
            ok = check(side) && ok;
        }
    }
    std::vector<double> medians;
    for (const std::vector<double> &side : ms)
        medians.push_back(BenchSupport::Median(side));
    return medians;
}

// The old floor of Recalculate Offsets, through the program's data layer:
// the fields read in their order, laid end to end, and each moved by one
// prepared UPDATE, in one transaction.
void OffsetsThroughDataLayer(Database &db, const QString &file)
{
    Recordset fields = db.OpenRecordset(QStringLiteral("SELECT FIELD_NAME, LENGTH FROM KX_FIELD WHERE FILE_NAME = ") +
                                        modDatabase::SQLLiteral(file) + QStringLiteral(" ORDER BY OFFSET"));
    db.BeginTrans();
    PreparedStatement update =
        db.Prepare(QStringLiteral("UPDATE KX_FIELD SET OFFSET = ? WHERE FILE_NAME = ? AND FIELD_NAME = ?"));
    update.SetText(1, file);
    qint64 offset = 0;
    for (; !fields.EOF_(); fields.MoveNext()) {
        update.SetWhole(0, offset);
        update.SetText(2, fields.Fields(0).Text());
        update.Run();
        offset += fields.Fields(1).Value().toLongLong();
    }
    db.CommitTrans();
}

// The peak memory of Recalculate Offsets at a file of the given fields,
// each one byte long and laid in reverse, beside the floor's; false when a
// side failed or the floor's catalog is not the program's.
bool PrintOffsetsMemory(int fields, int rounds)
{
    const QString dsn = QStringLiteral("OFFSETS%1").arg(fields);
    const QString path = TestFixture::AddDataSourceReadingRowByRow(dsn, TestFixture::Catalog::Fresh);
    const QString reversed = QStringLiteral("UPDATE KX_FIELD SET OFFSET = %1 - FIELD_NUMBER WHERE FILE_NAME = 'WIDE';")
                                 .arg(fields);
    DirectCatalog(path).ExecScript(QStringLiteral("BEGIN;") +
                                   QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE) VALUES ('WIDE', %1);")
                                       .arg(fields) +
                                   Numbers("f", fields) +
                                   QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, "
                                                  "LENGTH) SELECT 'WIDE', i, printf('F%05d', i), 0, 1 FROM f;") +
                                   QStringLiteral("COMMIT;"));
    Database &db = Connections().Item(dsn)->db();
    PlainConnection plain(dsn.toStdString());
    std::vector<double> program, floor;
    QStringList programRows;
    for (int round = 0; round < rounds; ++round) {
        BenchSupport::Peak peak;
        DirectCatalog(path).ExecScript(reversed);
        peak.Reset();
        const auto plan = MaintenanceSql::ReadOffsetPlan(db, QStringLiteral("WIDE"));
        if (!plan || !MaintenanceSql::WriteOffsets(db, *plan))
            return false;
        program.push_back(peak.Above());
        programRows = DirectCatalog(path).RawDump();
        DirectCatalog(path).ExecScript(reversed);
        peak.Reset();
        if (OffsetsFloor::RecalculateOffsets(plain, "WIDE") != fields)
            return false;
        floor.push_back(peak.Above());
        if (!BenchSupport::SameRows(programRows, DirectCatalog(path).RawDump()))
            return false;
    }
    const double programMb = BenchSupport::Median(program), floorMb = BenchSupport::Median(floor);
    std::printf("Recalculate Offsets peak memory at %d fields, rows read as fetched / floor: %.1f MB %.1f MB %.2f\n",
                fields, programMb, floorMb, floorMb > 0 ? programMb / floorMb : 0.0);
    return true;
}

}

int main(int argc, char **argv)
{
    BenchSupport::FindDefaults();
    TestFixture::Prepare();
    QCoreApplication app(argc, argv);
    ScriptedResponder responder;
    // Only the rounds are read: more fields than these would not fit a
    // record, so the catalog's size stays as it is.
    const int rounds = BenchSupport::ReadOptions(argc, argv, "--fields", Fields).rounds;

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
    std::optional<MaintenanceSql::OffsetPlan> lastPlan;
    std::vector<double> planMs;
    // The floors' connections are opened afresh before each side, as the
    // program's are.
    std::optional<PlainConnection> plain;
    // The floors leave each catalog as the program leaves it, to the byte.
    QStringList programResult;
    bool floorEqual = true;
    const auto sameAsProgram = [&](const QString &path, size_t side) {
        if (side == 0)
            programResult = DirectCatalog(path).RawDump();
        else if (side == 1)
            floorEqual = BenchSupport::SameRows(programResult, DirectCatalog(path).RawDump()) && floorEqual;
        return true;
    };
    const auto offsetsDb = []() -> Database & { return Connections().Item(QStringLiteral("OFFSETS"))->db(); };
    const std::vector<double> offsets = Time(
        rounds,
        [&] {
            Connections().Clear();
            plain.reset();
            ReverseLongFile(offsetsPath);
            Connections().Item(QStringLiteral("OFFSETS"));
            plain.emplace("OFFSETS");
            // The old bare side runs the texts of the program's last plan,
            // made here off the clock as the program makes them only when
            // it needs them.
            if (lastPlan && updates.isEmpty()) {
                for (qsizetype i = 0; i < lastPlan->fields.size(); ++i)
                    updates << lastPlan->Update(i);
            }
        },
        {[&] {
             Database &db = offsetsDb();
             const double start = BenchSupport::ThreadMilliseconds();
             const auto plan = MaintenanceSql::ReadOffsetPlan(db, file);
             planMs.push_back(BenchSupport::ThreadMilliseconds() - start);
             if (!plan || plan->overflow)
                 return false;
             lastPlan = plan;
             return MaintenanceSql::WriteOffsets(db, *plan);
         },
         [&] { return OffsetsFloor::RecalculateOffsets(*plain, file.toStdString()) == Fields; },
         [&] {
             OffsetsThroughDataLayer(offsetsDb(), file);
             return true;
         },
         [&] {
             BenchSupport::RunRaw(offsetsDb(), updates);
             return true;
         }},
        [&](size_t side) {
            sameAsProgram(offsetsPath, side);
            return DirectCatalog(offsetsPath)
                       .Value(QStringLiteral("SELECT OFFSET FROM KX_FIELD WHERE FILE_NAME = 'LONG''FILE' "
                                             "AND FIELD_NUMBER = 1")) == QString::number((Fields - 1) * FieldLength);
        },
        ok);

    QStringList deletes;
    for (const MaintenanceSql::ClearStep &step : MaintenanceSql::ClearCatalogSteps())
        deletes << step.statement;
    const std::vector<double> clear = Time(
        rounds,
        [&] {
            // The connections let go of the file before it is put back full.
            Connections().Clear();
            plain.reset();
            QFile::remove(clearPath);
            QFile::copy(clearTemplate, clearPath);
            Connections().Item(QStringLiteral("CLEAR"));
            plain.emplace("CLEAR");
        },
        {[&] {
             return MaintenanceSql::ClearCatalog(Connections().Item(QStringLiteral("CLEAR"))->db(),
                                                 [](const QString &) {})
                 .cleared;
         },
         [&] {
             ClearFloor::ClearCatalog(*plain);
             return true;
         },
         [&] {
             BenchSupport::RunRaw(Connections().Item(QStringLiteral("CLEAR"))->db(), deletes);
             return true;
         }},
        [&](size_t side) { return sameAsProgram(clearPath, side); }, ok);
    plain.reset();

    BenchSupport::PrintFigure(QStringLiteral("Recalculate Offsets / floor"), offsets[0], offsets[1]);
    BenchSupport::PrintFigure(QStringLiteral("Recalculate Offsets / old floor"), offsets[0], offsets[2]);
    BenchSupport::PrintFigure(QStringLiteral("Recalculate Offsets / old bare side"), offsets[0], offsets[3]);
    std::printf("  of which the program's read and plan: %.1f ms\n", BenchSupport::Median(planMs));
    BenchSupport::PrintFigure(QStringLiteral("Clear Catalog / floor"), clear[0], clear[1]);
    BenchSupport::PrintFigure(QStringLiteral("Clear Catalog / old floor"), clear[0], clear[2]);
    std::printf("\nMedians of %d rounds, CPU time, each on a fresh connection opened before the clock starts. The "
                "floors are plain programs of ODBC calls. Recalculate Offsets' floor: the field rows read in their "
                "order and one UPDATE per field, prepared once with its values bound, in one transaction; its old "
                "floor: the same through the program's data layer; its old bare side: the program's UPDATE texts "
                "in one transaction, without the read. Clear Catalog's floor: one DELETE per catalog table in one "
                "transaction; its old floor: the program's DELETEs through its data layer in one transaction.%s\n",
                rounds, floorEqual ? "" : "\nA floor's catalog is NOT the program's!");
    ok = floorEqual && ok;
    QList<int> memorySizes{3000, 30000};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--memory-sizes") == 0)
            memorySizes = BenchSupport::ReadSizes(argv[i + 1]);
    }
    for (const int fields : memorySizes) {
        if (ok && !PrintOffsetsMemory(std::min(fields, static_cast<int>(MaintenanceSql::LargestOffset)), rounds)) {
            std::printf("Recalculate Offsets at %d fields failed or left another catalog than its floor's.\n", fields);
            ok = false;
        }
    }
    if (!ok || responder.Errors().size() > 0) {
        std::printf("Unexpected: a command failed, %d errors\n", static_cast<int>(responder.Errors().size()));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
