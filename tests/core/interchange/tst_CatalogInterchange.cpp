#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"
#include "core/dao/ProgramErrors.h"

#include "core/CatalogNames.h"
#include "core/CatalogSchema.h"
#include "core/Settings.h"
#include "core/errors/Prompt.h"
#include "core/Connections.h"
#include "core/dao/RuntimeError.h"
#include "core/dao/StatementObserver.h"
#include "core/interchange/CatalogChecker.h"
#include "core/interchange/CatalogExport.h"
#include "core/interchange/CatalogImport.h"
#include "core/interchange/CatalogKeys.h"
#include "core/interchange/CatalogLineBatches.h"
#include "core/interchange/CatalogTargetKeys.h"
#include "core/interchange/CatalogTextReader.h"
#include "core/transfer/CatalogCopy.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <numeric>

using CatalogText::Report;

// Export, checks and import against real fixture catalogs over the stand-in
// driver; rows are checked through the direct handle.
class tst_CatalogInterchange : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void exportOfTheDemoCatalog();
    void catalogWithoutOwnRowsWritesNothing();
    void aWriteTheDeviceRefusesRaises_data();
    void aWriteTheDeviceRefusesRaises();
    void hostileRowsSurviveTheExport();
    void demoCatalogMovesIntoAFreshOne();
    void exportImportExportGivesTheSameLines();
    void exportAndImportKeepEveryStoredByte();
    void copiesKeepTheirNumbersThroughExportAndImport();
    void failingLineLeavesTheCatalogAsItWas_data();
    void failingLineLeavesTheCatalogAsItWas();
    void aLineRefusedOnceIsNamedAndRetried();
    void injectionThroughEveryValueChangesNothingElse_data();
    void injectionThroughEveryValueChangesNothingElse();
    void importStatements_data();
    void importStatements();
    void numbering();
    void numberingGoesOnOverTheLinesReadAhead();
    void linesThatWriteNoRowAreNotHeld_data();
    void linesThatWriteNoRowAreNotHeld();
    void badValuesNeverReachSQL_data();
    void badValuesNeverReachSQL();
    void probeAndDeleteFindTheRow();
    void targetKeysOfTheLinesChecked();
    void batchesGiveTheMessagesOfOneReading_data();
    void batchesGiveTheMessagesOfOneReading();
    void aColumnFindsItsFieldWhereverItsTableIs_data();
    void aColumnFindsItsFieldWhereverItsTableIs();
    void eachBatchReadsTheKeysItsLinesName_data();
    void eachBatchReadsTheKeysItsLinesName();
    void otherFormsAreFoundByTheirKeysAlone();
    void aFileTheTargetLacksIsAskedNoMore();
    void aRelativeIndexFindsItsColumnInTheTarget_data();
    void aRelativeIndexFindsItsColumnInTheTarget();
    void namesUnderASecondTableAreReadInEverySpelling();
    void aCatalogTableNoLineNamesIsNeverRead_data();
    void aCatalogTableNoLineNamesIsNeverRead();
};

namespace {

struct Source {
    QString path;
    CConnection *connection = nullptr;
};

// A data source on a copy of a catalog made once per kind, since making a
// catalog from its SQL takes seconds.
Source Open(const QString &dsn, TestFixture::Catalog catalog)
{
    static QHash<int, QString> made;
    const int kind = static_cast<int>(catalog);
    if (!made.contains(kind))
        made.insert(kind, TestFixture::AddDataSource(QStringLiteral("MADE_%1").arg(kind), catalog));
    Source source;
    source.path = TestFixture::AddDataSource(dsn, TestFixture::Catalog::Empty);
    QFile::remove(source.path);
    if (!QFile::copy(made[kind], source.path))
        qFatal("cannot copy the catalog");
    source.connection = Connections().Item(dsn);
    return source;
}

QByteArray Exported(Database &db, QStringList *statuses = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CatalogExport::Export(db, buffer, [&](const QString &text) {
        if (statuses)
            *statuses << text;
    });
    return buffer.data();
}

QList<CatalogText::Record> Records(const QByteArray &bytes)
{
    CatalogTextReader reader(bytes);
    QList<CatalogText::Record> records;
    CatalogText::Record record;
    while (reader.NextRecord(record))
        records << record;
    return records;
}

// A record's values after its line ID as the direct handle lists a row.
QString Joined(const CatalogText::Record &record) { return record.values.mid(1).join(QLatin1Char('|')); }

// The lines of the file, each as the direct handle would list its row,
// grouped by line ID.
QHash<QString, QStringList> ByKind(const QList<CatalogText::Record> &records)
{
    QHash<QString, QStringList> kinds;
    for (const CatalogText::Record &record : records)
        kinds[record.Kind()] << Joined(record);
    return kinds;
}

QStringList Sorted(QStringList rows)
{
    rows.sort();
    return rows;
}

// Checks every line as the validation does, a batch of lines at a time
// with the target's keys they need, and imports the lines checked, as one
// change, when no line failed; returns the errors. imported tells whether
// the change stood.
QStringList CheckAndImport(CConnection &target, const QByteArray &bytes, bool *imported = nullptr,
                           int linesPerBatch = CatalogLineBatches::LinesPerBatch)
{
    CatalogKeys keys;
    CatalogTargetKeys targetKeys(target.db(), keys);
    CatalogChecker checker(keys, target.LOCDTs(), target.SQLDTs(), [&](const QString &name) {
        return CatalogChecker::IsValidDriverName(target.db(), name);
    });
    QStringList errors;
    CatalogTextReader reader(bytes);
    CatalogLineBatches batches(reader, targetKeys, linesPerBatch);
    while (const CatalogLineBatches::Line *line = batches.Next()) {
        for (const Report &report : checker.ValidateRecord(line->record)) {
            if (report.severity == Report::Error)
                errors << QStringLiteral("%1: %2").arg(report.lineNo).arg(report.text);
        }
    }
    if (!errors.isEmpty())
        return errors;
    CatalogTextReader again(bytes);
    QList<CatalogImport::Line> lines;
    CatalogTextReader::Line line;
    while (again.NextLine(line))
        lines.append({line.lineNo, again.Text(line)});
    CatalogImport import(target.db(), target.LOCDTs());
    const bool stood = import.ImportLines(lines);
    if (imported)
        *imported = stood;
    return errors;
}

}

void tst_CatalogInterchange::cleanup() { Connections().Clear(); }

// Every line of the export is a row of its block's query, in the order the
// export reads them, and the rows the file never carries stay out.
void tst_CatalogInterchange::exportOfTheDemoCatalog()
{
    const Source demo = Open(QStringLiteral("EXPORT_DEMO"), TestFixture::Catalog::Demo);
    DirectCatalog direct(demo.path);
    direct.ExecScript(QStringLiteral("INSERT INTO KX_DBPRV VALUES ('CLERK', 'KX', '', '', 1, 0, 0, 0, 'DATABASE', '');"
                                     "INSERT INTO KX_TBLPRV VALUES ('KX', 'KX_DB', 'CLERK', 1, 0, 0, 0, '');"));
    QStringList statuses;
    const QByteArray bytes = Exported(demo.connection->db(), &statuses);

    QStringList expectedStatuses;
    for (const CatalogText::Block &block : CatalogText::Blocks())
        expectedStatuses << block.status;
    QCOMPARE(statuses, expectedStatuses);

    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QVERIFY(bytes.contains(QStringLiteral("\"MÜNCHEN\"").toUtf8()));
    QVERIFY(bytes.startsWith("\"FILE\",\"CUSTOMER\",\"INDEXED\",\"FIXED\",86\r\n"));

    const QList<CatalogText::Record> records = Records(bytes);
    QStringList kinds;
    for (const CatalogText::Record &record : records) {
        if (kinds.isEmpty() || kinds.last() != record.Kind())
            kinds << record.Kind();
    }
    QCOMPARE(kinds, (QStringList{"FILE", "FIELD", "DB", "TABLE", "COLUMN", "USER", "DBPRV", "TBLPRV"}));

    const QHash<QString, QStringList> lines = ByKind(records);
    for (const CatalogText::Block &block : CatalogText::Blocks())
        QCOMPARE(lines.value(block.lineId), direct.Rows(CatalogExport::Query(block)));

    QCOMPARE(lines["FILE"].size(), 3);
    QVERIFY(!lines["USER"].join(QLatin1Char('\n')).contains(QStringLiteral("ADMIN")));
    QCOMPARE(lines["USER"].size(), 3);
    QVERIFY(lines["DBPRV"].contains(QStringLiteral("ADMIN|SALES|||1|1|1|1|DATABASE")));
    QCOMPARE(lines["DBPRV"].size(), 5);
    QCOMPARE(lines["TBLPRV"].size(), 2);
    for (const CatalogText::Record &record : records) {
        QVERIFY(!record.values.contains(QStringLiteral("KX")));
        QVERIFY(record.Kind() != QLatin1String("FIELD") || record.Value(2) != QLatin1String("FILE"));
    }
}

void tst_CatalogInterchange::catalogWithoutOwnRowsWritesNothing()
{
    const Source fresh = Open(QStringLiteral("EXPORT_FRESH"), TestFixture::Catalog::Fresh);
    QCOMPARE(Exported(fresh.connection->db()), QByteArray());
}

