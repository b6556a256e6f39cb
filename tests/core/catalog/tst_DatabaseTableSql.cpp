/*
 * Checks the SQL that DatabaseSql and TableSql build, both as text and by its effect on a catalog.
 * The text tests compare whole strings row by row and need no data source. The round trips get a
 * catalog of their own from NewDataSource(), run the built statements through a Database and read
 * the result back through DirectCatalog, independent of the path that wrote it. Names with quotes
 * and non-ASCII letters are used to catch missing quoting and encoding losses. cleanup() clears
 * the connections after each test function, so a test opens its data source anew.
 */
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"

#include "core/Connections.h"
#include "core/catalog/DatabaseSql.h"
#include "core/catalog/TableSql.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/modDatabase.h"

// The statements of the database and table editors: their texts, the check
// of a column count, and what they do to a real catalog through the
// stand-in driver, checked with a direct handle.
class tst_DatabaseTableSql : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void texts_data();
    void texts();
    void columnCount_data();
    void columnCount();
    void aCountThatIsNoWholeNumberInRangeIsNeverWritten_data();
    void aCountThatIsNoWholeNumberInRangeIsNeverWritten();
    void databaseRoundTrip();
    void tableRoundTrip();
    void lists();
    void sampleQueries_data();
    void sampleQueries();
    void datesForTheDataSource_data();
    void datesForTheDataSource();
    void sampleQueryRunsThroughTheDriver();
    void defaultDatabaseFromTheDataSourceEntry();
};

namespace {

// The quote has to be doubled inside SQL literals. Ü and € test the encoding: Ü exists in Latin-1,
// € does not.
const QString OddDb = QStringLiteral("O'HARA_Ü");
const QString OddTable = QStringLiteral("D'ARCY€");

// The values are positional and follow the column order that SELECT * returns in
// databaseRoundTrip(), with the display name last.
DatabaseSql::Values OddDatabase()
{
    return {OddDb,
            QStringLiteral("/data/o'hara"),
            QStringLiteral("DISAM"),
            QStringLiteral("SET'UP"),
            QStringLiteral("A=1;B='2'"),
            QStringLiteral("Mrs O'Hara's books,\r\n  in Zürich"),
            QStringLiteral("o'hara_ü")};
}

// The count is a parameter because the UPDATE text holds it as a bare number without quotes, so
// the tests pass empty, extreme and malformed texts through it.
TableSql::Values OddTableValues(const QString &count = QStringLiteral("12"))
{
    return {OddDb,
            OddTable,
            QStringLiteral("TABLE"),
            QStringLiteral("CUSTOMER"),
            QStringLiteral("/data/d'arcy.dat"),
            count,
            QStringLiteral("O'HARA_Ü_D'ARCY€.NAME = 'X'"),
            QStringLiteral("it's"),
            QStringLiteral("d'arcy€")};
}

// Makes a data source with its own copy of the demo catalog, so a test can insert and delete
// without disturbing the others. The demo catalog is set up once, on the first call; the counter
// then gives the names DBSQL1, DBSQL2 and so on. *path receives the catalog file, for use with a
// DirectCatalog.
QString NewDataSource(QString *path)
{
    static const QString demo = TestFixture::AddDataSource(QStringLiteral("DBSQL"));
    static int made = 0;
    const QString dsn = QStringLiteral("DBSQL%1").arg(++made);
    const QString file = TestFixture::AddDataSource(dsn, TestFixture::Catalog::Empty);
    // QFile::copy does not overwrite, so the empty catalog has to go before the demo catalog can
    // take its place.
    QFile::remove(file);
    QFile::copy(demo, file);
    *path = file;
    return dsn;
}

}

void tst_DatabaseTableSql::cleanup() { Connections().Clear(); }

