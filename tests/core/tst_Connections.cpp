/*
 * Opens connections through the shared Connections() collection and checks which ones it keeps,
 * how a failed opening comes out, and what the two type catalogs of a connection hold.
 * DirectCatalog reads and alters the same catalog files beside the connection, so expected counts
 * and orders do not come from the code under test. DEMO is made once and shared; tests that need a
 * catalog of their own add a data source under another name. The collection outlives a test, so
 * cleanup empties it each time. The derivedDefaults and derivedPrecision tests need no connection:
 * they set ATTRIBUTES on a bare CLOCDT and ask it for its values.
 */
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedPrompt.h"
#include "ScriptedResponder.h"
#include "core/dao/ProgramErrors.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/dao/DaoError.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"

// Connections and the type catalogs they load, over fixture data sources.
class tst_Connections : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void itemOpensOnce();
    // Qt Test calls a slot ending in _data once, then runs the slot of the same name for each row
    // it added. The two names must stay in step.
    void failedConnectIsReportedOnceAndNotKept_data();
    void failedConnectIsReportedOnceAndNotKept();
    void typeCatalogsThatFailToLoadAreNotKept_data();
    void typeCatalogsThatFailToLoadAreNotKept();
    void removeOfAnUnknownNameRaises();
    void connectString_data();
    void connectString();
    void fileDataSourceReachesItsCatalog();
    void sqlTypes();
    void sqlTypeNumbersAreReadAsNumbers_data();
    void sqlTypeNumbersAreReadAsNumbers();
    void localTypes();
    void derivedDefaults_data();
    void derivedDefaults();
    void derivedDefaultsOfANonNumber();
    void derivedPrecisionBeyondTheRange();

private:
    // What AddDataSource returned for DEMO: it opens a DirectCatalog and also serves as the
    // CatalogFile entry of a file data source.
    QString demo_;
};

void tst_Connections::initTestCase() { demo_ = TestFixture::AddDataSource(QStringLiteral("DEMO")); }

// Runs after each test and each data row, also a failed one, so that checks such as Count() being
// 1 start from an empty collection.
void tst_Connections::cleanup() { Connections().Clear(); }

void tst_Connections::itemOpensOnce()
{
    // Stands before the first Item, so that the check for no questions at the end covers both
    // openings.
    ScriptedPrompt prompt;
    const int depth = CallStack::Instance().Depth();
    CConnection *first = Connections().Item(QStringLiteral("DEMO"));
    QVERIFY(first);
    QCOMPARE(CallStack::Instance().Depth(), depth);
    QCOMPARE(first->db().Name(), QStringLiteral("DEMO"));
    DirectCatalog direct(demo_);
    // Value gives text, so the count is turned into text for the comparison.
    QCOMPARE(QString::number(first->SQLDTs().Count()), direct.Value("SELECT COUNT(*) FROM KX_SQLDT"));
    QCOMPARE(QString::number(first->LOCDTs().Count()), direct.Value("SELECT COUNT(*) FROM KX_LOCDT"));

    // Asked again in other letter case: the same connection, and its type
    // catalogs are not read again.
    direct.Exec("INSERT INTO KX_SQLDT (SQL_TYPE_NAME) VALUES ('NEWTYPE')");
    CConnection *second = Connections().Item(QStringLiteral("demo"));
    QCOMPARE(second, first);
    QCOMPARE(Connections().Count(), 1);
    QCOMPARE(Connections().Names(), QStringList{"DEMO"});
    QVERIFY(!first->SQLDTs().Contains(QStringLiteral("NEWTYPE")));

    // After a disconnect the next request opens it afresh.
    Connections().Remove(QStringLiteral("Demo"));
    QCOMPARE(Connections().Count(), 0);
    CConnection *third = Connections().Item(QStringLiteral("DEMO"));
    QVERIFY(third);
    // The row inserted above was not in the first connection's catalog and is in this one, which
    // proves a fresh read. Comparing third with first would prove nothing, since a new object may
    // get the address of a freed one.
    QVERIFY(third->SQLDTs().Contains(QStringLiteral("NEWTYPE")));
    QCOMPARE(prompt.Questions().size(), 0);
    // Later tests share DEMO, so the extra row has to go again.
    direct.Exec("DELETE FROM KX_SQLDT WHERE SQL_TYPE_NAME = 'NEWTYPE'");
}