void tst_CatalogInterchange::aWriteTheDeviceRefusesRaises_data()
{
    QTest::addColumn<bool>("buffered");
    // /dev/full refuses every write, as a full disk does.
    QTest::newRow("a full disk, through the file's buffer") << true;
    QTest::newRow("a full disk, written at once") << false;
}

// An export whose file cannot take its lines says so, however little it
// writes: a file that seems written and is not would be taken for the
// catalog.
void tst_CatalogInterchange::aWriteTheDeviceRefusesRaises()
{
    QFETCH(bool, buffered);
    const Source demo = Open(QStringLiteral("EXPORT_FULL"), TestFixture::Catalog::Demo);
    QFile full(QStringLiteral("/dev/full"));
    QVERIFY(full.open(buffered ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::Unbuffered));
    try {
        CatalogExport::Export(demo.connection->db(), full);
        QFAIL("the export wrote to a full disk");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), ProgramError::PathFileAccessError);
    }
}

// Values with every character the format treats specially come back from
// the file exactly as the catalog holds them, numbers that are no numbers
// included.
void tst_CatalogInterchange::hostileRowsSurviveTheExport()
{
    const Source empty = Open(QStringLiteral("EXPORT_HOSTILE"), TestFixture::Catalog::Empty);
    DirectCatalog direct(empty.path);
    direct.ExecScript(QStringLiteral(
        "INSERT INTO KX_DB VALUES ('A,B', 'C:\\dir\\\"x\"\\', 'DISAM', '', 'a=1,b=\"2\"' || char(13, 10) || 'c=3', '', "
        "'O''Brien, \"Jr\"');"
        "INSERT INTO KX_DB VALUES ('ZÜRICH €', '  padded  ', NULL, '', 'x''); DROP TABLE KX_DB; --', '', '\"');"
        "INSERT INTO KX_FILE VALUES ('F', '', NULL, 'INDEXED', 'FIXED', '');"
        "INSERT INTO KX_FILE VALUES ('G', '', '1, \"2\"' || char(10) || '3', 'INDEXED', 'FIXED', '');"));
    const QList<CatalogText::Record> records = Records(Exported(empty.connection->db()));
    const QHash<QString, QStringList> lines = ByKind(records);
    for (const char *id : {"DB", "FILE"}) {
        const CatalogText::Block *block = CatalogText::FindBlock(QLatin1String(id));
        QStringList rows = direct.Rows(block->sql);
        rows.replaceInStrings(QStringLiteral("<null>"), QString());
        QCOMPARE(lines.value(QLatin1String(id)), rows);
    }
    QCOMPARE(records.size(), 4);
}

// A catalog exported, checked against a fresh catalog and imported into it
// gives the same rows, the names the import upper-cases aside.
void tst_CatalogInterchange::demoCatalogMovesIntoAFreshOne()
{
    const Source demo = Open(QStringLiteral("MOVE_FROM"), TestFixture::Catalog::Demo);
    const Source fresh = Open(QStringLiteral("MOVE_TO"), TestFixture::Catalog::Fresh);
    const QByteArray bytes = Exported(demo.connection->db());
    QCOMPARE(CheckAndImport(*fresh.connection, bytes), QStringList());

    DirectCatalog from(demo.path);
    DirectCatalog to(fresh.path);
    for (const CatalogText::Block &block : CatalogText::Blocks()) {
        QStringList expected = from.Rows(block.sql);
        if (block.lineId == QLatin1String("USER") || block.lineId == QLatin1String("DBPRV")) {
            // The user's password and the database user name are kept upper-cased.
            for (QString &row : expected) {
                QStringList values = row.split(QLatin1Char('|'));
                const int k = block.lineId == QLatin1String("USER") ? 1 : 2;
                values[k] = CatalogNames::UpperCased(values[k]);
                row = values.join(QLatin1Char('|'));
            }
        }
        QCOMPARE(Sorted(to.Rows(block.sql)), Sorted(expected));
    }
    const QString numbers = QStringLiteral("SELECT FILE_NAME, FIELD_NAME, FIELD_NUMBER FROM KX_FIELD %1 ORDER BY 1, 2")
                                .arg(CatalogSchema::HideSystemFiles());
    QCOMPARE(to.Rows(numbers), from.Rows(numbers));
    const QString columns = QStringLiteral("SELECT DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER FROM KX_COLUMN "
                                           "WHERE DATABASE_NAME <> 'KX' ORDER BY 1, 2, 3");
    QCOMPARE(to.Rows(columns), from.Rows(columns));

    // The same file again: every line is now a duplicate of the catalog.
    Connections().Clear();
    CConnection *again = Connections().Item(QStringLiteral("MOVE_TO"));
    QStringList failed = CheckAndImport(*again, bytes).replaceInStrings(QRegularExpression(":.*"), QString());
    failed.removeDuplicates();
    QCOMPARE(failed.size(), Records(bytes).size());
}

// The file of a catalog, imported into a fresh one and exported from there,
// is the file again: the same lines in the same order.
void tst_CatalogInterchange::exportImportExportGivesTheSameLines()
{
    const Source demo = Open(QStringLiteral("ROUND_FROM"), TestFixture::Catalog::Demo);
    const Source fresh = Open(QStringLiteral("ROUND_TO"), TestFixture::Catalog::Fresh);
    // User passwords and database user names as the editors write them: the
    // import keeps them upper-cased.
    DirectCatalog source(demo.path);
    const auto upper = [&](const char *table, const char *column) {
        const QString select = QStringLiteral("SELECT rowid, %1 FROM %2").arg(QLatin1String(column), QLatin1String(table));
        for (const QString &row : source.Rows(select)) {
            const QString value = row.section(QLatin1Char('|'), 1);
            source.Exec(QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE rowid = %4")
                            .arg(QLatin1String(table), QLatin1String(column),
                                 CatalogNames::UpperCased(value).replace(QLatin1Char('\''), QStringLiteral("''")),
                                 row.section(QLatin1Char('|'), 0, 0)));
        }
    };
    upper("KX_USER", "USER_PASSWORD");
    upper("KX_DBPRV", "DATABASE_USERNAME");
    const QByteArray first = Exported(demo.connection->db());
    bool imported = false;
    QCOMPARE(CheckAndImport(*fresh.connection, first, &imported), QStringList());
    QVERIFY(imported);
    const QByteArray second = Exported(fresh.connection->db());
    QCOMPARE(QString::fromUtf8(second).split(QStringLiteral("\r\n")),
             QString::fromUtf8(first).split(QStringLiteral("\r\n")));
}

// Values the catalog can hold though no editor writes them: bytes that are
// no UTF-8 (two users apart only by such a byte), a NUL in a directory (a
// name holding one is refused), a leading byte-order mark. The file carries the stored bytes, and the import into a
// fresh catalog writes the same rows again, byte for byte.
void tst_CatalogInterchange::exportAndImportKeepEveryStoredByte()
{
    const Source from = Open(QStringLiteral("BYTES_FROM"), TestFixture::Catalog::Fresh);
    const Source to = Open(QStringLiteral("BYTES_TO"), TestFixture::Catalog::Fresh);
    DirectCatalog source(from.path);
    // The stand-in driver cuts a text value at a NUL; the data layer writes
    // such a value as a blob, which it reads whole.
    source.ExecScript(QStringLiteral(
        "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) VALUES (CAST(X'55FE' AS TEXT), 'PW');"
        "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) VALUES (CAST(X'55FF' AS TEXT), 'PW');"
        "INSERT INTO KX_FILE (FILE_NAME, OPEN_STRING, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE) "
        "VALUES (CAST(X'EFBBBF46' AS TEXT), '', 10, 'INDEXED', 'FIXED');"
        "INSERT INTO KX_DB (DATABASE_NAME, DEFAULT_DIRECTORY, DRIVER_NAME, CONNECT_STRING, DISPLAY_NAME) "
        "VALUES ('D', X'2F610062', 'DISAM', CAST(X'433DC4FF' AS TEXT), 'D');"));
    const QByteArray bytes = Exported(from.connection->db());
    QVERIFY(bytes.contains("\"USER\",\"U\xfe\",\"PW\"\r\n\"USER\",\"U\xff\",\"PW\"\r\n"));
    QVERIFY(bytes.contains("\"FILE\",\"\xef\xbb\xbf" "F\","));
    QVERIFY(bytes.contains(QByteArray("\"/a") + '\0' + "b\",\"DISAM\",\"C=\xc4\xff\""));

    bool imported = false;
    QCOMPARE(CheckAndImport(*to.connection, bytes, &imported), QStringList());
    QVERIFY(imported);
    DirectCatalog target(to.path);
    for (const CatalogText::Block &block : CatalogText::Blocks()) {
        QStringList hexColumns;
        for (const QString &column : block.columns)
            hexColumns << QStringLiteral("hex(%1)").arg(column);
        const QString select = QStringLiteral("SELECT ") + hexColumns.join(QStringLiteral(", ")) +
                               QStringLiteral(" FROM ") + block.sql.section(QStringLiteral(" FROM "), 1) +
                               QStringLiteral(" ORDER BY 1");
        QCOMPARE(target.Rows(select), source.Rows(select));
    }
    QCOMPARE(target.Value("SELECT COUNT(*) FROM KX_USER WHERE hex(USER_NAME) IN ('55FE', '55FF')"), "2");
}