void tst_DatabaseTableSql::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    QTest::newRow("select a database") << DatabaseSql::SelectDatabase(OddDb)
                                       << "SELECT * FROM KX_DB WHERE DATABASE_NAME = 'O''HARA_Ü'";
    QTest::newRow("names of the database name check") << DatabaseSql::DatabaseNames().Sql()
                                                      << "SELECT DATABASE_NAME FROM KX_DB";
    QTest::newRow("drivers") << DatabaseSql::DriverListQuery()
                             << "SELECT DRIVER_NAME FROM KX_DRIVER WHERE DRIVER_NAME <> '' "
                                "AND DRIVER_NAME <> 'SYSTEM' ORDER BY DRIVER_NAME ASC";
    // The name stands only in the WHERE clause, so this statement changes the other columns but
    // cannot rename a database.
    QTest::newRow("update a database")
        << DatabaseSql::UpdateDatabase(OddDatabase())
        << "UPDATE KX_DB SET DISPLAY_NAME = 'o''hara_ü', DEFAULT_DIRECTORY = '/data/o''hara', "
           "DRIVER_NAME = 'DISAM', SETUP_PROCEDURE = 'SET''UP', CONNECT_STRING = 'A=1;B=''2''', "
           "REMARKS = 'Mrs O''Hara''s books,\r\n  in Zürich' WHERE DATABASE_NAME = 'O''HARA_Ü'";
    // Joins the status and statement of each step into one string, so a single comparison covers
    // the status texts, the statements and their order.
    QStringList steps;
    for (const DatabaseSql::Step &step : DatabaseSql::DeleteDatabase(OddDb))
        steps << step.status + ": " + step.sql;
    // The comparison is exact down to the blanks: two of the statements are expected without one
    // after the equals sign.
    QTest::newRow("delete a database")
        << steps.join(QLatin1Char(';'))
        << "Deleting Database: DELETE FROM KX_DB WHERE DATABASE_NAME = 'O''HARA_Ü';"
           "Deleting Tables: DELETE FROM KX_TABLE WHERE DATABASE_NAME ='O''HARA_Ü';"
           "Deleting Columns: DELETE FROM KX_COLUMN WHERE DATABASE_NAME ='O''HARA_Ü';"
           "Deleting Database Privileges: DELETE FROM KX_DBPRV WHERE DATABASE_NAME = 'O''HARA_Ü';"
           "Deleting Table Privileges: DELETE FROM KX_TBLPRV WHERE DATABASE_NAME = 'O''HARA_Ü'";

    QTest::newRow("select a table") << TableSql::SelectTable(OddDb, OddTable)
                                    << "SELECT * FROM KX_TABLE WHERE DATABASE_NAME = 'O''HARA_Ü' "
                                       "AND TABLE_NAME = 'D''ARCY€' ";
    QTest::newRow("names of the table name check")
        << TableSql::TableNames(OddDb).Sql() << "SELECT TABLE_NAME FROM KX_TABLE WHERE DATABASE_NAME = 'O''HARA_Ü'";
    QTest::newRow("every file") << TableSql::FileListQuery(true)
                                << "SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME <> '' ORDER BY FILE_NAME ASC";
    QTest::newRow("files without the catalog's own")
        << TableSql::FileListQuery(false)
        << "SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME <> '' AND FILE_NAME NOT IN ('CNTRL','COLUMN','DB',"
           "'DBPRV','DRIVER','FIELD','FILE','KEY','LOCDT','SQLDT','TABLE','TBLPRV','USER') ORDER BY FILE_NAME ASC";
    QTest::newRow("count of columns") << TableSql::CountColumnsQuery(OddDb, OddTable)
                                      << "SELECT COUNT(*) AS COLUMN_COUNT FROM KX_COLUMN "
                                         "WHERE DATABASE_NAME = 'O''HARA_Ü' AND TABLE_NAME = 'D''ARCY€'";
    // A count of 12 is expected as 012. The leading 0 does not change the number, and with an
    // empty count, as in the next row, it alone remains and keeps the statement valid.
    QTest::newRow("update a table")
        << TableSql::UpdateTable(OddTableValues())
        << "UPDATE KX_TABLE SET DISPLAY_NAME = 'd''arcy€', TABLE_TYPE = 'TABLE', FILE_NAME = 'CUSTOMER', "
           "FILE_SPECIFICATION = '/data/d''arcy.dat', NUMBER_COLUMNS = 012, "
           "CRITERIA = 'O''HARA_Ü_D''ARCY€.NAME = ''X''', REMARKS = 'it''s' "
           "WHERE DATABASE_NAME = 'O''HARA_Ü' AND TABLE_NAME = 'D''ARCY€'";
    // section() splits at comma and blank and counts from 0: DISPLAY_NAME with the start of the
    // statement is part 0, TABLE_TYPE 1, FILE_NAME 2, FILE_SPECIFICATION 3 and NUMBER_COLUMNS 4.
    // This holds while no value before it contains a comma followed by a blank.
    QTest::newRow("update with an empty count") << TableSql::UpdateTable(OddTableValues(QString())).section(", ", 4, 4)
                                                << "NUMBER_COLUMNS = 0";
    // A table has rows in three catalog tables, so the delete is a list of three statements, each
    // bound to both the database and the table name. The two blanks before the first AND belong to
    // the expected text.
    QTest::newRow("delete a table") << TableSql::DeleteTable(OddDb, OddTable).join(QLatin1Char(';'))
                                    << "DELETE FROM KX_TABLE WHERE DATABASE_NAME = 'O''HARA_Ü'  AND "
                                       "TABLE_NAME = 'D''ARCY€';"
                                       "DELETE FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA_Ü' AND "
                                       "TABLE_NAME = 'D''ARCY€';"
                                       "DELETE FROM KX_TBLPRV WHERE DATABASE_NAME = 'O''HARA_Ü' AND "
                                       "TABLE_NAME = 'D''ARCY€'";
    QTest::newRow("column list") << TableSql::ColumnListQuery(OddDb, OddTable)
                                 << "SELECT COLUMN_NAME FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA_Ü' "
                                    "AND TABLE_NAME = 'D''ARCY€'";
    // Database and table are joined with an underscore; the dot is kept for the column.
    QTest::newRow("qualified table name") << TableSql::QualifiedTableName("SHOP", "ORDERS") << "SHOP_ORDERS";
    QTest::newRow("column reference") << TableSql::ColumnReference("SHOP", "ORDERS", "AMOUNT")
                                      << "SHOP_ORDERS.AMOUNT";
}