void tst_Connections::failedConnectIsReportedOnceAndNotKept_data()
{
    QTest::addColumn<QString>("name");
    // BROKEN is registered but its driver cannot be loaded, while NOSUCH is never registered at
    // all. Both must end in the same kind of message.
    TestFixture::AddBrokenDataSource(QStringLiteral("BROKEN"));
    QTest::newRow("a driver that cannot be loaded") << "BROKEN";
    QTest::newRow("no such data source") << "NOSUCH";
}

void tst_Connections::failedConnectIsReportedOnceAndNotKept()
{
    QFETCH(QString, name);
    ScriptedPrompt prompt;
    ScriptedResponder responder;
    // With DEMO open beforehand, a count of 1 after the failure shows both that the failed
    // connection was not kept and that the open one was left alone.
    QVERIFY(Connections().Item(QStringLiteral("DEMO")));
    const int depth = CallStack::Instance().Depth();

    // A failed connect is told to the user and gives null; nothing is thrown, or the test would
    // end here.
    QCOMPARE(Connections().Item(name), nullptr);

    QCOMPARE(prompt.Questions().size(), 1);
    const auto &asked = prompt.Questions().first();
    // Only the fixed beginning is compared, because the error number and the reason after it
    // depend on what went wrong.
    QVERIFY2(asked.text.startsWith(QStringLiteral("Failed to connect for the following reason:\r\n\r\nError: &H")),
             qPrintable(asked.text));
    QCOMPARE(asked.buttons, Prompt::OkOnly);
    QCOMPARE(asked.icon, Prompt::Exclamation);
    QCOMPARE(asked.caption, AppInfo::Title());
    // The failure must reach the user through the one prompt alone, not a second time as an error
    // at the responder.
    QCOMPARE(responder.Errors().size(), 0);
    QCOMPARE(Connections().Count(), 1);
    QVERIFY(!Connections().Exists(name));
    QCOMPARE(CallStack::Instance().Depth(), depth);

    // Nothing was kept, so the next request tries again.
    QCOMPARE(Connections().Item(name), nullptr);
    // The prompt keeps its questions, so two means exactly one more for the second attempt.
    QCOMPARE(prompt.Questions().size(), 2);
}

void tst_Connections::typeCatalogsThatFailToLoadAreNotKept_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("repair");
    // Qt Test wants each streamed value to have exactly the type of its column, which is why the
    // last row gives 6L and not 6.
    QTest::addColumn<long>("number");
    // What the failure must say, so that the user can find what to mend.
    QTest::addColumn<QString>("named");
    // Renaming makes the query on the table fail but keeps its rows, so the repair only has to
    // rename it back.
    QTest::newRow("no KX_LOCDT")
        << "ALTER TABLE KX_LOCDT RENAME TO KX_LOCDT_AWAY" << "ALTER TABLE KX_LOCDT_AWAY RENAME TO KX_LOCDT"
        << DaoErrorNumber::OdbcCallFailed << "KX_LOCDT";
    QTest::newRow("no KX_SQLDT")
        << "ALTER TABLE KX_SQLDT RENAME TO KX_SQLDT_AWAY" << "ALTER TABLE KX_SQLDT_AWAY RENAME TO KX_SQLDT"
        << DaoErrorNumber::OdbcCallFailed << "KX_SQLDT";
    // The table accepts 'string' beside 'STRING'; the clash comes up only when the types are keyed
    // without regard to case. The repair must match the lower case spelling alone, as the test
    // looks for STRING afterwards.
    QTest::newRow("a local type named twice in other letter case")
        << "INSERT INTO KX_LOCDT (LOCAL_TYPE_NAME) VALUES ('string')"
        << "DELETE FROM KX_LOCDT WHERE LOCAL_TYPE_NAME = 'string'" << ProgramError::KeyAlreadyAssociated
        << "KX_LOCDT holds the type 'string' twice";
    QTest::newRow("a length that is no number")
        << "UPDATE KX_SQLDT SET LENGTH = 'abc' WHERE SQL_TYPE_NAME = 'VARCHAR'"
        << "UPDATE KX_SQLDT SET LENGTH = 255 WHERE SQL_TYPE_NAME = 'VARCHAR'" << ProgramError::TypeMismatch
        << "KX_SQLDT.LENGTH holds 'abc', which is not a number";
    // Byte 34 is the digit 4, and FC is not valid in UTF-8, so the message shows it as U+FFFD. The
    // value must be refused as a whole, not read as 4.
    QTest::newRow("a stray byte where a number belongs")
        << "UPDATE KX_SQLDT SET PRECISION = CAST(x'34FC' AS TEXT) WHERE SQL_TYPE_NAME = 'VARCHAR'"
        << "UPDATE KX_SQLDT SET PRECISION = 255 WHERE SQL_TYPE_NAME = 'VARCHAR'" << ProgramError::TypeMismatch
        << QStringLiteral(u"KX_SQLDT.PRECISION holds '4\uFFFD', which is not a number");
    // 70000 is a proper number but above 32767, the most a 16-bit short holds, so it fails with a
    // different error number from text that is no number.
    QTest::newRow("a radix beyond 16 bits")
        << "UPDATE KX_SQLDT SET RADIX = 70000 WHERE SQL_TYPE_NAME = 'VARCHAR'"
        << "UPDATE KX_SQLDT SET RADIX = NULL WHERE SQL_TYPE_NAME = 'VARCHAR'" << 6L
        << "KX_SQLDT.RADIX holds '70000', which is out of range";
}

