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
    void bytesSpellingAnotherInOtherCapitalsStopWhateverTheCallerKnowsOfCase();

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

// The export's bytes, or its error's description: names compared as the
// data source compares them, as the export pane does.
QString Export(CConnection &connection, QByteArray &bytes)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    try {
        CatalogExport::Export(connection.db(), buffer, {}, connection.Equality());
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

// The value of name spelt as bytes, as SQL: x'...'.
QString Bytes(const char *name)
{
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(QByteArray(name).toHex().toUpper()));
}

// A text spelling name as a literal of bytes, X'...', as SQL.
QString Literal(const char *name)
{
    return QStringLiteral("'X''%1'''").arg(QString::fromLatin1(QByteArray(name).toHex().toUpper()));
}

// A file whose name is stored as the value given in SQL.
QString File(const QString &value)
{
    return QStringLiteral("INSERT INTO KX_FILE (FILE_NAME, RECORD_SIZE, FILE_ORGANISATION, RECORD_TYPE) "
                          "VALUES (%1, 8, 'INDEXED', 'FIXED');")
        .arg(value);
}

// A field of a file, both names stored as the values given in SQL.
QString FieldRow(const QString &file, const QString &field)
{
    return QStringLiteral("INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, LOCAL_TYPE_NAME, LENGTH) "
                          "VALUES (%1, 9, %2, 'STRING', 8);")
        .arg(file, field);
}

// A database whose name is stored as the value given in SQL.
QString DatabaseRow(const QString &value)
{
    return QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME) VALUES (%1);").arg(value);
}

// The refusal of a row of table, its names shown as "COLUMN 'value', ...".
QString Refusal(const char *table, const QString &shown, const char *why)
{
    return QStringLiteral("Invalid Row value: %1 row %2: %3").arg(QLatin1String(table), shown, QLatin1String(why));
}

constexpr char CutAtNul[] = "a name is not the one stored, which the driver read cut at a NUL character";
constexpr char ReadTwice[] = "a name is read as another row's name, which the file would carry twice";
constexpr char ReadAsAnother[] = "a name is not the one stored, which the driver read as another name";
constexpr char ReadAsLeftOut[] = "a name is not the one stored, which the driver read as a name the export leaves out";