void tst_DatabaseTableSql::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void tst_DatabaseTableSql::columnCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -1: refused
    QTest::newRow("empty counts as 0") << "" << 0;
    QTest::newRow("blank counts as 0") << "  " << 0;
    QTest::newRow("lowest") << "0" << 0;
    // 32767 is the largest signed 16-bit value, and 32768 is the first number above it to be
    // refused.
    QTest::newRow("highest") << "32767" << 32767;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("above") << "32768" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("fraction") << "12.5" << -1;
    QTest::newRow("trailing letters") << "12x" << -1;
    // A floating-point parser would read this as 1000, but an exponent is not accepted in a count.
    QTest::newRow("exponent") << "1e3" << -1;
    // QChar::isDigit() accepts these Arabic-Indic digits for 12, so a check built on it alone
    // would let them through.
    QTest::newRow("digits of another script") << "١٢" << -1;
    // Too long for a 64-bit integer, so it must be refused and not wrap round to a value in range.
    QTest::newRow("beyond 64 bits") << "99999999999999999999999" << -1;
}

void tst_DatabaseTableSql::columnCount()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    const std::optional<int> count = TableSql::ColumnCount(text);
    // A refused text yields an empty optional, which value_or turns into the -1 of the table.
    QCOMPARE(count.value_or(-1), expected);
}