void tst_Connections::typeCatalogsThatFailToLoadAreNotKept()
{
    QFETCH(QString, damage);
    QFETCH(QString, repair);
    QFETCH(long, number);
    QFETCH(QString, named);
    // Static, so it goes on counting from row to row: TYPES1, TYPES2 and so on. Each row damages a
    // catalog that no other row uses.
    static int made = 0;
    const QString name = QStringLiteral("TYPES%1").arg(++made);
    DirectCatalog direct(TestFixture::AddDataSource(name, TestFixture::Catalog::Fresh));
    direct.Exec(damage);
    const int depth = CallStack::Instance().Depth();

    // Unlike a failed connect, which gives null after a prompt, a type catalog that cannot be
    // loaded raises out of Item.
    try {
        Connections().Item(name);
        QFAIL("loading the type catalogs should have failed");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), number);
        QVERIFY2(error.Description().contains(named), qPrintable(error.Description()));
        // A failed query keeps the driver's own account beside it.
        if (number == DaoErrorNumber::OdbcCallFailed)
            QVERIFY(error.Errors().size() >= 2);
    }
    // By now the connection itself had been made; it must not stay in the collection without its
    // type catalogs.
    QVERIFY(!Connections().Exists(name));
    QCOMPARE(Connections().Count(), 0);
    QCOMPARE(CallStack::Instance().Depth(), depth);

    // Asking for the same name after the repair shows that the failure left nothing behind: the
    // catalogs load as if for the first time.
    direct.Exec(repair);
    CConnection *connection = Connections().Item(name);
    QVERIFY(connection);
    QVERIFY(connection->LOCDTs().Item(QStringLiteral("STRING")));
    QVERIFY(connection->SQLDTs().Contains(QStringLiteral("CHAR")));
}

void tst_Connections::removeOfAnUnknownNameRaises()
{
    // Remove is strict about names: one that is not open raises and is not passed over.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, Connections().Remove(QStringLiteral("NOT OPEN")));
}

void tst_Connections::connectString_data()
{
    // A name ending in .dsn, in any letter case, gives FILEDSN, any other name DSN. The name
    // itself goes in unchanged, blanks included.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("data source") << "DEMO" << "ODBC;DSN=DEMO;DATABASE=PUBS";
    QTest::newRow("name kept as given") << " My Source " << "ODBC;DSN= My Source ;DATABASE=PUBS";
    QTest::newRow("file data source")
        << "/home/me/Sales Office.dsn" << "ODBC;FILEDSN=/home/me/Sales Office.dsn;DATABASE=PUBS";
    QTest::newRow("extension in any case") << "C:\\ODBC\\CAT.Dsn" << "ODBC;FILEDSN=C:\\ODBC\\CAT.Dsn;DATABASE=PUBS";
    // Holds ".DSN" but does not end in it, so it counts as a plain data source name.
    QTest::newRow("only at the end") << "CAT.DSNX" << "ODBC;DSN=CAT.DSNX;DATABASE=PUBS";
}

void tst_Connections::connectString()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Called on the class, so no connection is opened and the names need not exist.
    QCOMPARE(CConnections::ConnectString(name), expected);
}