const QString Refused = Refusal("KX_USER", QStringLiteral("USER_NAME '%1'"), CutAtNul);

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
        << demo << false << User(QStringLiteral("'X''41'''"))
        << Refusal("KX_USER", QStringLiteral("USER_NAME 'A'"), ReadAsAnother);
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

    // Another tool stored a name as the bytes of another row's name, or of
    // a name the export leaves out: the driver reads the bytes as that
    // name, and the import would refuse the file.
    const QString ordfile = QStringLiteral("FILE_NAME 'ORDFILE'");
    QTest::newRow("a file's name stored as bytes, after the file it spells")
        << demo << false << File(QStringLiteral("'ORDFILE'")) + File(Bytes("ORDFILE"))
        << Refusal("KX_FILE", ordfile, ReadTwice);
    QTest::newRow("a file's name stored as bytes, before the file it spells")
        << demo << false << File(Bytes("ORDFILE")) + File(QStringLiteral("'ORDFILE'"))
        << Refusal("KX_FILE", ordfile, ReadTwice);
    QTest::newRow("a user's name stored as bytes spelling a user of an earlier batch")
        << demo << false << Users(300) + User(Bytes("U0001"))
        << Refusal("KX_USER", QStringLiteral("USER_NAME 'U0001'"), ReadTwice);
    QTest::newRow("a user's name stored as bytes spelling a user of a later batch")
        << demo << false << User(Bytes("U0300")) + Users(300)
        << Refusal("KX_USER", QStringLiteral("USER_NAME 'U0300'"), ReadTwice);
    QTest::newRow("a user's name stored as a literal spelling another's")
        << demo << false << Users(10) + User(Literal("U0005"))
        << Refusal("KX_USER", QStringLiteral("USER_NAME 'U0005'"), ReadTwice);
    QTest::newRow("a database's name stored as bytes")
        << demo << false << DatabaseRow(Bytes("SALES"))
        << Refusal("KX_DB", QStringLiteral("DATABASE_NAME 'SALES'"), ReadTwice);
    const QString city = QStringLiteral("FILE_NAME 'CUSTOMER', FIELD_NAME 'CITY'");
    QTest::newRow("a field's name stored as bytes")
        << demo << false << FieldRow(QStringLiteral("'CUSTOMER'"), Bytes("CITY")) << Refusal("KX_FIELD", city, ReadTwice);
    QTest::newRow("a field's file stored as bytes")
        << demo << false << FieldRow(Bytes("CUSTOMER"), QStringLiteral("'CITY'")) << Refusal("KX_FIELD", city, ReadTwice);
    const QString admin = QStringLiteral("USER_NAME 'ADMIN'");
    QTest::newRow("a user's name stored as bytes spelling ADMIN")
        << demo << false << User(Bytes("ADMIN")) << Refusal("KX_USER", admin, ReadAsLeftOut);
    QTest::newRow("a user's name stored as a literal spelling ADMIN")
        << demo << false << User(Literal("ADMIN")) << Refusal("KX_USER", admin, ReadAsLeftOut);
    QTest::newRow("a user's name read cut to ADMIN")
        << demo << false << Cut(QStringLiteral("ADMIN?X"))
        << Refusal("KX_USER", admin,
                   "a name is not the one stored, which the driver read cut at a NUL character, as a name the export "
                   "leaves out");
    const QString cntrl = QStringLiteral("FILE_NAME 'CNTRL'");
    QTest::newRow("a file's name stored as bytes spelling a system file")
        << demo << false << File(Bytes("CNTRL")) << Refusal("KX_FILE", cntrl, ReadAsLeftOut);
    QTest::newRow("a file's name stored as a literal spelling a system file")
        << demo << false << File(Literal("CNTRL")) << Refusal("KX_FILE", cntrl, ReadAsLeftOut);
    QTest::newRow("the file of a field stored as bytes spelling a system file")
        << demo << false << FieldRow(Bytes("CNTRL"), QStringLiteral("'OWN'"))
        << Refusal("KX_FIELD", cntrl + QStringLiteral(", FIELD_NAME 'OWN'"), ReadAsLeftOut);
    QTest::newRow("a database's name stored as bytes spelling the system database")
        << demo << false << DatabaseRow(Bytes("KX"))
        << Refusal("KX_DB", QStringLiteral("DATABASE_NAME 'KX'"), ReadAsLeftOut);
    QTest::newRow("a file's name stored as bytes, a catalog that ignores case")
        << demo << true << File(QStringLiteral("'ORDFILE'")) + File(Bytes("ORDFILE"))
        << Refusal("KX_FILE", ordfile, ReadTwice);
    QTest::newRow("a file's name stored as bytes in other capitals, a catalog that ignores case")
        << demo << true << File(Bytes("ordfile")) + File(QStringLiteral("'ORDFILE'"))
        << Refusal("KX_FILE", ordfile, ReadTwice);
    QTest::newRow("two names stored as bytes in other capitals, a catalog that ignores case")
        << demo << true << User(Bytes("ab")) + User(Bytes("AB"))
        << Refusal("KX_USER", QStringLiteral("USER_NAME 'AB'"), ReadTwice);
    QTest::newRow("a user's name stored as bytes spelling ADMIN in other capitals, a catalog that ignores case")
        << demo << true << User(Bytes("admin"))
        << Refusal("KX_USER", QStringLiteral("USER_NAME 'admin'"), ReadAsLeftOut);
    QTest::newRow("names stored as bytes, each a name of no other row")
        << demo << false
        << User(QStringLiteral("'ab'")) + User(Bytes("AB")) + User(Bytes("admin")) + File(Bytes("SALES")) +
               DatabaseRow(Bytes("CUSTOMER")) + FieldRow(QStringLiteral("'ORDERS'"), Bytes("CITY"))
        << QString();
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
    QCOMPARE(Export(*source.connection, bytes), refused);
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
    QTest::newRow("one stored as bytes, past the first batch") << Users(1000) + User(Bytes("Y")) << 1;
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
    const QString refused = Export(*source.connection, bytes);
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
    QTest::newRow("a name read as another's of an earlier batch")
        << Users(300) + Cut(QStringLiteral("U0001?X")) << Refused.arg(QLatin1String("U0001"));
    QTest::newRow("a name read as another's of a later batch")
        << Cut(QStringLiteral("U0300?X")) + Users(300) << Refused.arg(QLatin1String("U0300"));
    QTest::newRow("a name stored as bytes spelling another's of an earlier batch")
        << Users(300) + User(Bytes("U0001")) << Refusal("KX_USER", QStringLiteral("USER_NAME 'U0001'"), ReadTwice);
    QTest::newRow("a name stored as a literal spelling ADMIN")
        << User(Literal("ADMIN")) << Refusal("KX_USER", QStringLiteral("USER_NAME 'ADMIN'"), ReadAsLeftOut);
    QTest::newRow("a name stored as bytes, a name of no other row") << Users(300) + User(Bytes("AB")) << QString();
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
    // The watch is let go before anything can fail, as it holds sent.
    const QString refusal = Export(*source.connection, bytes);
    StatementObserver::Watch({});
    QCOMPARE(refusal, refused);
    if (!refused.isEmpty())
        return;
    // The users' block: its query, the question refused, the question
    // asked again without the functions, and a look-up for each batch of
    // its rows (the demo catalog's three users among them).
    const int users = DirectCatalog(source.path).Value(QStringLiteral("SELECT COUNT(*) FROM KX_USER")).toInt();
    QCOMPARE(sent.filter(QStringLiteral(" FROM KX_USER")).size(),
             3 + (users + CatalogExport::RowsBetweenCalls - 1) / CatalogExport::RowsBetweenCalls);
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

// A caller that does not say how the data source compares names has them
// compared as texts; a name stored as bytes that a catalog ignoring case
// finds another row under still stops the export.
void tst_CatalogExportNames::bytesSpellingAnotherInOtherCapitalsStopWhateverTheCallerKnowsOfCase()
{
    const Source source = Open(QStringLiteral("ANYCASE%1").arg(++count_), TestFixture::Catalog::Demo,
                               File(Bytes("ordfile")) + File(QStringLiteral("'ORDFILE'")), Case::Ignored);
    QVERIFY(source.connection->Equality().IgnoresCase());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString refusal;
    try {
        CatalogExport::Export(source.connection->db(), buffer);
    } catch (const RuntimeError &error) {
        refusal = error.Description();
    }
    QCOMPARE(refusal, Refusal("KX_FILE", QStringLiteral("FILE_NAME 'ordfile'"), ReadAsAnother));
}

KX_CORE_TEST_MAIN(tst_CatalogExportNames)
#include "tst_CatalogExportNames.moc"