void tst_DatabaseTableSql::aCountThatIsNoWholeNumberInRangeIsNeverWritten_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<long>("error");
    // The two errors tell two cases apart: text that is no number at all is a type mismatch, while
    // a number that is negative, too large or fractional is an overflow.
    QTest::newRow("statement behind the number") << "1; DELETE FROM KX_TABLE" << ProgramError::TypeMismatch;
    QTest::newRow("fraction") << "1.5" << ProgramError::Overflow;
    QTest::newRow("above the bounds") << "40000" << ProgramError::Overflow;
    QTest::newRow("below the bounds") << "-2" << ProgramError::Overflow;
}

void tst_DatabaseTableSql::aCountThatIsNoWholeNumberInRangeIsNeverWritten()
{
    QFETCH(QString, count);
    QFETCH(long, error);
    const TableSql::Values values = OddTableValues(count);
    // Update and insert both take the count, so both have to throw before they return a text. The
    // insert gets an empty field list and must refuse the count all the same.
    for (const auto &build : {std::function<QString()>([&] { return TableSql::UpdateTable(values); }),
                              std::function<QString()>([&] { return TableSql::InsertTable(values, {}); })}) {
        try {
            build();
            // Reached only if the builder returned without throwing.
            QFAIL("a statement was built");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.Number(), error);
        }
    }
}

// Takes one database through insert, update and delete with the built statements and checks the
// stored rows after each step. The steps depend on their order, as each works on the row the one
// before left behind.
void tst_DatabaseTableSql::databaseRoundTrip()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    Database &db = Connections().Item(dsn)->db();
    DirectCatalog direct(path);
    // Set up before the first statement runs, because its list of errors is expected to be still
    // empty at the end.
    ScriptedResponder responder;
    const auto fields = modDatabase::FetchFieldInfo(db, QStringLiteral("KX_DB"));
    // QVERIFY returns on failure, so *fields below is not reached without a value.
    QVERIFY(fields);

    // Asked before the insert, to show that the later hit comes from the new row and not from the
    // demo data.
    QVERIFY(!DatabaseSql::DatabaseNames().Holds(db, OddDb));
    db.Execute(DatabaseSql::InsertDatabase(OddDatabase(), *fields));
    // The leading blank lets the clause be appended straight to a table name. It also fits the
    // dependent tables counted after the delete, since they too have a DATABASE_NAME column.
    const QString where = QStringLiteral(" WHERE DATABASE_NAME = 'O''HARA_Ü'");
    // Rows() gives one string for each row, with the columns joined by a bar.
    QCOMPARE(direct.Rows("SELECT * FROM KX_DB" + where),
             QStringList{"O'HARA_Ü|/data/o'hara|DISAM|SET'UP|A=1;B='2'|Mrs O'Hara's books,\r\n  in Zürich|o'hara_ü"});
    QVERIFY(DatabaseSql::DatabaseNames().Holds(db, OddDb));
    // A name is taken in any letter case, as the tree tells names apart,
    // but not by the database being renamed to it.
    QVERIFY(DatabaseSql::DatabaseNames().Holds(db, OddDb.toLower()));
    // The third argument names the row to leave out: o'hara_ü matches O'HARA_Ü, and with that one
    // excluded the name is free.
    QVERIFY(!DatabaseSql::DatabaseNames().Holds(db, OddDb.toLower(), OddDb));

    // Clearing the remarks checks that an update can empty a column and not just replace its text:
    // the expected row has nothing between the two bars.
    DatabaseSql::Values changed = OddDatabase();
    changed.remarks.clear();
    changed.driverName = QStringLiteral("RMS");
    db.Execute(DatabaseSql::UpdateDatabase(changed));
    QCOMPARE(direct.Rows("SELECT * FROM KX_DB" + where),
             QStringList{"O'HARA_Ü|/data/o'hara|RMS|SET'UP|A=1;B='2'||o'hara_ü"});

    // The delete takes every dependent row of this database and no other's.
    direct.ExecScript("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, FILE_NAME) VALUES ('O''HARA_Ü', 'T', 'CUSTOMER');"
                      "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME) VALUES ('O''HARA_Ü', 'T', 'C');"
                      "INSERT INTO KX_DBPRV (DATABASE_NAME, USER_NAME) VALUES ('O''HARA_Ü', 'ADMIN');"
                      "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('O''HARA_Ü', 'T', 'ADMIN');");
    // Counted after the dependent rows go in and before the delete. UNION ALL keeps one row for
    // each table even when two counts are equal, where UNION would merge them. KX_FILE is counted
    // whole, because the delete must leave files alone, even CUSTOMER, which the deleted table T
    // refers to.
    const QStringList others = direct.Rows("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME <> 'O''HARA_Ü' UNION ALL "
                                           "SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME <> 'O''HARA_Ü' UNION ALL "
                                           "SELECT COUNT(*) FROM KX_FILE");
    // Each step is a statement of its own and goes to the driver in a separate call, in list
    // order.
    for (const DatabaseSql::Step &step : DatabaseSql::DeleteDatabase(OddDb))
        db.Execute(step.sql);
    for (const char *table : {"KX_DB", "KX_TABLE", "KX_COLUMN", "KX_DBPRV", "KX_TBLPRV"})
        QCOMPARE(direct.Value(QStringLiteral("SELECT COUNT(*) FROM ") + table + where), QStringLiteral("0"));
    QCOMPARE(direct.Rows("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME <> 'O''HARA_Ü' UNION ALL "
                         "SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME <> 'O''HARA_Ü' UNION ALL "
                         "SELECT COUNT(*) FROM KX_FILE"),
             others);
    QCOMPARE(responder.Errors().size(), 0);
}

