/*
 * Checks that the SQL texts built by CatalogQueries return the right names in the right order. One
 * setup fills a catalog file directly and then opens the same file through the driver. Each data
 * row pairs a function that builds a query with the names it should give, and a single test body
 * runs the query through the driver and compares. The rows only read, so they can share the
 * connection and the catalog, and their order does not matter.
 */
#include "CoreTestMain.h"
#include "DirectCatalog.h"

#include "core/CatalogQueries.h"
#include "core/ODBCWorkspace.h"
#include "core/dao/Database.h"
#include "core/dao/Recordset.h"

#include <functional>

// The listings of the tree's folders, run through the driver over a fixture
// catalog whose names carry apostrophes, and compared with what the catalog
// file holds.
class tst_CatalogQueries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listings_data();
    void listings();

private:
    std::unique_ptr<Database> db_;
    std::unique_ptr<DirectCatalog> direct_;
};

using Listing = std::function<QString()>;
// Lets a function object travel as a test data column, which addColumn and QFETCH need for a type
// of the test's own.
Q_DECLARE_METATYPE(Listing)

void tst_CatalogQueries::initTestCase()
{
    const QString path = TestFixture::AddDataSource(QStringLiteral("QUERIES"));
    direct_ = std::make_unique<DirectCatalog>(path);
    // A doubled apostrophe in SQL stands for one, so 'O''FILE' is stored as O'FILE. Insertion
    // order and sort order are set against each other: field Z has offset 0 and A has offset 4,
    // and column SECOND goes in before FIRST, so a listing that lost its ORDER BY can be noticed.
    direct_->ExecScript(QStringLiteral(
        "INSERT INTO KX_FILE (FILE_NAME) VALUES ('O''FILE');"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET) VALUES ('O''FILE', 1, 'Z', 0);"
        "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET) VALUES ('O''FILE', 2, 'A', 4);"
        "INSERT INTO KX_DB (DATABASE_NAME) VALUES ('O''DB');"
        "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('O''DB', 'T''1');"
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, COLUMN_TYPE)"
        " VALUES ('O''DB', 'T''1', 'SECOND', 2, 0), ('O''DB', 'T''1', 'FIRST', 1, 0), ('O''DB', 'T''1', 'ROWID', 3, 6);"
        "INSERT INTO KX_DBPRV (DATABASE_NAME, USER_NAME) VALUES ('O''DB', 'ADMIN');"
        "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('O''DB', 'T''1', 'ADMIN');"));
    db_ = ODBCWorkspace().OpenDatabase(QStringLiteral("ODBC;DSN=QUERIES"));
}

void tst_CatalogQueries::listings_data()
{
    QTest::addColumn<Listing>("listing");
    QTest::addColumn<QString>("expected");
    const QString files = "SELECT FILE_NAME FROM KX_FILE ORDER BY FILE_NAME";
    QTest::newRow("files, system ones too") << Listing([] { return CatalogQueries::Files(true); }) << files;
    QTest::newRow("files") << Listing([] { return CatalogQueries::Files(false); })
                           << "SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME NOT IN ('CNTRL','COLUMN','DB','DBPRV','DRIVER',"
                              "'FIELD','FILE','LOCDT','SQLDT','TABLE','TBLPRV','USER') ORDER BY FILE_NAME";
    // By name A precedes Z; by offset Z (0) precedes A (4), so the flag must change the result.
    QTest::newRow("fields by name") << Listing([] { return CatalogQueries::Fields("O'FILE", false); }) << "A|Z";
    QTest::newRow("fields by offset") << Listing([] { return CatalogQueries::Fields("O'FILE", true); }) << "Z|A";
    QTest::newRow("databases, system one too") << Listing([] { return CatalogQueries::Databases(true); })
                                               << "SELECT DATABASE_NAME FROM KX_DB ORDER BY DATABASE_NAME";
    QTest::newRow("databases") << Listing([] { return CatalogQueries::Databases(false); })
                               << "SELECT DATABASE_NAME FROM KX_DB WHERE DATABASE_NAME <> 'KX' ORDER BY DATABASE_NAME";
    QTest::newRow("tables") << Listing([] { return CatalogQueries::Tables("O'DB"); }) << "T'1";
    // ROWID, stored with number 3 and type 6, must be absent, and FIRST comes before SECOND by
    // column number.
    QTest::newRow("ordinary columns by number") << Listing([] { return CatalogQueries::Columns("O'DB", "T'1"); })
                                                << "FIRST|SECOND";
    QTest::newRow("users") << Listing([] { return CatalogQueries::Users(); })
                           << "SELECT USER_NAME FROM KX_USER ORDER BY USER_NAME";
    QTest::newRow("database privileges") << Listing([] { return CatalogQueries::DatabasePrivileges("O'DB"); })
                                         << "ADMIN";
    QTest::newRow("table privileges") << Listing([] { return CatalogQueries::TablePrivileges("O'DB", "T'1"); })
                                      << "ADMIN";
}

// expected is either the names joined by "|" or a query of the catalog file
// that gives the same names.
void tst_CatalogQueries::listings()
{
    QFETCH(Listing, listing);
    QFETCH(QString, expected);
    QStringList names;
    // The query text is built only here, when the stored function is called. Only the first column
    // of each row is compared.
    for (Recordset rows = db_->OpenRecordset(listing()); !rows.EOF_(); rows.MoveNext())
        names << rows.Fields(0).Text();
    // An expectation of no names has to be written as a query, since splitting an empty string
    // gives a list with one empty name.
    const QStringList wanted =
        expected.startsWith("SELECT") ? direct_->Rows(expected) : expected.split(QLatin1Char('|'));
    QCOMPARE(names, wanted);
}

KX_CORE_TEST_MAIN(tst_CatalogQueries)
#include "tst_CatalogQueries.moc"