// A file and a table copied by the program hold their rows in key order,
// not in number order. Exported and imported into a fresh catalog, every
// field and every column keeps its number.
void tst_CatalogInterchange::copiesKeepTheirNumbersThroughExportAndImport()
{
    const Source demo = Open(QStringLiteral("COPIES_FROM"), TestFixture::Catalog::Demo);
    const Source fresh = Open(QStringLiteral("COPIES_TO"), TestFixture::Catalog::Fresh);
    Database &db = demo.connection->db();
    const auto quiet = [](const QString &) {};
    QVERIFY(CatalogCopy::CopyFile(db, QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMER_COPY"),
                                  QStringLiteral("copiesKeepTheirNumbers"), quiet));
    QVERIFY(CatalogCopy::CopyTable(db, QStringLiteral("SALES"), QStringLiteral("CUSTOMERS"), QStringLiteral("SALES"),
                                   QStringLiteral("CUSTOMERS_COPY"), QStringLiteral("copiesKeepTheirNumbers"), quiet));
    DirectCatalog from(demo.path);
    // The copies' rows as the data source returns them are out of number
    // order, or the round trip would prove nothing.
    QVERIFY(from.Value("SELECT group_concat(FIELD_NUMBER) FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER_COPY'") !=
            QStringLiteral("1,2,3,4,5"));
    QVERIFY(from.Value("SELECT group_concat(COLUMN_NUMBER) FROM KX_COLUMN WHERE TABLE_NAME = 'CUSTOMERS_COPY' "
                       "AND COLUMN_TYPE = 0") != QStringLiteral("1,2,3,4,5"));

    bool imported = false;
    QCOMPARE(CheckAndImport(*fresh.connection, Exported(db), &imported), QStringList());
    QVERIFY(imported);
    DirectCatalog to(fresh.path);
    const QString fields = QStringLiteral("SELECT FILE_NAME, FIELD_NAME, FIELD_NUMBER FROM KX_FIELD %1 ORDER BY 1, 2")
                               .arg(CatalogSchema::HideSystemFiles());
    QCOMPARE(to.Rows(fields), from.Rows(fields));
    QCOMPARE(to.Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER_COPY'"), QStringLiteral("5"));
    const QString columns = QStringLiteral("SELECT DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER FROM KX_COLUMN "
                                           "WHERE DATABASE_NAME <> 'KX' ORDER BY 1, 2, 3");
    QCOMPARE(to.Rows(columns), from.Rows(columns));
    QCOMPARE(to.Value("SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'CUSTOMERS_COPY'"), QStringLiteral("6"));
}

void tst_CatalogInterchange::failingLineLeavesTheCatalogAsItWas_data()
{
    QTest::addColumn<bool>("transactions");
    QTest::addColumn<int>("retries");
    QTest::newRow("with transactions") << true << 0;
    QTest::newRow("without transactions") << false << 0;
    QTest::newRow("retried, then given up") << true << 2;
}

// A trigger refuses the last table privilege of the demo catalog: every row
// written before it goes again, and the import does not stand.
void tst_CatalogInterchange::failingLineLeavesTheCatalogAsItWas()
{
    QFETCH(bool, transactions);
    QFETCH(int, retries);
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), transactions ? 1 : 0);
    const Source demo = Open(QStringLiteral("FAIL_FROM"), TestFixture::Catalog::Demo);
    const QByteArray bytes = Exported(demo.connection->db());
    Connections().Clear();
    const Source fresh = Open(QStringLiteral("FAIL_TO"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(fresh.path);
    direct.Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON KX_TBLPRV WHEN NEW.TABLE_NAME = 'ORDERS' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = direct.Dump();
    ScriptedResponder responder;
    for (int i = 0; i < retries; ++i)
        responder.Answer(Prompt::Retry);
    responder.Answer(Prompt::Ignore);
    bool imported = true;
    QCOMPARE(CheckAndImport(*fresh.connection, bytes, &imported), QStringList());
    QVERIFY(!imported);
    QCOMPARE(direct.Dump(), before);
    QCOMPARE(responder.Errors().size(), retries + 1);
    const ScriptedResponder::Shown &shown = responder.Errors().last();
    QCOMPARE(shown.routine, QStringLiteral("frmCSVValidate.ImportLine"));
    QVERIFY2(shown.shownDescription.contains(QStringLiteral("refused")), qPrintable(shown.shownDescription));
    // The line that failed is named, then its statements.
    const QList<CatalogText::Record> records = Records(bytes);
    int failedLine = 0;
    for (const CatalogText::Record &record : records) {
        if (failedLine == 0 && record.Kind() == QLatin1String("TBLPRV") && record.Value(4) == QLatin1String("ORDERS"))
            failedLine = record.lineNo;
    }
    QVERIFY(failedLine > 0);
    QVERIFY(shown.additional.startsWith(QStringLiteral("Line %1\r\nINSERT INTO KX_TBLPRV ").arg(failedLine)));
    // Only the line's own INSERT: nothing the user cannot place.
    QVERIFY2(shown.additional.count(QStringLiteral("\r\n")) == 2 && shown.additional.endsWith(QStringLiteral(")\r\n")),
             qPrintable(shown.additional));
    QCOMPARE(responder.Unexpected(), 0);
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), 1);
}