void tst_DatabaseTableSql::tableRoundTrip()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    Database &db = Connections().Item(dsn)->db();
    DirectCatalog direct(path);
    ScriptedResponder responder;
    const auto fields = modDatabase::FetchFieldInfo(db, QStringLiteral("KX_TABLE"));
    QVERIFY(fields);

    // The empty count must arrive as 0; the row below shows it between the file specification and
    // the criteria.
    db.Execute(TableSql::InsertTable(OddTableValues(QString()), *fields));
    const QString where = QStringLiteral(" WHERE DATABASE_NAME = 'O''HARA_Ü' AND TABLE_NAME = 'D''ARCY€'");
    QCOMPARE(direct.Rows("SELECT * FROM KX_TABLE" + where),
             QStringList{"O'HARA_Ü|D'ARCY€|TABLE|CUSTOMER|/data/d'arcy.dat|0|O'HARA_Ü_D'ARCY€.NAME = 'X'|it's|d'arcy€"});
    QVERIFY(TableSql::TableNames(OddDb).Holds(db, OddTable));
    QVERIFY(TableSql::TableNames(OddDb).Holds(db, OddTable.toLower()));
    // Table names are checked within one database. This has to come before the script below, which
    // adds the same table name under SALES.
    QVERIFY(!TableSql::TableNames(QStringLiteral("SALES")).Holds(db, OddTable));

    // The highest accepted count has to pass the check and also come back from the column
    // undamaged.
    TableSql::Values changed = OddTableValues(QStringLiteral("32767"));
    changed.tableType = QStringLiteral("VIEW");
    db.Execute(TableSql::UpdateTable(changed));
    // The || operator joins the two columns, so one value covers both: 32767 and VIEW give
    // 32767VIEW.
    QCOMPARE(direct.Value("SELECT NUMBER_COLUMNS || TABLE_TYPE FROM KX_TABLE" + where), QStringLiteral("32767VIEW"));

    // The same table name in another database keeps its rows.
    direct.ExecScript("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('SALES', 'D''ARCY€');"
                      "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME) VALUES "
                      "('O''HARA_Ü', 'D''ARCY€', 'A'), ('O''HARA_Ü', 'D''ARCY€', 'B'), ('SALES', 'D''ARCY€', 'A');"
                      "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES "
                      "('O''HARA_Ü', 'D''ARCY€', 'ADMIN'), ('SALES', 'D''ARCY€', 'ADMIN');");
    // The script gave this table two columns here and one under SALES, so a count that ignored the
    // database would be 3.
    QCOMPARE(TableSql::CountColumns(db, OddDb, OddTable), QStringLiteral("2"));
    // A table without columns gives the text 0, not an empty string.
    QCOMPARE(TableSql::CountColumns(db, OddDb, QStringLiteral("NONE")), QStringLiteral("0"));
    for (const QString &sql : TableSql::DeleteTable(OddDb, OddTable))
        db.Execute(sql);
    // SALES got one row in each of these tables from the script, so a delete that matched on the
    // table name alone would leave 0 there instead of 1.
    for (const char *table : {"KX_TABLE", "KX_COLUMN", "KX_TBLPRV"}) {
        QCOMPARE(direct.Value(QStringLiteral("SELECT COUNT(*) FROM ") + table + where), QStringLiteral("0"));
        QCOMPARE(direct.Value(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                              " WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'D''ARCY€'"),
                 QStringLiteral("1"));
    }
    QCOMPARE(responder.Errors().size(), 0);
}