void tst_Connections::fileDataSourceReachesItsCatalog()
{
    ScriptedPrompt prompt;
    // The blank in the file name is part of the test: the path has to reach the driver whole.
    const QString dsnFile = TestFixture::Folder() + QStringLiteral("/Demo Catalog.dsn");
    QFile file(dsnFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[ODBC]\nDRIVER=Tolvaris ODBC\nCatalogFile=%1\n").arg(demo_).toUtf8());
    // Closing writes out what is still buffered; the file must be complete before the connection
    // reads it.
    file.close();

    CConnection *connection = Connections().Item(dsnFile);
    QVERIFY(connection);
    QCOMPARE(prompt.Questions().size(), 0);
    // The alias N gives the count a column name by which Fields can find it.
    Recordset rs = connection->db().OpenRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM KX_DB"));
    // The file points at DEMO's catalog, so equal counts show that the connection reached that
    // catalog.
    QCOMPARE(rs.Fields(QStringLiteral("N")).Text(), DirectCatalog(demo_).Value("SELECT COUNT(*) FROM KX_DB"));
}

void tst_Connections::sqlTypes()
{
    // A catalog of its own, because the next statement changes the VARCHAR row.
    DirectCatalog direct(TestFixture::AddDataSource(QStringLiteral("SQLTYPES"), TestFixture::Catalog::Fresh));
    direct.Exec("UPDATE KX_SQLDT SET LENGTH = NULL, LITERAL_PREFIX = NULL WHERE SQL_TYPE_NAME = 'VARCHAR'");
    CConnection *connection = Connections().Item(QStringLiteral("SQLTYPES"));
    QVERIFY(connection);
    const CSQLDTs &types = connection->SQLDTs();

    QStringList order;
    for (const CSQLDT &type : types)
        order << type.SQL_TYPE_NAME;
    // Going through the collection must give the types in the order of the table's rows, not
    // sorted by name.
    QCOMPARE(order, direct.Rows("SELECT SQL_TYPE_NAME FROM KX_SQLDT ORDER BY rowid"));

    const CSQLDT &varchar = types.Item(QStringLiteral("varchar"));
    // Found by "varchar", yet the key keeps the spelling stored in the catalog.
    QCOMPARE(varchar.Key, QStringLiteral("VARCHAR"));
    // A Null reads as 0 in a number field and as an empty string in a text field. QCOMPARE treats
    // null and empty QStrings as equal, so either passes.
    QCOMPARE(varchar.Length, 0);
    QCOMPARE(varchar.LITERAL_PREFIX, QString());
    QCOMPARE(varchar.LITERAL_SUFFIX, QStringLiteral("'"));

    const CSQLDT &counter = types.Item(QStringLiteral("COUNTER"));
    QCOMPARE(counter.SQL_DATA_TYPE, QStringLiteral("4"));
    QCOMPARE(counter.Length, 4);
    QCOMPARE(counter.PRECISION, 10);
    QCOMPARE(counter.NULLABLE, short(0));
    QCOMPARE(counter.SEARCHABLE, short(2));
    QCOMPARE(counter.UNSIGNED_ATTRIBUTE, short(1));
    QCOMPARE(counter.AUTO_INCREMENT, short(1));
    QCOMPARE(counter.RADIX, short(10));
    QCOMPARE(counter.LOCAL_TYPE_NAME, QStringLiteral("UNSIGNED_INTEGER"));
    QCOMPARE(counter.REMARKS, QStringLiteral("Incremental record counter"));

    // An unknown SQL type raises, whereas LOCDTs().Item gives null for an unknown local type.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, types.Item(QStringLiteral("NO SUCH TYPE")));
}

void tst_Connections::sqlTypeNumbersAreReadAsNumbers_data()
{
    // Holds SQL text that goes into the UPDATE as it stands: -1 is stored as a number, '-32768'
    // with its quotes as text.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("negative") << "-1" << -1;
    // The lowest value a 16-bit short holds, so it still fits RADIX, which gets the same value as
    // the two wider fields.
    QTest::newRow("negative, kept as text") << "'-32768'" << -32768;
    QTest::newRow("signed") << "'+7'" << 7;
    // Empty text counts as 0, while text such as 'abc' raises.
    QTest::newRow("empty") << "''" << 0;
    QTest::newRow("Null") << "NULL" << 0;
}

void tst_Connections::sqlTypeNumbersAreReadAsNumbers()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    static int made = 0;
    const QString name = QStringLiteral("NUMBERS%1").arg(++made);
    DirectCatalog direct(TestFixture::AddDataSource(name, TestFixture::Catalog::Fresh));
    direct.Exec("UPDATE KX_SQLDT SET LENGTH = " + stored + ", PRECISION = " + stored + ", RADIX = " + stored +
                " WHERE SQL_TYPE_NAME = 'VARCHAR'");
    CConnection *connection = Connections().Item(name);
    QVERIFY(connection);
    const CSQLDT &varchar = connection->SQLDTs().Item(QStringLiteral("VARCHAR"));
    QCOMPARE(varchar.Length, expected);
    QCOMPARE(varchar.PRECISION, expected);
    QCOMPARE(varchar.RADIX, short(expected));
}

