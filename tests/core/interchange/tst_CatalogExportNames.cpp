#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "NamesWithoutCase.h"

#include "core/Connections.h"
#include "core/dao/RuntimeError.h"
#include "core/dao/StatementObserver.h"
#include "core/interchange/CatalogExport.h"
#include "core/interchange/CatalogExportNames.h"
#include "core/interchange/CatalogTextReader.h"

#include <QBuffer>
#include <QFile>

// The names an export writes, through the real export of real catalogs over
// the stand-in driver: every name written is the one its row holds, and a
// name the driver reads as another stops the export at its row.
class tst_CatalogExportNames : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void eachNameWrittenIsTheRowsOwn_data();
    void eachNameWrittenIsTheRowsOwn();
    void onlyBatchesHoldingANameThatCouldReadAsAnotherAreLookedUp_data();
    void onlyBatchesHoldingANameThatCouldReadAsAnotherAreLookedUp();
    void aDataSourceThatCannotTellLooksUpEveryBatch_data();
    void aDataSourceThatCannotTellLooksUpEveryBatch();

private:
    int count_ = 0;
};

namespace {

struct Source {
    QString path;
    CConnection *connection = nullptr;
};

enum class Case { Kept, Ignored };
// Whether the data source knows the functions by which the export asks it
// which names could be read as others.
enum class Functions { Known, Refused };

// A data source on a copy of a catalog made once per kind, since making a
// catalog from its SQL takes seconds; rows are written into it before it
// connects.
Source Open(const QString &dsn, TestFixture::Catalog catalog, const QString &rows, Case names,
            Functions functions = Functions::Known)
{
    static QHash<int, QString> made;
    const int kind = static_cast<int>(catalog);
    if (!made.contains(kind))
        made.insert(kind, TestFixture::AddDataSource(QStringLiteral("MADE_%1").arg(kind), catalog));
    Source source;
    source.path = functions == Functions::Known
                      ? TestFixture::AddDataSource(dsn, TestFixture::Catalog::Empty)
                      : TestFixture::AddDataSourceWithoutScalarFunctions(dsn, TestFixture::Catalog::Empty);
    QFile::remove(source.path);
    if (!QFile::copy(made[kind], source.path))
        qFatal("cannot copy the catalog");
    if (names == Case::Ignored)
        NamesWithoutCase::Make(source.path);
    if (!rows.isEmpty())
        DirectCatalog(source.path).ExecScript(rows);
    source.connection = Connections().Item(dsn);
    return source;
}

// The export's bytes, or its error's description.
QString Export(Database &db, QByteArray &bytes)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    try {
        CatalogExport::Export(db, buffer);
    } catch (const RuntimeError &error) {
        return error.Description();
    }
    bytes = buffer.data();
    return {};
}

// Users named by printf(format, i) for i from 1 to count, as SQL.
QString Users(int count, const QString &format = QStringLiteral("U%04d"))
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) SELECT printf('%2', i), 'PW' FROM n;")
        .arg(count)
        .arg(format);
}

// A user whose name is stored as the value given in SQL.
QString User(const QString &value)
{
    return QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) VALUES (%1, 'PW');").arg(value);
}

// A user whose name is stored as text holding a NUL where name has "?".
QString Cut(const QString &name)
{
    return QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD) VALUES (CAST(x'%1' AS TEXT), 'PW');")
        .arg(QString::fromLatin1(name.toLatin1().replace('?', '\0').toHex()));
}

const QString Refused =
    QStringLiteral("Invalid Row value: KX_USER row USER_NAME '%1': a name is not the one stored, which the driver "
                   "read cut at a NUL character");

}

void tst_CatalogExportNames::cleanup() { Connections().Clear(); }