// Runs the list queries on the demo catalog and checks their properties and sizes, so the test
// does not have to spell out the rows of the demo data.
void tst_DatabaseTableSql::lists()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    Database &db = Connections().Item(dsn)->db();
    DirectCatalog direct(path);
    // Fields(0) is enough because each list query selects a single column. EOF_() is tested before
    // the first read, so an empty result gives an empty list.
    const auto firstColumn = [&](const QString &sql) {
        QStringList names;
        for (Recordset rs = db.OpenRecordset(sql); !rs.EOF_(); rs.MoveNext())
            names << rs.Fields(0).Text();
        return names;
    };
    const QStringList drivers = firstColumn(DatabaseSql::DriverListQuery());
    QVERIFY(!drivers.isEmpty());
    QVERIFY(!drivers.contains(QStringLiteral("SYSTEM")));
    // A null QString equals an empty one, so this catches an empty driver name in either form.
    QVERIFY(!drivers.contains(QString()));
    QStringList sorted = drivers;
    // QString's operator< goes by UTF-16 code unit, so this matches the ORDER BY only while the
    // database sorts the demo names the same way.
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(drivers, sorted);

    const QStringList all = firstColumn(TableSql::FileListQuery(true));
    const QStringList ordinary = firstColumn(TableSql::FileListQuery(false));
    QVERIFY(all.contains(QStringLiteral("FILE")));
    QVERIFY(!ordinary.contains(QStringLiteral("FILE")));
    QVERIFY(ordinary.contains(QStringLiteral("CUSTOMER")));
    // The lists may differ only by those of the catalog's own files that are really present, so
    // the difference is counted and not fixed at 13, the number of excluded names. A name added to
    // the exclusion must be added here and in texts_data().
    QCOMPARE(all.size() - ordinary.size(),
             direct.Value("SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME IN ('CNTRL','COLUMN','DB','DBPRV','DRIVER',"
                          "'FIELD','FILE','KEY','LOCDT','SQLDT','TABLE','TBLPRV','USER')")
                 .toInt());

    // Both names carry quotes, the table name two of them. Only the number of columns is compared,
    // and the query promises no order.
    QCOMPARE(firstColumn(TableSql::ColumnListQuery(QStringLiteral("O'HARA"), QStringLiteral("O'BRIEN'S LOG"))).size(),
             direct.Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA' AND "
                          "TABLE_NAME = 'O''BRIEN''S LOG'")
                 .toInt());
}