void tst_Connections::localTypes()
{
    CConnection *connection = Connections().Item(QStringLiteral("DEMO"));
    QVERIFY(connection);
    const CLOCDTs &types = connection->LOCDTs();
    const CLOCDT *date = types.Item(QStringLiteral("date"));
    QVERIFY(date);
    QCOMPARE(date->Key, QStringLiteral("DATE"));
    QCOMPARE(date->SQL_TYPE_NAME, QStringLiteral("DATE"));
    QCOMPARE(date->DEFAULT_FORMAT(), QStringLiteral("YYYYMMDD"));
    QCOMPARE(date->DEFAULT_LENGTH(), 8);
    // A missing local type is no error here, so callers must check the pointer before using it.
    QCOMPARE(types.Item(QStringLiteral("NO SUCH TYPE")), nullptr);
    // Positions count from 1: Item(1) is the element begin() points to.
    QCOMPARE(types.Item(1)->LOCAL_TYPE_NAME, types.begin()->LOCAL_TYPE_NAME);
}

void tst_Connections::derivedDefaults_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("format");

    // The derived values of the local type catalog, attribute string by
    // attribute string.
    QTest::newRow("unsigned 4 bytes") << ";BINARY;INTEGER;UNSIGNED;DEFAULT_LENGTH=4;DEFAULT_PRECISION=1" << 4 << 10 << "";
    // The table gives the decimal digits of the largest value: 3 unsigned bytes reach 16777215, 8
    // digits, while 3 signed bytes reach 8388607, 7 digits.
    QTest::newRow("unsigned 3 bytes") << ";BINARY;INTEGER;UNSIGNED;DEFAULT_LENGTH=3;DEFAULT_PRECISION=1" << 3 << 8 << "";
    QTest::newRow("signed 3 bytes") << ";BINARY;INTEGER;DEFAULT_LENGTH=3;DEFAULT_PRECISION=1" << 3 << 7 << "";
    // The table ends at 8 bytes, so DEFAULT_PRECISION is taken as written.
    QTest::newRow("9 bytes have no table entry") << ";BINARY;INTEGER;DEFAULT_LENGTH=9;DEFAULT_PRECISION=5" << 9 << 5 << "";
    QTest::newRow("binary, not an integer") << ";BINARY;DEFAULT_LENGTH=4;DEFAULT_PRECISION=6" << 4 << 6 << "";
    // Packed data holds two digits in a byte, so 6 bytes give 12.
    QTest::newRow("packed") << ";PACKED;LENGTH=6;DEFAULT_PRECISION=1" << 6 << 12 << "";
    // PRECISION is taken as it stands; the table, which would give 10 for 4 bytes, is not asked.
    QTest::newRow("PRECISION without DEFAULT_PRECISION") << ";BINARY;INTEGER;DEFAULT_LENGTH=4;PRECISION=7" << 4 << 7 << "";
    // With no precision given, the length stands in for it.
    QTest::newRow("the length alone") << ";BINARY;INTEGER;DEFAULT_LENGTH=4" << 4 << 4 << "";
    // An item is found only behind a semicolon: DEFAULT_LENGTH is missed and the length is 0, but
    // PRECISION is found.
    QTest::newRow("first item without its ;") << "DEFAULT_LENGTH=8;PRECISION=3" << 0 << 3 << "";
    // A flag needs a semicolon on both sides. UNSIGNED lacks the closing one, so the signed 7
    // comes out and not 8.
    QTest::newRow("flag at the very end") << ";BINARY;INTEGER;DEFAULT_LENGTH=3;DEFAULT_PRECISION=1;UNSIGNED" << 3 << 7 << "";
    // BINARY lacks its leading semicolon, so the table, which would give 5 for 2 bytes, is not
    // used and the length 2 serves.
    QTest::newRow("not beginning with ;") << "BINARY;INTEGER;DEFAULT_LENGTH=2;DEFAULT_PRECISION=1" << 2 << 2 << "";
    QTest::newRow("string with a default precision") << ";STRING;LENGTH=8;DEFAULT_PRECISION=1" << 8 << 8 << "";
    QTest::newRow("a negative length is a number") << ";STRING;LENGTH=-1" << -1 << -1 << "";
    // Covers the whole table, 1 to 8 bytes. The array index is bytes - 1; for example 4 bytes give
    // 10 digits either way, from 4294967295 and 2147483647.
    for (int bytes = 1; bytes <= 8; ++bytes) {
        static const int unsignedDigits[] = {3, 5, 8, 10, 13, 15, 17, 20};
        static const int signedDigits[] = {3, 5, 7, 10, 12, 15, 17, 19};
        QTest::addRow("unsigned, %d bytes", bytes)
            << QStringLiteral(";BINARY;INTEGER;UNSIGNED;DEFAULT_LENGTH=%1;DEFAULT_PRECISION=1;").arg(bytes) << bytes
            << unsignedDigits[bytes - 1] << "";
        QTest::addRow("signed, %d bytes", bytes)
            << QStringLiteral(";BINARY;INTEGER;DEFAULT_LENGTH=%1;DEFAULT_PRECISION=1;").arg(bytes) << bytes
            << signedDigits[bytes - 1] << "";
    }
    QTest::newRow("FORMAT") << ";FORMAT=YYYYMMDD" << 0 << 0 << "YYYYMMDD";
    QTest::newRow("an empty DEFAULT_FORMAT counts as absent") << ";DEFAULT_FORMAT=;FORMAT=X" << 0 << 0 << "X";
    // DEFAULT_FORMAT wins over FORMAT even when it comes later in the string.
    QTest::newRow("DEFAULT_FORMAT first") << ";STRING;LENGTH=6;FORMAT=HHMM;DEFAULT_FORMAT=HHMMSS;" << 6 << 6 << "HHMMSS";
}