void tst_CatalogExportNames::eachNameWrittenIsTheRowsOwn_data()
{
    QTest::addColumn<int>("catalog");
    QTest::addColumn<bool>("withoutCase");
    QTest::addColumn<QString>("rows");
    // The error's description, or empty where the file is written.
    QTest::addColumn<QString>("refused");
    const int demo = int(TestFixture::Catalog::Demo);

    QTest::newRow("empty catalog") << int(TestFixture::Catalog::Empty) << false << QString() << QString();
    for (const int users : {255, 256, 257}) {
        QTest::addRow("%d users", users) << demo << false << Users(users) << QString();
        // "?" stands for a NUL: "Z?" is read as "Z".
        QTest::addRow("a name read cut as the last of %d users", users + 1)
            << demo << false << Users(users) + Cut(QStringLiteral("Z?")) << Refused.arg(QLatin1String("Z"));
        QTest::addRow("a name read cut as the first of %d users", users + 1)
            << demo << false << Cut(QStringLiteral("A?B")) + Users(users) << Refused.arg(QLatin1String("A"));
    }
    QTest::newRow("a name read as another's of the same batch")
        << demo << false << Users(10) + Cut(QStringLiteral("U0005?X")) << Refused.arg(QLatin1String("U0005"));
    QTest::newRow("a name read as another's of an earlier batch")
        << demo << false << Users(300) + Cut(QStringLiteral("U0001?X")) << Refused.arg(QLatin1String("U0001"));
    QTest::newRow("a name read as another's of a later batch")
        << demo << false << Cut(QStringLiteral("U0300?X")) + Users(300) << Refused.arg(QLatin1String("U0300"));
    QTest::newRow("a name stored as bytes holding a NUL")
        << demo << false << User(QStringLiteral("x'41004243'"))
        << QStringLiteral("Invalid Row value: KX_USER row USER_NAME 'A\uFFFDBC': a name holds a NUL character, which "
                          "the import takes in no name");
    QTest::newRow("a name stored as bytes without a NUL")
        << demo << false << Users(300) + User(QStringLiteral("x'4142'")) << QString();
    QTest::newRow("a name stored as a literal of bytes, read as the bytes")
        << demo << false << User(QStringLiteral("'X''41'''")) << Refused.arg(QLatin1String("A"));
    QTest::newRow("names like literals of bytes, read as they are")
        << demo << false << Users(300, QStringLiteral("X''%04d")) + User(QStringLiteral("'x''41''B'"))
        << QString();
    QTest::newRow("more names like literals of bytes than are held")
        << demo << false << Users(CatalogExportNames::MostSuspectsHeld + 1, QStringLiteral("X''%05d")) << QString();
    QTest::newRow("apostrophes")
        << demo << false
        << User(QStringLiteral("'O''BRIEN'")) + User(QStringLiteral("'X''O''BRIEN'")) +
               QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE) "
                              "VALUES ('A''B', 8, 'INDEXED', 'FIXED');")
        << QString();
    // A batch looked up again holds rows whose file is Null and rows whose
    // file is named.
    QTest::newRow("Null names in a batch looked up again")
        << demo << false
        << QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME) VALUES "
                          "('SALES', 'X''A', 'TABLE', NULL), ('SALES', 'X''B', 'TABLE', 'CUSTOMER');"
                          "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                          "VALUES ('SALES', 'X''B', 1, 'X''C', NULL), ('SALES', 'X''B', 2, 'X''D', 'NAME');")
        << QString();
    QTest::newRow("Null names, none looked up")
        << demo << false
        << QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME) VALUES "
                          "('SALES', 'NOFILE', 'TABLE', NULL);"
                          "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME) "
                          "VALUES ('SALES', 'NOFILE', 1, 'C', NULL);")
        << QString();
    QTest::newRow("names in other capitals, a catalog that ignores case")
        << demo << true
        << QStringLiteral("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME) VALUES "
                          "('sales', 'x''lower', 'TABLE', 'customer'), ('Sales', 'X''Upper', 'TABLE', 'CUSTOMER');") +
               User(QStringLiteral("'x''clerk'"))
        << QString();
    QTest::newRow("a name read cut to another in other capitals, a catalog that ignores case")
        << demo << true << User(QStringLiteral("'ab'")) + Cut(QStringLiteral("AB?")) << Refused.arg(QLatin1String("AB"));
}

// The file holds each block's rows as the data source holds them, or the
// export stops at the first row whose name was read as another.
void tst_CatalogExportNames::eachNameWrittenIsTheRowsOwn()
{
    QFETCH(int, catalog);
    QFETCH(bool, withoutCase);
    QFETCH(QString, rows);
    QFETCH(QString, refused);
    const Source source = Open(QStringLiteral("NAMES%1").arg(++count_), TestFixture::Catalog(catalog), rows,
                               withoutCase ? Case::Ignored : Case::Kept);
    QByteArray bytes;
    QCOMPARE(Export(source.connection->db(), bytes), refused);
    if (!refused.isEmpty())
        return;
    QHash<QString, QStringList> lines;
    CatalogTextReader reader(bytes);
    CatalogText::Record record;
    while (reader.NextRecord(record))
        lines[record.Kind()] << record.values.mid(1).join(QLatin1Char('|'));
    DirectCatalog direct(source.path);
    for (const CatalogText::Block &block : CatalogText::Blocks()) {
        QStringList expected = direct.Rows(CatalogExport::Query(block));
        expected.replaceInStrings(QStringLiteral("<null>"), QString());
        QCOMPARE(lines.value(block.lineId), expected);
    }
}