void tst_DatabaseTableSql::sampleQueries_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    using TableSql::SampleLiteral;
    QTest::newRow("columns of the sample") << TableSql::SampleColumnsQuery(OddDb, OddTable)
                                           << "SELECT COLUMN_NAME, SQL_TYPE_NAME FROM KX_COLUMN WHERE DATABASE_NAME = "
                                              "'O''HARA_Ü' AND TABLE_NAME = 'D''ARCY€' ORDER BY COLUMN_NAME";
    // With no default database the name carries its prefix; when the default is the table's own
    // database, the table name alone is enough.
    QTest::newRow("qualified without a default database")
        << TableSql::SampleTableReference("", "SHOP", "ORDERS") << "SHOP_ORDERS";
    QTest::newRow("table alone with a default database")
        << TableSql::SampleTableReference("SHOP", "SHOP", "ORDERS") << "ORDERS";
    // The type name decides the form of the literal, whatever its letter case: CHAR and VARCHAR
    // get quotes with inner ones doubled, DATE and TIMESTAMP get # marks, and INTEGER or a missing
    // type leaves the text as typed.
    QTest::newRow("char quoted") << SampleLiteral("CHAR", "O'Neil") << "'O''Neil'";
    QTest::newRow("varchar in lower case quoted") << SampleLiteral("varchar", "x") << "'x'";
    QTest::newRow("date marked") << SampleLiteral("DATE", "2001-01-31") << "#2001-01-31#";
    QTest::newRow("timestamp marked") << SampleLiteral("TimeStamp", "2001-01-31 10:00") << "#2001-01-31 10:00#";
    QTest::newRow("integer as typed") << SampleLiteral("INTEGER", "5") << "5";
    QTest::newRow("no type as typed") << SampleLiteral("", "5") << "5";
    // An empty column list becomes *. The literal arrives finished from SampleLiteral(), so
    // SampleQuery must not quote it again.
    QTest::newRow("every column")
        << TableSql::SampleQuery({}, "SHOP_ORDERS", {{"WHERE", "NAME", "=", SampleLiteral("CHAR", "O'Neil")}})
        << "SELECT * FROM [SHOP_ORDERS] WHERE [NAME] = 'O''Neil' ";
    // A condition is written as connector, bracketed column, operator and literal, with a blank
    // after each. With column and literal empty, the first one becomes WHERE [] LIKE and two
    // blanks, one after the operator and one after the missing literal, so a half-filled condition
    // still shows in the text.
    QTest::newRow("some columns, conditions")
        << TableSql::SampleQuery({"NAME", "ZIP"}, "ORDERS",
                                 {{"WHERE", "", "LIKE", ""}, {"OR", "D", ">=", SampleLiteral("DATE", "2001-01-31")}})
        << "SELECT [NAME], [ZIP] FROM [ORDERS] WHERE [] LIKE  OR [D] >= #2001-01-31# ";
}

void tst_DatabaseTableSql::sampleQueries()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void tst_DatabaseTableSql::datesForTheDataSource_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");
    // The text between the marks picks the ODBC escape: a date gives {d}, a time {t} and both
    // together {ts}.
    QTest::newRow("date") << "SELECT * FROM [T] WHERE [D] >= #2001-01-31# "
                          << "SELECT * FROM [T] WHERE [D] >= {d '2001-01-31'} ";
    QTest::newRow("time") << "WHERE [T] = #10:30:00#" << "WHERE [T] = {t '10:30:00'}";
    QTest::newRow("date and time") << "WHERE [T] < #2001-01-31 10:30#" << "WHERE [T] < {ts '2001-01-31 10:30'}";
    // Marks within quotes are data. The doubled quotes around b do not end the literal, and the #
    // before its closing quote must not pair with the one that opens the date after it. The date
    // is copied as written: 2001-1-2 is not padded.
    QTest::newRow("inside a string literal") << "WHERE [N] = 'a #2001-01-31# ''b'' #' AND [D] = #2001-1-2#"
                                             << "WHERE [N] = 'a #2001-01-31# ''b'' #' AND [D] = {d '2001-1-2'}";
    // Text that does not read as a date or time stays unchanged, marks included. Put into an
    // escape, its quote would close the literal early and the rest would be read as SQL.
    QTest::newRow("no date between the marks") << "WHERE [N] = #x'); DROP TABLE KX_DB; --#"
                                               << "WHERE [N] = #x'); DROP TABLE KX_DB; --#";
    QTest::newRow("a lone mark") << "WHERE [N] = 5 # 2" << "WHERE [N] = 5 # 2";
    QTest::newRow("empty marks") << "WHERE [D] = ##" << "WHERE [D] = ##";
}