void tst_Connections::derivedDefaults()
{
    QFETCH(QString, attributes);
    QFETCH(int, length);
    QFETCH(int, precision);
    QFETCH(QString, format);
    CLOCDT type;
    type.ATTRIBUTES = attributes;
    QCOMPARE(type.DEFAULT_LENGTH(), length);
    QCOMPARE(type.DEFAULT_PRECISION(), precision);
    QCOMPARE(type.DEFAULT_FORMAT(), format);
}

void tst_Connections::derivedDefaultsOfANonNumber()
{
    CLOCDT type;
    // The error text names the type, so it needs a name here.
    type.LOCAL_TYPE_NAME = QStringLiteral("ODD");
    // The whole value must be a number; the leading 4 of "4a" is not taken by itself.
    type.ATTRIBUTES = QStringLiteral(";BINARY;DEFAULT_LENGTH=4a;");
    try {
        type.DEFAULT_LENGTH();
        QFAIL("no error raised");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), ProgramError::TypeMismatch);
        QCOMPARE(error.Description(),
                 QStringLiteral("KX_LOCDT.ATTRIBUTES of 'ODD' holds DEFAULT_LENGTH=4a, which is not a number"));
    }
    // No precision is given, so it falls back on the length and meets the same bad value.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, type.DEFAULT_PRECISION());
}

void tst_Connections::derivedPrecisionBeyondTheRange()
{
    CLOCDT type;
    // The length fits an int, but two digits a byte make 3000000000, above the int limit of
    // 2147483647. The precision must raise and not wrap round to a negative number.
    type.ATTRIBUTES = QStringLiteral(";PACKED;LENGTH=1500000000;DEFAULT_PRECISION=1");
    QCOMPARE(type.DEFAULT_LENGTH(), 1500000000);
    try {
        type.DEFAULT_PRECISION();
        QFAIL("no error raised");
    } catch (const RuntimeError &error) {
        QCOMPARE(error.Number(), 6L);
    }
}

KX_CORE_TEST_MAIN(tst_Connections)
#include "tst_Connections.moc"
