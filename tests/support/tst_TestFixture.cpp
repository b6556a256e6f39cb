/*
 * Opens a fixture data source through the program's own database layer, once for each ODBC driver,
 * and asks SQLite which disk synchronisation that connection uses.
 */
#include "CoreTestMain.h"

#include "core/dao/Database.h"
#include "core/dao/Recordset.h"
#include "core/dao/Workspace.h"

class tst_TestFixture : public QObject {
    Q_OBJECT

private slots:
    void dataSourcesDoNotWaitForTheDisk_data();
    void dataSourcesDoNotWaitForTheDisk();
};

void tst_TestFixture::dataSourcesDoNotWaitForTheDisk_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("driver");
    QTest::newRow("stand-in driver") << "STANDIN" << "Tolvaris ODBC";
    QTest::newRow("SQLite driver itself") << "SQLITE" << "SQLite3";
}

// Thousands of statements run on the fixture's catalogs; with the driver's
// default each one would wait for the disk.
void tst_TestFixture::dataSourcesDoNotWaitForTheDisk()
{
    QFETCH(QString, name);
    QFETCH(QString, driver);
    TestFixture::AddDataSource(name, TestFixture::Catalog::Empty, driver);
    Workspace workspace(QStringLiteral("Tolvaris Administrator"));
    const std::unique_ptr<Database> db = workspace.OpenDatabase(QStringLiteral("ODBC;DSN=") + name);
    // SQLite keeps this setting per connection, not in the catalog file, so it has to be read over
    // the connection the driver opened.
    Recordset rs = db->OpenRecordset(QStringLiteral("PRAGMA synchronous"));
    QVERIFY(!rs.EOF_());
    // 0 is OFF: SQLite hands its writes to the operating system and goes on without syncing.
    QCOMPARE(rs.Fields(QStringLiteral("synchronous")).Text(), QStringLiteral("0"));
}

KX_CORE_TEST_MAIN(tst_TestFixture)

#include "tst_TestFixture.moc"