void tst_DatabaseTableSql::datesForTheDataSource()
{
    QFETCH(QString, query);
    QFETCH(QString, expected);
    QCOMPARE(TableSql::ForDataSource(query), expected);
}

// The query as the pane shows it, translated, runs on the data source.
void tst_DatabaseTableSql::sampleQueryRunsThroughTheDriver()
{
    QString path;
    const QString dsn = NewDataSource(&path);
    DirectCatalog direct(path);
    // The first two rows fail one condition each: order 1 is a day too early, and order 2 lies on
    // the date bound but has another name. Only order 3 meets both, so losing either condition
    // would add a number to the result.
    direct.ExecScript("CREATE TABLE SHOP_ORDERS (ORDER_NO INTEGER, NAME VARCHAR(20), ORDER_DATE DATE);"
                      "INSERT INTO SHOP_ORDERS VALUES (1, 'O''Neil', '2001-01-30'), (2, 'Ann', '2001-01-31'),"
                      " (3, 'O''Neil', '2001-02-01');");
    Database &db = Connections().Item(dsn)->db();
    // The empty default database makes the query use SHOP_ORDERS, the name under which the table
    // was created above.
    const QString shown = TableSql::SampleQuery(
        {"ORDER_NO"}, TableSql::SampleTableReference("", "SHOP", "ORDERS"),
        {{"WHERE", "ORDER_DATE", ">=", TableSql::SampleLiteral("DATE", "2001-01-31")},
         {"AND", "NAME", "=", TableSql::SampleLiteral("VARCHAR", "O'Neil")}});
    QStringList numbers;
    for (Recordset rs = db.OpenRecordset(TableSql::ForDataSource(shown)); !rs.EOF_(); rs.MoveNext())
        numbers << rs.Fields(0).Text();
    QCOMPARE(numbers, QStringList{"3"});
}

void tst_DatabaseTableSql::defaultDatabaseFromTheDataSourceEntry()
{
    QString path;
    const QString plain = NewDataSource(&path);
    // Without a DefaultDatabase line in its section, a data source gives an empty string.
    QCOMPARE(TableSql::DefaultDatabase(plain), QString());
    // The entry written last is the section a line appended to the file
    // belongs to.
    const QString named = NewDataSource(&path);
    // ODBCINI is the environment variable that tells unixODBC where the user's data source file
    // is. No further data source may be made before the write below, or the line would land in
    // another section.
    QFile ini(qEnvironmentVariable("ODBCINI"));
    QVERIFY(ini.open(QIODevice::Append));
    ini.write("DefaultDatabase = SHOP\n");
    // Closing flushes the line to the file, so that the lookup after it can read it.
    ini.close();
    QCOMPARE(TableSql::DefaultDatabase(named), QStringLiteral("SHOP"));
    // Asked again after the change, to show that SHOP counts for its own section alone.
    QCOMPARE(TableSql::DefaultDatabase(plain), QString());
}

KX_CORE_TEST_MAIN(tst_DatabaseTableSql)
#include "tst_DatabaseTableSql.moc"