// The data source refuses the third line's row once, with RAISE(FAIL),
// which keeps the rows the statement wrote before it. The rows go again one
// by one without meeting those: the third line is the one named, and Retry
// writes it.
void tst_CatalogInterchange::aLineRefusedOnceIsNamedAndRetried()
{
    const Source target = Open(QStringLiteral("REFUSED_ONCE"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(target.path);
    direct.ExecScript(QStringLiteral(
        "CREATE TABLE REFUSALS (N INTEGER);"
        "CREATE TRIGGER refuse_once BEFORE INSERT ON KX_FILE "
        "WHEN NEW.FILE_NAME = 'THIRD' AND NOT EXISTS (SELECT 1 FROM REFUSALS) "
        "BEGIN INSERT INTO REFUSALS VALUES (1); SELECT RAISE(FAIL, 'refused once'); END;"));
    QByteArray bytes;
    for (const char *name : {"FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH"})
        bytes += QByteArray("\"FILE\",\"") + name + "\",\"INDEXED\",\"FIXED\",10\r\n";
    ScriptedResponder responder;
    responder.Answer(Prompt::Retry);
    // Only for the fault this mends: a Retry that cannot succeed.
    responder.Answer(Prompt::Ignore);

    bool imported = false;
    QCOMPARE(CheckAndImport(*target.connection, bytes, &imported), QStringList());

    QCOMPARE(responder.Errors().size(), 1);
    const ScriptedResponder::Shown &shown = responder.Errors().first();
    QVERIFY2(shown.additional.startsWith(QStringLiteral("Line 3\r\nINSERT INTO KX_FILE ")), qPrintable(shown.additional));
    QVERIFY2(shown.shownDescription.contains(QStringLiteral("refused once")), qPrintable(shown.shownDescription));
    QVERIFY(imported);
    QCOMPARE(direct.Rows(QStringLiteral("SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME IN "
                                        "('FIRST', 'SECOND', 'THIRD', 'FOURTH', 'FIFTH') ORDER BY rowid")),
             QStringList({"FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH"}));
    QCOMPARE(responder.Unexpected(), 0);
}

void tst_CatalogInterchange::injectionThroughEveryValueChangesNothingElse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("attack");
    // One good line of each kind, over what the lines before it define.
    const QStringList lines{"\"FILE\",\"F\",\"INDEXED\",\"FIXED\",10",
                            "\"FIELD\",\"F\",\"A\",\"STRING\",0,4,4,0,0,\"\",\"\"",
                            "\"DB\",\"D\",\"/d\",\"DISAM\",\"\",\"D\"",
                            "\"TABLE\",\"D\",\"T\",\"TABLE\",\"F\",\"\",\"\",\"T\"",
                            "\"COLUMN\",\"D\",\"T\",\"A\",\"A\",\"CHAR\",4,1,1,\"\",\"A\",0",
                            "\"USER\",\"U\",\"PW\"",
                            "\"DBPRV\",\"U\",\"D\",\"\",\"pw\",1,1,1,1,\"TABLE\"",
                            "\"TBLPRV\",\"U\",\"D\",\"T\",1,1,1,1"};
    const QStringList attacks{"x'); DELETE FROM KX_USER; --", "1 OR 1=1", "(SELECT MAX(USER_NAME) FROM KX_USER)",
                              "\"\"x\"\",\"\"y\"\"", "0); DROP TABLE KX_DB; --"};
    for (const QString &line : lines) {
        const int count = int(line.count(QLatin1Char(',')));
        for (int position = 1; position <= count; ++position) {
            for (int a = 0; a < attacks.size(); ++a) {
                QTest::addRow("%s value %d attack %d", qPrintable(line.section(QLatin1Char('"'), 1, 1)), position + 1,
                              a)
                    << line << position << attacks[a];
            }
        }
    }
}

// Each value of each kind of line in turn carries a statement, quoted as a
// text or bare as a number: the catalog keeps its tables and rows, and
// gains no row but those the file's lines describe.
void tst_CatalogInterchange::injectionThroughEveryValueChangesNothingElse()
{
    QFETCH(QString, line);
    QFETCH(int, position);
    QFETCH(QString, attack);
    static const QStringList before{"\"FILE\",\"F\",\"INDEXED\",\"FIXED\",10",
                                    "\"FIELD\",\"F\",\"A\",\"STRING\",0,4,4,0,0,\"\",\"\"",
                                    "\"DB\",\"D\",\"/d\",\"DISAM\",\"\",\"D\"",
                                    "\"TABLE\",\"D\",\"T\",\"TABLE\",\"F\",\"\",\"\",\"T\"",
                                    "\"USER\",\"U\",\"PW\""};
    QStringList values = line.split(QLatin1Char(','));
    const bool quoted = values[position].startsWith(QLatin1Char('"'));
    values[position] = quoted ? QLatin1Char('"') + attack + QLatin1Char('"') : attack;
    QStringList file;
    for (const QString &earlier : before) {
        if (earlier.section(QLatin1Char(','), 0, 0) != values[0])
            file << earlier;
    }
    file << values.join(QLatin1Char(','));

    const Source target = Open(QStringLiteral("INJECT"), TestFixture::Catalog::Demo);
    DirectCatalog direct(target.path);
    const QStringList schema = direct.Rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY 2"));
    const QStringList rows = direct.Dump();
    ScriptedResponder responder;
    CheckAndImport(*target.connection, file.join(QStringLiteral("\r\n")).toUtf8());
    Connections().Clear();
    QCOMPARE(direct.Rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY 2")), schema);
    QStringList added = direct.Dump();
    for (const QString &kept : rows)
        QVERIFY2(added.removeOne(kept), qPrintable(kept));
    QVERIFY(added.size() <= file.size());
    QCOMPARE(responder.Errors().size(), 0);
}

void tst_CatalogInterchange::importStatements_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("row");
    QTest::newRow("file named with an apostrophe")
        << "\"FILE\",\"o'neil\",\"indexed\",\"fixed\",10"
        << "SELECT * FROM KX_FILE WHERE FILE_NAME = 'O''NEIL'" << "O'NEIL||10|INDEXED|FIXED|";
    QTest::newRow("injection stays a value")
        << "\"USER\",\"x'); DROP TABLE KX_DB; --\",\"pw\""
        << "SELECT * FROM KX_USER WHERE USER_NAME LIKE 'X%'" << "X'); DROP TABLE KX_DB; --|PW|";
    QTest::newRow("database keeps the case of its texts")
        << "\"DB\",\"Mü'nz\",\"C:\\Dir\",\"disam\",\"a=1, b='2'\""
        << "SELECT * FROM KX_DB WHERE DATABASE_NAME = 'MÜ''NZ'" << "MÜ'NZ|C:\\Dir|DISAM||a=1, b='2'||Mü'nz";
    QTest::newRow("short field takes the local type's defaults")
        << "\"FIELD\",\"CUSTOMER\",\"x\",\"packed_decimal\",0,4"
        << "SELECT * FROM KX_FIELD WHERE FIELD_NAME = 'X'" << "CUSTOMER|1|X|PACKED_DECIMAL|0|4|10|5|0|||";
    QTest::newRow("field with a negative scale and its own format")
        << "\"FIELD\",\"CUSTOMER\",\"y\",\"STRING\",+3,4,4,-10,1,\"yyyy\",\"Default, 'x'\""
        << "SELECT * FROM KX_FIELD WHERE FIELD_NAME = 'Y'"
        << "CUSTOMER|1|Y|STRING|3|4|4|-10|1|YYYY|Default, 'x'|";
    // KX_DB has seven columns already: the new one comes after them.
    QTest::newRow("column takes its SQL type's attributes")
        << "\"COLUMN\",\"KX\",\"KX_DB\",\"extra\",\"remarks\",\"integer\",4,0,1,\"0\",\"Extra\",0"
        << "SELECT * FROM KX_COLUMN WHERE COLUMN_NAME = 'EXTRA'"
        << "KX|KX_DB|8|EXTRA|REMARKS|INTEGER|4|10|0|1|0|0|1|0|0|0|2|10|0||0|0|Extra";
    QTest::newRow("table keeps its criteria")
        << "\"TABLE\",\"kx\",\"t\",\"table\",\"db\",\"/x\",\"A > 'b'\""
        << "SELECT * FROM KX_TABLE WHERE TABLE_NAME = 'T'" << "KX|T|TABLE|DB|/x|0|A > 'b'||t";
    QTest::newRow("database privilege keeps its password's case")
        << "\"DBPRV\",\"admin\",\"other\",\"joerg\",\"Geheim\",1,0,1,0,\"table\""
        << "SELECT * FROM KX_DBPRV WHERE DATABASE_NAME = 'OTHER'" << "ADMIN|OTHER|JOERG|Geheim|1|0|1|0|TABLE|";
    QTest::newRow("table privilege")
        << "\"TBLPRV\",\"admin\",\"kx\",\"kx_db\",1,0,0,1"
        << "SELECT * FROM KX_TBLPRV WHERE USER_NAME = 'ADMIN'" << "KX|KX_DB|ADMIN|1|0|0|1|";
}

void tst_CatalogInterchange::importStatements()
{
    QFETCH(QString, line);
    QFETCH(QString, query);
    QFETCH(QString, row);
    const Source target = Open(QStringLiteral("IMPORT_ROWS"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(target.path);
    direct.Exec(QStringLiteral("INSERT INTO KX_FILE VALUES ('CUSTOMER', '', 10, 'INDEXED', 'FIXED', '')"));
    const QStringList before = direct.Dump();

    CatalogImport import(target.connection->db(), target.connection->LOCDTs());
    CatalogImport::Statements built;
    import.ImportLine(1, line, built);
    QCOMPARE(direct.Rows(query), QStringList{row});
    // Nothing else changed: the one new row is all that the line wrote.
    QStringList after = direct.Dump();
    for (const QString &kept : before)
        after.removeOne(kept);
    QCOMPARE(after.size(), 1);
}

// Fields are numbered per file and ordinary columns per table, in line
// order, whatever the letter case of the names; special columns are 1.
void tst_CatalogInterchange::numbering()
{
    const Source target = Open(QStringLiteral("IMPORT_NUMBERS"), TestFixture::Catalog::Empty);
    DirectCatalog direct(target.path);
    direct.Exec(QStringLiteral(
        "INSERT INTO KX_SQLDT VALUES ('CHAR', '1', 254, 254, '', '', '', 1, 1, 3, 0, 0, 0, 0, 'STRING', '')"));
    CatalogImport import(target.connection->db(), target.connection->LOCDTs());
    const QString field = QStringLiteral("\"FIELD\",\"%1\",\"%2\",\"T\",0,1,1,0,0,\"\",\"\"");
    const QString column = QStringLiteral("\"COLUMN\",\"%1\",\"%2\",\"%3\",\"F\",\"CHAR\",1,1,1,\"\",\"%3\",%4");
    const QStringList lines{field.arg("abc", "A"),        field.arg("OTHER", "A"),           field.arg("ABC", "B"),
                            field.arg("Abc", "C"),        column.arg("A_B", "CD", "C1", "0"), column.arg("A", "B_CD", "C1", "0"),
                            column.arg("A_B", "CD", "ROWID", "6"), column.arg("A_B", "CD", "C2", "0")};
    CatalogImport::Statements built;
    for (int i = 0; i < lines.size(); ++i)
        import.ImportLine(i + 1, lines[i], built);
    QCOMPARE(direct.Rows(QStringLiteral("SELECT FILE_NAME, FIELD_NAME, FIELD_NUMBER FROM KX_FIELD ORDER BY 1, 2")),
             (QStringList{"ABC|A|1", "ABC|B|2", "ABC|C|3", "OTHER|A|1"}));
    QCOMPARE(direct.Rows(QStringLiteral(
                 "SELECT DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER FROM KX_COLUMN ORDER BY 1, 2, 3")),
             (QStringList{"A|B_CD|C1|1", "A_B|CD|C1|1", "A_B|CD|C2|2", "A_B|CD|ROWID|1"}));
    // A new import goes on after the numbers the catalog already gives the
    // file and the table.
    import.Reset();
    import.ImportLine(9, field.arg("ABC", "D"), built);
    import.ImportLine(10, column.arg("a_b", "cd", "C3", "0"), built);
    import.ImportLine(11, column.arg("NEW", "CD", "C1", "0"), built);
    QCOMPARE(direct.Value(QStringLiteral("SELECT FIELD_NUMBER FROM KX_FIELD WHERE FIELD_NAME = 'D'")),
             QStringLiteral("4"));
    QCOMPARE(direct.Rows(QStringLiteral("SELECT DATABASE_NAME, COLUMN_NUMBER FROM KX_COLUMN WHERE COLUMN_NAME IN "
                                        "('C3') OR DATABASE_NAME = 'NEW' ORDER BY 1")),
             (QStringList{"A_B|3", "NEW|1"}));
}

// The import reads its lines ahead, a batch at a time, and reads the
// numbers the catalog gives the files they name as it comes to them: the
// numbering of a file goes on over the border, however many files the next
// batch brings, and after the catalog's own numbers, in any case.
void tst_CatalogInterchange::numberingGoesOnOverTheLinesReadAhead()
{
    const Source target = Open(QStringLiteral("READ_AHEAD"), TestFixture::Catalog::Empty);
    DirectCatalog direct(target.path);
    direct.ExecScript(QStringLiteral(
        "INSERT INTO KX_SQLDT VALUES ('CHAR', '1', 254, 254, '', '', '', 1, 1, 3, 0, 0, 0, 0, 'STRING', '');"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) VALUES ('Old', 5, 'A');"));
    const int n = CatalogLineBatches::LinesPerBatch;
    const QString field = QStringLiteral("\"FIELD\",\"%1\",\"%2\",\"T\",0,1,1,0,0,\"\",\"\"");
    QStringList texts;
    for (int i = 1; i <= n + 100; ++i)
        texts << field.arg(QStringLiteral("X"), QStringLiteral("F%1").arg(i));
    for (int i = 1; i <= n - 100; ++i)
        texts << field.arg(QStringLiteral("Y%1").arg(i), QStringLiteral("A"));
    texts << field.arg(QStringLiteral("OLD"), QStringLiteral("B"));
    QList<CatalogImport::Line> lines;
    for (int i = 0; i < texts.size(); ++i)
        lines.append({i + 1, texts[i]});
    CatalogImport import(target.connection->db(), target.connection->LOCDTs());
    QVERIFY(import.ImportLines(lines));
    QCOMPARE(direct.Value(QStringLiteral("SELECT COUNT(DISTINCT FIELD_NUMBER) || '|' || MIN(FIELD_NUMBER) || '|' || "
                                         "MAX(FIELD_NUMBER) FROM KX_FIELD WHERE FILE_NAME = 'X'")),
             QStringLiteral("%1|1|%1").arg(n + 100));
    QCOMPARE(direct.Value(QStringLiteral("SELECT FIELD_NUMBER FROM KX_FIELD WHERE FIELD_NAME = 'F%1'").arg(n + 1)),
             QString::number(n + 1));
    QCOMPARE(direct.Value(QStringLiteral("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME LIKE 'Y%' AND FIELD_NUMBER = 1")),
             QString::number(n - 100));
    QCOMPARE(direct.Value(QStringLiteral("SELECT FIELD_NUMBER FROM KX_FIELD WHERE FILE_NAME = 'OLD'")),
             QStringLiteral("6"));
}

void tst_CatalogInterchange::linesThatWriteNoRowAreNotHeld_data()
{
    QTest::addColumn<QStringList>("texts");
    const int n = CatalogLineBatches::LinesPerBatch;
    const QString user = QStringLiteral("\"USER\",\"%1\",\"PW\"");
    const QStringList empty(5 * n, QString());
    QTest::newRow("empty lines between two rows") << QStringList{user.arg("FIRST")} + empty + QStringList{user.arg("LAST")};
    QTest::newRow("empty lines before the first row") << empty + QStringList{user.arg("LAST")};
    QTest::newRow("empty lines after the last row") << QStringList{user.arg("FIRST")} + empty;
    QTest::newRow("empty lines alone") << empty;
}

// A line that writes no row is reported in its turn, after the rows before
// it stand, but never held until the next row: what the import holds stays
// within a batch read ahead and the rows waiting beside it.
void tst_CatalogInterchange::linesThatWriteNoRowAreNotHeld()
{
    QFETCH(QStringList, texts);
    const Source target = Open(QStringLiteral("ROWLESS"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(target.path);
    QList<CatalogImport::Line> lines;
    QStringList users;
    for (int i = 0; i < texts.size(); ++i) {
        lines.append({i + 1, texts[i]});
        if (!texts[i].isEmpty())
            users << texts[i].section(QLatin1Char('"'), 3, 3);
    }
    CatalogImport import(target.connection->db(), target.connection->LOCDTs());
    QList<int> reported;
    QVERIFY(import.ImportLines(lines, [&](int value) { reported << value; }));
    QList<int> everyLine(texts.size());
    std::iota(everyLine.begin(), everyLine.end(), 1);
    QCOMPARE(reported, everyLine);
    QVERIFY2(import.MostLinesHeld() <= CatalogLineBatches::LinesPerBatch + 1, qPrintable(QString::number(import.MostLinesHeld())));
    users.sort();
    QCOMPARE(direct.Rows(QStringLiteral("SELECT USER_NAME FROM KX_USER WHERE USER_NAME <> 'ADMIN' ORDER BY 1")), users);
}

void tst_CatalogInterchange::badValuesNeverReachSQL_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<long>("number");
    QTest::newRow("statement in a number") << "\"TBLPRV\",\"U\",\"KX\",\"KX_DB\",1); DROP TABLE KX_USER; --,0,0,0"
                                           << ProgramError::TypeMismatch;
    QTest::newRow("exponent in a number") << "\"FILE\",\"F\",\"INDEXED\",\"FIXED\",1e3"
                                          << ProgramError::TypeMismatch;
    QTest::newRow("too few values") << "\"USER\",\"U\"" << ProgramError::SubscriptOutOfRange;
    QTest::newRow("SQL type the catalog lacks")
        << "\"COLUMN\",\"KX\",\"KX_DB\",\"C\",\"F\",\"NOSUCH\",1,1,1,\"\",\"C\",0" << 3021L;
}

// A line that the checks would have refused fails before anything runs.
void tst_CatalogInterchange::badValuesNeverReachSQL()
{
    QFETCH(QString, line);
    QFETCH(long, number);
    const Source target = Open(QStringLiteral("IMPORT_BAD"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(target.path);
    const QStringList before = direct.Dump();
    CatalogImport import(target.connection->db(), target.connection->LOCDTs());
    CatalogImport::Statements built;
    try {
        import.ImportLine(1, line, built);
        QFAIL("the line was imported");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), number);
    }
    QVERIFY(!built.probe.isEmpty());
    QVERIFY(!built.remove.isEmpty());
    QVERIFY(built.insert.isEmpty());
    QCOMPARE(direct.Dump(), before);
}

// The statements shown when a line fails name the row the line writes.
void tst_CatalogInterchange::probeAndDeleteFindTheRow()
{
    const Source target = Open(QStringLiteral("IMPORT_PROBE"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(target.path);
    CatalogImport import(target.connection->db(), target.connection->LOCDTs());
    CatalogImport::Statements built;
    import.ImportLine(1, QStringLiteral("\"TBLPRV\",\"d'arcy\",\"kx\",\"o'brien\",1,1,1,1"), built);
    QCOMPARE(built.probe, QStringLiteral("SELECT USER_NAME FROM KX_TBLPRV WHERE USER_NAME = 'D''ARCY' AND "
                                         "DATABASE_NAME = 'KX' AND TABLE_NAME = 'O''BRIEN'"));
    QCOMPARE(direct.Rows(built.probe), QStringList{"D'ARCY"});
    QCOMPARE(built.remove, QStringLiteral("DELETE FROM KX_TBLPRV WHERE USER_NAME = 'D''ARCY' AND "
                                          "DATABASE_NAME = 'KX' AND TABLE_NAME = 'O''BRIEN'"));
    target.connection->db().Execute(built.remove);
    QCOMPARE(direct.Value(QStringLiteral("SELECT COUNT(*) FROM KX_TBLPRV")), QStringLiteral("0"));
}

// The keys a batch of lines may need are read from the target by the names
// the lines give, in whatever case the catalog or the lines write them,
// and nothing else of the catalog; the next batch forgets them and keeps
// the keys the file defined.
void tst_CatalogInterchange::targetKeysOfTheLinesChecked()
{
    const Source demo = Open(QStringLiteral("KEYS_DEMO"), TestFixture::Catalog::Demo);
    DirectCatalog direct(demo.path);
    // Names another tool wrote in a case of its own, and one in capitals.
    direct.ExecScript(QStringLiteral("INSERT INTO KX_USER VALUES ('Kelvin', '', '');"
                                     "INSERT INTO KX_USER VALUES ('KAPPA', '', '');"
                                     "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NAME) VALUES ('Customer', 'LOW');"));
    CatalogKeys keys;
    CatalogTargetKeys target(demo.connection->db(), keys);
    const auto read = [&target](const QStringList &lines) {
        QList<CatalogText::Record> records;
        for (const QString &line : lines)
            records << CatalogText::ParseLine(static_cast<int>(records.size()) + 1, line);
        target.ReadFor(records);
    };
    read({"\"FILE\",\"o'brien_log\",\"INDEXED\",\"FIXED\",10",
          "\"COLUMN\",\"münchen\",\"kunden\",\"straße\",\"city\",\"CHAR\",4,1,1,\"\"",
          "\"FIELD\",\"customer\",\"low\",\"STRING\",0,4",
          "\"DBPRV\",\"d'arcy\",\"o'hara\",\"\",\"\",1,1,1,1,\"TABLE\"",
          "\"TBLPRV\",\"clerk\",\"sales\",\"orders\",1,1,1,1",
          "\"USER\",\"\u212Aelvin\",\"pw\"", "\"USER\",\"\u212Aappa\",\"pw\""});
    QCOMPARE(keys.FileKeys.Find({"o'brien_log"}), CatalogKeySet::Origin::Catalog);
    QCOMPARE(keys.TableFiles.Value({"münchen", "kunden"}), QStringLiteral("CUSTOMER"));
    QVERIFY(keys.MappedFieldKeys.Exists({"MÜNCHEN", "KUNDEN", "CITY"}));
    QVERIFY(keys.ColumnKeys.Exists({"münchen", "kunden", "straße"}));
    // The column's field, in the file its table reads.
    QVERIFY(keys.FieldKeys.Exists({"CUSTOMER", "CITY"}));
    QVERIFY(keys.FieldKeys.Exists({"CUSTOMER", "LOW"}));
    QVERIFY(keys.TblPrivKeys.Exists({"CLERK", "SALES", "ORDERS"}));
    QVERIFY(keys.DbPrivKeys.Exists({"D'ARCY", "O'HARA"}));
    QVERIFY(keys.UserKeys.Exists({"CLERK"}));
    QVERIFY(keys.UserKeys.Exists({"KELVIN"}));
    QVERIFY(keys.UserKeys.Exists({"kappa"}));
    QVERIFY(keys.DatabaseKeys.Exists({"SALES"}));
    QVERIFY(keys.TableKeys.Exists({"SALES", "ORDERS"}));
    // Nothing the lines do not name.
    QVERIFY(!keys.FileKeys.Exists({"TBLPRV"}));
    QVERIFY(!keys.DatabaseKeys.Exists({"KX"}));
    QVERIFY(!keys.UserKeys.Exists({"ADMIN"}));
    QVERIFY(!keys.FieldKeys.Exists({"ORDERS", "ORDER_NO"}));
    QVERIFY(!keys.ColumnKeys.Exists({"MÜNCHEN", "KUNDEN", "KUNDENNUMMER"}));
    QVERIFY(!keys.MappedFieldKeys.Exists({"MÜNCHEN", "KUNDEN", "CUST_NO"}));

    keys.FileKeys.Add({"MINE"}, CatalogKeySet::Origin::File);
    read({"\"USER\",\"admin\",\"pw\""});
    QVERIFY(!keys.FileKeys.Exists({"O'BRIEN_LOG"}));
    QVERIFY(!keys.UserKeys.Exists({"CLERK"}));
    QCOMPARE(keys.FileKeys.Find({"mine"}), CatalogKeySet::Origin::File);
    QCOMPARE(keys.UserKeys.Find({"ADMIN"}), CatalogKeySet::Origin::Catalog);

    QVERIFY(CatalogChecker::IsValidDriverName(demo.connection->db(), QStringLiteral("DISAM")));
    QVERIFY(!CatalogChecker::IsValidDriverName(demo.connection->db(), QStringLiteral("x' OR '1'='1")));
    QVERIFY(!CatalogChecker::IsValidDriverName(demo.connection->db(), QStringLiteral("disam")));
}

void tst_CatalogInterchange::batchesGiveTheMessagesOfOneReading_data()
{
    QTest::addColumn<int>("linesPerBatch");
    QTest::newRow("a line to a batch") << 1;
    QTest::newRow("two lines") << 2;
    QTest::newRow("three lines") << 3;
    QTest::newRow("seven lines") << 7;
    QTest::newRow("every line in one batch") << CatalogLineBatches::LinesPerBatch;
}

// Lines checked a batch at a time, the target's keys read for each batch,
// find what the whole file checked at once finds: duplicates of lines and
// of catalog rows, and references to lines and rows, whatever batch border
// lies between them, the catalog's names in any case.
void tst_CatalogInterchange::batchesGiveTheMessagesOfOneReading()
{
    QFETCH(int, linesPerBatch);
    const Source target = Open(QStringLiteral("BATCHES"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(target.path);
    direct.ExecScript(QStringLiteral("INSERT INTO KX_USER VALUES ('Kelvin', '', '');"
                                     "INSERT INTO KX_FILE (FILE_NAME) VALUES ('Orders');"
                                     "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) "
                                     "VALUES ('Orders', 4, 'Amount');"));
    const QStringList before = direct.Dump();
    const QStringList lines{
        "\"FILE\",\"A\",\"INDEXED\",\"FIXED\",10",                            // 1
        "\"FIELD\",\"A\",\"X1\",\"STRING\",0,4,4,0,0,\"\",\"\"",                  // 2
        "\"TABLE\",\"KX\",\"T1\",\"TABLE\",\"A\",\"\",\"\",\"T1\"",                  // 3
        "\"COLUMN\",\"KX\",\"T1\",\"C1\",\"X1\",\"VARCHAR\",4,1,1,\"\"",             // 4
        "\"FILE\",\"a\",\"INDEXED\",\"FIXED\",10",                            // 5: A again
        "\"FILE\",\"file\",\"INDEXED\",\"FIXED\",10",                         // 6: the catalog's
        "\"FIELD\",\"A\",\"x1\",\"STRING\",0,4,4,0,0,\"\",\"\"",                  // 7: X1 again
        "\"COLUMN\",\"KX\",\"T1\",\"C1\",\"X1\",\"VARCHAR\",4,1,1,\"\"",             // 8: C1 and X1 again
        "\"COLUMN\",\"KX\",\"T1\",\"C2\",\"NOPE\",\"VARCHAR\",4,1,1,\"\"",           // 9
        "\"COLUMN\",\"KX\",\"KX_FILE\",\"NEWCOL\",\"FILE_NAME\",\"VARCHAR\",32,1,1,\"\"", // 10
        "\"COLUMN\",\"KX\",\"T1\",\"RELATIVE_INDEX\",\"\",\"VARCHAR\",4,1,1,\"\",\"c1\",8", // 11
        "\"USER\",\"KELVIN\",\"pw\"",                                        // 12: the catalog's
        "\"USER\",\"U1\",\"pw\"",                                            // 13
        "\"TBLPRV\",\"U1\",\"KX\",\"T1\",1,1,1,1",                              // 14
        "\"TBLPRV\",\"u1\",\"kx\",\"t1\",1,1,1,1",                              // 15: again
        "\"FIELD\",\"ORDERS\",\"AMOUNT\",\"STRING\",0,4,4,0,0,\"\",\"\"",         // 16: the catalog's
        "\"FIELD\",\"ORDERS\",\"TOTAL\",\"STRING\",0,4,4,0,0,\"\",\"\"",          // 17
        "\"TABLE\",\"KX\",\"T2\",\"TABLE\",\"NOFILE\",\"\",\"\",\"T2\"",             // 18
        "\"COLUMN\",\"KX\",\"T2\",\"C1\",\"X1\",\"VARCHAR\",4,1,1,\"\"",             // 19
        "\"TABLE\",\"KX\",\"T3\",\"TABLE\",\"ORDERS\",\"\",\"\",\"T3\"",             // 20
        "\"COLUMN\",\"KX\",\"T3\",\"C1\",\"AMOUNT\",\"VARCHAR\",4,1,1,\"\"",         // 21: the catalog's field
    };
    const QStringList errors{
        "5: 'A' already defined in CSV (Col 2)",
        "6: 'FILE' already defined in Catalog (Col 2)",
        "7: 'A.X1' is already defined in CSV (Col 3)",
        "8: 'KX_T1.C1' is already defined in CSV (Col 4)",
        "8: 'X1' is already mapped in CSV (Col 5)",
        "9: Field 'NOPE' does not exist (Col 5)",
        "10: 'FILE_NAME' is already mapped in Catalog (Col 5)",
        "12: 'KELVIN' is already defined in Catalog (Col 2)",
        "15: 'User 'U1', Table 'KX_T1' privileges already defined in CSV (Col 2)",
        "16: 'ORDERS.AMOUNT' is already defined in Catalog (Col 3)",
        "18: File 'NOFILE' is not defined (Col 5)",
        "19: Table 'T2' does not exist (Col 3)",
    };
    QCOMPARE(CheckAndImport(*target.connection, lines.join(QStringLiteral("\r\n")).toUtf8(), nullptr, linesPerBatch),
             errors);
    QCOMPARE(direct.Dump(), before);
}

void tst_CatalogInterchange::aColumnFindsItsFieldWhereverItsTableIs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("nullFileOfTable");
    QTest::addColumn<QString>("where");
    const QString named = QStringLiteral("EF");
    const QString empty = QLatin1String("");
    for (const QString &where : {QStringLiteral("in its TABLE line's batch"), QStringLiteral("in the next batch"),
                                 QStringLiteral("its table only in the target")}) {
        QTest::addRow("named file, %s", qPrintable(where)) << named << false << where;
        QTest::addRow("file of an empty name, %s", qPrintable(where)) << empty << false << where;
    }
    QTest::newRow("table in the target on a Null file") << empty << true << "its table only in the target";
}

// A COLUMN line maps a field of the file its table reads, which the target
// holds, whatever batch the table was defined in or whether the target
// defines it, and whatever the file's name, an empty one or a Null too.
void tst_CatalogInterchange::aColumnFindsItsFieldWhereverItsTableIs()
{
    QFETCH(QString, file);
    QFETCH(bool, nullFileOfTable);
    QFETCH(QString, where);
    const Source target = Open(QStringLiteral("COLUMN_FIELD"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(target.path);
    const QString literal = QLatin1Char('\'') + file + QLatin1Char('\'');
    direct.ExecScript(QStringLiteral("INSERT INTO KX_FILE (FILE_NAME) VALUES (%1);"
                                     "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, "
                                     "LENGTH) VALUES (%1, 1, 'F1', 'STRING', 4);")
                          .arg(literal));
    const int linesPerBatch = 4;
    QStringList lines;
    if (where.startsWith(QLatin1String("its table only"))) {
        direct.ExecScript(QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME, DRIVER_NAME) VALUES ('EDB', 'DISAM');"
                                         "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME) "
                                         "VALUES ('EDB', 'ET', 'TABLE', %1);")
                              .arg(nullFileOfTable ? QStringLiteral("NULL") : literal));
    } else {
        lines << "\"DB\",\"EDB\",\"\",\"DISAM\",\"\",\"\""
              << QStringLiteral("\"TABLE\",\"EDB\",\"ET\",\"TABLE\",\"%1\",\"\",\"\",\"ET\"").arg(file);
        if (where == QLatin1String("in the next batch"))
            while (lines.size() < linesPerBatch)
                lines << QStringLiteral("\"USER\",\"U%1\",\"pw\"").arg(lines.size());
    }
    lines << "\"COLUMN\",\"EDB\",\"ET\",\"C1\",\"F1\",\"CHAR\",4,1,1,\"\",\"C1\",0";
    bool imported = false;
    QCOMPARE(CheckAndImport(*target.connection, lines.join(QStringLiteral("\r\n")).toUtf8(), &imported,
                            linesPerBatch),
             QStringList());
    QVERIFY(imported);
    QCOMPARE(direct.Rows(QStringLiteral("SELECT FIELD_NAME FROM KX_COLUMN WHERE DATABASE_NAME = 'EDB'")),
             QStringList{"F1"});
}

namespace {

// What one reading of the target's keys sends: the statements, by the
// catalog table each reads, and the rows each gives, counted through the
// direct handle by the very statement sent.
struct BatchReads {
    QHash<QString, int> statements;
    QHash<QString, int> rows;
    QStringList scans;
};

QString TableOf(const QString &sql)
{
    static const QRegularExpression from(QStringLiteral(" FROM (KX_[A-Z]+)"));
    return from.match(sql).captured(1);
}

// The lines a batch at a time, as the validation reads them, with what the
// reading of each batch's target keys sent.
QList<BatchReads> ReadsOfEachBatch(CConnection &target, DirectCatalog &direct, const QStringList &lines,
                                   int linesPerBatch)
{
    const QByteArray bytes = lines.join(QStringLiteral("\r\n")).toUtf8();
    CatalogKeys keys;
    CatalogTargetKeys targetKeys(target.db(), keys);
    CatalogTextReader reader(bytes);
    CatalogLineBatches batches(reader, targetKeys, linesPerBatch);
    QStringList sent;
    StatementObserver::Watch([&sent](const QString &sql) { sent << sql; });
    QList<BatchReads> reads;
    for (qsizetype read = 0; read < lines.size(); read += linesPerBatch) {
        sent.clear();
        for (int i = 0; i < linesPerBatch; ++i)
            batches.Next();
        BatchReads batch;
        for (const QString &sql : std::as_const(sent)) {
            const QString table = TableOf(sql);
            const int rows = direct.Value(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql)).toInt();
            if (sql.startsWith(QLatin1String("SELECT DISTINCT"))) {
                batch.scans << table;
                continue;
            }
            ++batch.statements[table];
            batch.rows[table] += rows;
        }
        reads << batch;
    }
    StatementObserver::Watch({});
    return reads;
}

QString FieldLine(const QString &file, int field)
{
    return QStringLiteral("\"FIELD\",\"%1\",\"N%2\",\"STRING\",0,4,4,0,0,\"\",\"\"").arg(file).arg(field);
}

}

void tst_CatalogInterchange::eachBatchReadsTheKeysItsLinesName_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("a file in capitals") << "BIG";
    QTest::newRow("a file another tool wrote in lower case") << "big";
}

// Each batch asks the target for the keys its lines name, hundreds to a
// statement, and reads no more rows than those keys: a file that holds
// many fields, a table of many columns and privileges, are not read whole
// for every batch that names them. The passes that tell which keys stand
// in other forms than capitals are made once a run: over the first names
// of a lookup's keys, and over the names under a file or table a line
// names.
void tst_CatalogInterchange::eachBatchReadsTheKeysItsLinesName()
{
    QFETCH(QString, file);
    const Source target = Open(QStringLiteral("BATCH_READS"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(target.path);
    const int held = 400;
    direct.ExecScript(
        QStringLiteral("INSERT INTO KX_FILE (FILE_NAME) VALUES ('%1');"
                       "INSERT INTO KX_DB (DATABASE_NAME) VALUES ('BDB');"
                       "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) VALUES ('BDB', 'BT', '%1');"
                       "INSERT INTO KX_USER (USER_NAME) VALUES ('CLERK');"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                       "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) SELECT '%1', i, 'F' || i FROM n;"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                       "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                       "SELECT 'BDB', 'BT', i, 'C' || i, 'F' || i FROM n;"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                       "INSERT INTO KX_USER (USER_NAME) SELECT 'P' || i FROM n;"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                       "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) SELECT 'BDB', 'BT', 'P' || i "
                       "FROM n;")
            .arg(file)
            .arg(held));
    // Three batches, each of new fields of the file, and new columns and a
    // privilege of its table, one of which maps a field the target holds.
    const int linesPerBatch = 300;
    QStringList lines;
    for (int batch = 0; batch < 3; ++batch) {
        const int first = batch * 1000;
        lines << QStringLiteral("\"COLUMN\",\"BDB\",\"BT\",\"X%1\",\"F%2\",\"CHAR\",4,1,1,\"\",\"\",0")
                     .arg(first)
                     .arg(batch + 1)
              << QStringLiteral("\"TBLPRV\",\"CLERK\",\"BDB\",\"BT\",1,1,1,1");
        while (lines.size() < (batch + 1) * linesPerBatch)
            lines << FieldLine(file, first + static_cast<int>(lines.size()));
    }
    const QList<BatchReads> reads = ReadsOfEachBatch(*target.connection, direct, lines, linesPerBatch);
    QCOMPARE(reads.size(), 3);
    const QStringList scanned{"KX_FILE", "KX_FIELD", "KX_DB", "KX_TABLE", "KX_COLUMN", "KX_USER", "KX_TBLPRV"};
    for (int batch = 0; batch < 3; ++batch) {
        const BatchReads &read = reads[batch];
        // The keys in other forms told apart by their key columns in the
        // first batch that names them, the file's fields and the table's
        // columns and privileges read whole then, and never again.
        QCOMPARE(read.scans.isEmpty(), batch > 0);
        for (const QString &table : scanned)
            QVERIFY2(read.scans.contains(table) == (batch == 0), qPrintable(table));
        // The columns' names and the fields they map by the same passes: the
        // databases and tables, and the names under the table.
        QCOMPARE(read.scans.count(QStringLiteral("KX_COLUMN")), batch == 0 ? 2 : 0);
        // The rows of the keys named, of hundreds the target holds: the
        // field the column maps, its column by that field, and the one
        // privilege.
        QCOMPARE(read.rows.value(QStringLiteral("KX_FIELD")), 1);
        QCOMPARE(read.rows.value(QStringLiteral("KX_COLUMN")), 1);
        QCOMPARE(read.rows.value(QStringLiteral("KX_TBLPRV")), 0);
        QCOMPARE(read.rows.value(QStringLiteral("KX_FILE")), 1);
        QCOMPARE(read.rows.value(QStringLiteral("KX_USER")), 1);
        // Hundreds of keys to a statement, a column's by its name and by its
        // field in one.
        QCOMPARE(read.statements.value(QStringLiteral("KX_FIELD")), 1);
        QCOMPARE(read.statements.value(QStringLiteral("KX_COLUMN")), 1);
        QCOMPARE(read.statements.value(QStringLiteral("KX_TBLPRV")), 1);
    }
}

// The keys another tool wrote in other forms than capitals are found by
// the names a batch gives, in any letter case, and nothing of those the
// batch does not name is read or held beside their spellings.
void tst_CatalogInterchange::otherFormsAreFoundByTheirKeysAlone()
{
    const Source target = Open(QStringLiteral("OTHER_FORMS"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(target.path);
    direct.ExecScript(QStringLiteral(
        "INSERT INTO KX_FILE (FILE_NAME) VALUES ('low');"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) SELECT 'low', i, 'field_' || i FROM n;"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) VALUES ('low', 301, 'Field_7');"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) VALUES ('low', 302, 'ωmega');"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) VALUES ('low', 303, printf('%.200c', 'x'));"));
    const QString longName = QString(200, QLatin1Char('X'));
    const QStringList lines{FieldLine(QStringLiteral("LOW"), 1), "\"FIELD\",\"low\",\"FIELD_7\",\"STRING\",0,4,4,0,0,\"\",\"\"",
                            "\"FIELD\",\"Low\",\"field_9\",\"STRING\",0,4,4,0,0,\"\",\"\"",
                            "\"FIELD\",\"LOW\",\"ΩMEGA\",\"STRING\",0,4,4,0,0,\"\",\"\"",
                            QStringLiteral("\"FIELD\",\"LOW\",\"%1\",\"STRING\",0,4,4,0,0,\"\",\"\"").arg(longName)};
    const QList<BatchReads> reads = ReadsOfEachBatch(*target.connection, direct, lines, 10);
    QCOMPARE(reads.size(), 1);
    // field_7 and Field_7, field_9, ωmega and the long one.
    QCOMPARE(reads[0].rows.value(QStringLiteral("KX_FIELD")), 5);
    QCOMPARE(reads[0].statements.value(QStringLiteral("KX_FIELD")), 1);
    QCOMPARE(CheckAndImport(*target.connection, lines.join(QStringLiteral("\r\n")).toUtf8()),
             QStringList({"2: 'LOW.FIELD_7' is already defined in Catalog (Col 3)",
                          "3: 'LOW.FIELD_9' is already defined in Catalog (Col 3)",
                          "4: 'LOW.ΩMEGA' is already defined in Catalog (Col 3)",
                          QStringLiteral("5: 'LOW.%1' is already defined in Catalog (Col 3)").arg(longName)}));
}

// The fields of a file the target holds no field of are asked for no more
// once its names were read: the target stays as it is while it is checked.
void tst_CatalogInterchange::aFileTheTargetLacksIsAskedNoMore()
{
    const Source target = Open(QStringLiteral("NEW_FILE"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(target.path);
    QStringList lines{"\"FILE\",\"NEW\",\"INDEXED\",\"FIXED\",10"};
    for (int field = 1; field < 20; ++field)
        lines << FieldLine(QStringLiteral("NEW"), field);
    const QList<BatchReads> reads = ReadsOfEachBatch(*target.connection, direct, lines, 10);
    QCOMPARE(reads.size(), 2);
    QCOMPARE(reads[0].scans.count(QStringLiteral("KX_FIELD")), 2);
    QCOMPARE(reads[0].statements.value(QStringLiteral("KX_FIELD")), 0);
    QVERIFY(reads[1].scans.isEmpty());
    QCOMPARE(reads[1].statements.value(QStringLiteral("KX_FIELD")), 0);
    QCOMPARE(CheckAndImport(*target.connection, lines.join(QStringLiteral("\r\n")).toUtf8(), nullptr, 10),
             QStringList());
}

void tst_CatalogInterchange::aRelativeIndexFindsItsColumnInTheTarget_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("in capitals") << "C1" << "C1" << QStringList();
    QTest::newRow("named in lower case") << "C1" << "c1" << QStringList();
    QTest::newRow("held in lower case") << "c1" << "C1" << QStringList();
    QTest::newRow("in neither") << "C1" << "C2" << QStringList{"1: Column 'C2' undefined (Col 11)"};
}

// A relative index (column type 8) names the column it indexes by its 11th
// value: a column the target alone holds, whatever letter case either
// writes it in, is found there by that name, not by the field it maps.
void tst_CatalogInterchange::aRelativeIndexFindsItsColumnInTheTarget()
{
    QFETCH(QString, held);
    QFETCH(QString, named);
    QFETCH(QStringList, errors);
    const Source target = Open(QStringLiteral("RELATIVE_INDEX"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(target.path);
    direct.ExecScript(QStringLiteral("INSERT INTO KX_FILE (FILE_NAME) VALUES ('RF');"
                                     "INSERT INTO KX_DB (DATABASE_NAME, DRIVER_NAME) VALUES ('RDB', 'DISAM');"
                                     "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME) "
                                     "VALUES ('RDB', 'RT', 'TABLE', 'RF');"
                                     "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, "
                                     "FIELD_NAME) VALUES ('RDB', 'RT', 1, '%1', 'F1');")
                          .arg(held));
    const QString line =
        QStringLiteral("\"COLUMN\",\"RDB\",\"RT\",\"RELATIVE_INDEX\",\"\",\"VARCHAR\",4,1,1,\"\",\"%1\",8").arg(named);
    bool imported = false;
    QCOMPARE(CheckAndImport(*target.connection, line.toUtf8(), &imported), errors);
    QCOMPARE(imported, errors.isEmpty());
    QCOMPARE(direct.Value(QStringLiteral("SELECT COUNT(*) FROM KX_COLUMN WHERE COLUMN_TYPE = 8")),
             QString::number(errors.isEmpty() ? 1 : 0));
}

// The names another tool wrote in lower case under a table are read for
// every table a batch names, also for a second table of one database whose
// lines follow those of the first: a duplicate of a column or of a mapped
// field there is found as in the first.
void tst_CatalogInterchange::namesUnderASecondTableAreReadInEverySpelling()
{
    const Source target = Open(QStringLiteral("SECOND_TABLE"), TestFixture::Catalog::Fresh);
    DirectCatalog direct(target.path);
    direct.ExecScript(QStringLiteral(
        "INSERT INTO KX_FILE (FILE_NAME) VALUES ('LF');"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) VALUES ('LF', 1, 'F1');"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME) VALUES ('LF', 2, 'FLD');"
        "INSERT INTO KX_DB (DATABASE_NAME, DRIVER_NAME) VALUES ('LDB', 'DISAM');"
        "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME) VALUES ('LDB', 'T1', 'TABLE', 'LF');"
        "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME) VALUES ('LDB', 'T2', 'TABLE', 'LF');"
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
        "VALUES ('LDB', 'T1', 1, 'a1', 'f1');"
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
        "VALUES ('LDB', 'T2', 1, 'low', 'fld');"));
    const QStringList before = direct.Dump();
    const QStringList lines{
        "\"COLUMN\",\"LDB\",\"T1\",\"A1\",\"F1\",\"VARCHAR\",4,1,1,\"\",\"\",0",
        "\"COLUMN\",\"LDB\",\"T2\",\"LOW\",\"FLD\",\"VARCHAR\",4,1,1,\"\",\"\",0",
    };
    QCOMPARE(CheckAndImport(*target.connection, lines.join(QStringLiteral("\r\n")).toUtf8()),
             QStringList({"1: 'LDB_T1.A1' is already defined in Catalog (Col 4)",
                          "1: 'F1' is already mapped in Catalog (Col 5)",
                          "2: 'LDB_T2.LOW' is already defined in Catalog (Col 4)",
                          "2: 'FLD' is already mapped in Catalog (Col 5)"}));
    QCOMPARE(direct.Dump(), before);
}

void tst_CatalogInterchange::aCatalogTableNoLineNamesIsNeverRead_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("unread");
    QTest::newRow("no privileges")
        << QStringList{"\"FILE\",\"NF\",\"INDEXED\",\"FIXED\",10",
                       "\"FIELD\",\"NF\",\"NX\",\"STRING\",0,4,4,0,0,\"\",\"\"",
                       "\"DB\",\"NDB\",\"\",\"DISAM\",\"\",\"\"",
                       "\"TABLE\",\"NDB\",\"NT\",\"TABLE\",\"NF\",\"\",\"\",\"NT\"",
                       "\"COLUMN\",\"NDB\",\"NT\",\"NC\",\"NX\",\"VARCHAR\",4,1,1,\"\",\"\",0",
                       "\"USER\",\"NU\",\"PW\""}
        << QStringList{"KX_DBPRV", "KX_TBLPRV"};
    QTest::newRow("users alone") << QStringList{"\"USER\",\"NU\",\"PW\"", "\"USER\",\"NV\",\"PW\""}
                                 << QStringList{"KX_FILE", "KX_FIELD", "KX_DB", "KX_TABLE", "KX_COLUMN", "KX_DBPRV",
                                                "KX_TBLPRV"};
}

// The checks and the import read nothing of a catalog table whose keys no
// line of the file names: not even the names in other spellings, which
// are otherwise read once a run.
void tst_CatalogInterchange::aCatalogTableNoLineNamesIsNeverRead()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, unread);
    const Source target = Open(QStringLiteral("UNNAMED"), TestFixture::Catalog::Fresh);
    QStringList sent;
    const auto saw = [&sent](const QString &sql) { sent << sql; };
    StatementObserver::Watch(saw);
    StatementObserver::WatchPreparing(saw);
    bool imported = false;
    const QStringList errors =
        CheckAndImport(*target.connection, lines.join(QStringLiteral("\r\n")).toUtf8(), &imported);
    StatementObserver::Watch({});
    StatementObserver::WatchPreparing({});
    QCOMPARE(errors, QStringList());
    QVERIFY(imported);
    for (const QString &sql : std::as_const(sent))
        QVERIFY2(!unread.contains(TableOf(sql)), qPrintable(sql));
}

KX_CORE_TEST_MAIN(tst_CatalogInterchange)
#include "tst_CatalogInterchange.moc"