void tst_CatalogExportNames::onlyBatchesHoldingANameThatCouldReadAsAnotherAreLookedUp_data()
{
    QTest::addColumn<QString>("rows");
    // Beside the block's query and the one that asks for names that could
    // read as others.
    QTest::addColumn<int>("lookUps");
    QTest::newRow("none") << Users(1000) << 0;
    QTest::newRow("one, past the first batch") << Users(1000) + User(QStringLiteral("'X''Y'")) << 1;
    // With the demo catalog's three users.
    QTest::newRow("more than are held: every batch")
        << Users(CatalogExportNames::MostSuspectsHeld + 1, QStringLiteral("X''%05d"))
        << (CatalogExportNames::MostSuspectsHeld + 1 + 3 + CatalogExport::RowsBetweenCalls - 1) /
               CatalogExport::RowsBetweenCalls;
}

// Names the driver reads whole are written without a look-up: the export
// of a block costs the same number of statements whatever its rows.
void tst_CatalogExportNames::onlyBatchesHoldingANameThatCouldReadAsAnotherAreLookedUp()
{
    QFETCH(QString, rows);
    QFETCH(int, lookUps);
    const Source source = Open(QStringLiteral("LOOKUPS%1").arg(++count_), TestFixture::Catalog::Demo, rows, Case::Kept);
    QStringList sent;
    StatementObserver::Watch([&sent](const QString &sql) { sent << sql; });
    QByteArray bytes;
    const QString refused = Export(source.connection->db(), bytes);
    StatementObserver::Watch({});
    QCOMPARE(refused, QString());
    QCOMPARE(sent.filter(QStringLiteral(" FROM KX_USER")).size(), 2 + lookUps);
    QCOMPARE(sent.size(), 2 * CatalogText::Blocks().size() + lookUps);
}

void tst_CatalogExportNames::aDataSourceThatCannotTellLooksUpEveryBatch_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("refused");
    QTest::newRow("300 users") << Users(300) << QString();
    QTest::newRow("a name read cut as the first of 258 users")
        << Cut(QStringLiteral("A?B")) + Users(257) << Refused.arg(QLatin1String("A"));
    QTest::newRow("a name read as another's of the same batch")
        << Users(10) + Cut(QStringLiteral("U0005?X")) << Refused.arg(QLatin1String("U0005"));
}

// A data source that refuses the question of which names could be read as
// others still has every name checked: each batch is looked up again, and
// the file holds each row as the data source holds it.
void tst_CatalogExportNames::aDataSourceThatCannotTellLooksUpEveryBatch()
{
    QFETCH(QString, rows);
    QFETCH(QString, refused);
    const Source source = Open(QStringLiteral("NOFN%1").arg(++count_), TestFixture::Catalog::Demo, rows, Case::Kept,
                               Functions::Refused);
    QStringList sent;
    StatementObserver::Watch([&sent](const QString &sql) { sent << sql; });
    QByteArray bytes;
    QCOMPARE(Export(source.connection->db(), bytes), refused);
    StatementObserver::Watch({});
    if (!refused.isEmpty())
        return;
    // The users' block: its query, the question refused, and a look-up for
    // each batch of its rows (the demo catalog's three users among them).
    const int users = DirectCatalog(source.path).Value(QStringLiteral("SELECT COUNT(*) FROM KX_USER")).toInt();
    QCOMPARE(sent.filter(QStringLiteral(" FROM KX_USER")).size(),
             2 + (users + CatalogExport::RowsBetweenCalls - 1) / CatalogExport::RowsBetweenCalls);
    CatalogTextReader reader(bytes);
    CatalogText::Record record;
    QStringList written;
    while (reader.NextRecord(record))
        if (record.Kind() == QLatin1String("USER"))
            written << record.values.mid(1).join(QLatin1Char('|'));
    for (const CatalogText::Block &block : CatalogText::Blocks()) {
        if (block.lineId != QLatin1String("USER"))
            continue;
        QStringList expected = DirectCatalog(source.path).Rows(CatalogExport::Query(block));
        expected.replaceInStrings(QStringLiteral("<null>"), QString());
        QCOMPARE(written, expected);
    }
}

KX_CORE_TEST_MAIN(tst_CatalogExportNames)
#include "tst_CatalogExportNames.moc"
