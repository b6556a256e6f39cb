/*
 * Checks the SQL that lists and renumbers the ordinary columns of a table, first as text and then
 * against fixture catalogs. NewCatalog() makes a catalog and leaves its data source name in dsn_,
 * through which Connections() reaches the database, while a DirectCatalog on the same file
 * prepares rows and reads the outcome. The tests that touch a database therefore call NewCatalog()
 * first. The Transactions setting outlives the test that saves it, so cleanup() puts it back to 1.
 */
#include "CoreTestMain.h"
#include "DirectCatalog.h"
#include "ScriptedResponder.h"

#include "core/Connections.h"
#include "core/Settings.h"
#include "core/catalog/ColumnReorderSql.h"
#include "core/dao/Database.h"
#include "core/dao/Recordset.h"

// The statements of the column reorder dialog over real fixture catalogs:
// the orders it lists ordinary columns in, the renumbering as one change,
// and the special columns left alone.
class tst_ColumnReorderSql : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void texts_data();
    void texts();
    void listsOrdinaryColumnsOnly_data();
    void listsOrdinaryColumnsOnly();
    void renumberInListOrder();
    void failureHalfWayLeavesNoNegativeNumber_data();
    void failureHalfWayLeavesNoNegativeNumber();

private:
    QString NewCatalog();
    QStringList List(ColumnReorderSql::ListOrder order, const QString &database, const QString &table);

    // Qt Test runs the slots and their data rows on one object, so the count keeps rising and no
    // two catalogs share a name.
    int made_ = 0;
    QString dsn_;
};

namespace {

// Sorting by type puts the special column last. The name settles the order of two columns with the
// same number, which is how the failure test without transactions ends.
const QString Numbers = QStringLiteral("SELECT COLUMN_NAME, COLUMN_NUMBER, COLUMN_TYPE FROM KX_COLUMN "
                                       "WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CUSTOMERS' "
                                       "ORDER BY COLUMN_TYPE, COLUMN_NUMBER, COLUMN_NAME");

}

// Qt Test calls this after each data row, passed or failed, so a row that switched transactions
// off can't affect the next one.
void tst_ColumnReorderSql::cleanup()
{
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), 1);
    Connections().Clear();
}

// Returns the path of the catalog file for a DirectCatalog; the name that Connections() needs is
// kept in dsn_.
QString tst_ColumnReorderSql::NewCatalog()
{
    dsn_ = QStringLiteral("REORDERSQL%1").arg(++made_);
    return TestFixture::AddDataSource(dsn_);
}

QStringList tst_ColumnReorderSql::List(ColumnReorderSql::ListOrder order, const QString &database,
                                       const QString &table)
{
    QStringList names;
    Database &db = Connections().Item(dsn_)->db();
    for (Recordset rs = db.OpenRecordset(ColumnReorderSql::ColumnNamesQuery(database, table, order)); !rs.EOF_();
         rs.MoveNext())
        names << rs.Fields(0).Text();
    return names;
}

void tst_ColumnReorderSql::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    using ColumnReorderSql::ListOrder;
    // Each apostrophe has to be doubled inside an SQL literal: O'BRIEN'S LOG comes out as
    // 'O''BRIEN''S LOG'.
    const QString db = QStringLiteral("O'HARA");
    const QString table = QStringLiteral("O'BRIEN'S LOG");
    const QString where = QStringLiteral("WHERE DATABASE_NAME = 'O''HARA' AND TABLE_NAME = 'O''BRIEN''S LOG' ");
    // The offset is found through the file: the column's table gives FILE_NAME, and FILE_NAME with
    // FIELD_NAME gives the KX_FIELD row. Being an inner join, it drops a column whose field isn't
    // in that file.
    const QString offset = QStringLiteral(
        "SELECT KX_COLUMN.COLUMN_NAME FROM KX_COLUMN, KX_FIELD, KX_TABLE WHERE KX_COLUMN.DATABASE_NAME = "
        "KX_TABLE.DATABASE_NAME AND KX_COLUMN.TABLE_NAME = KX_TABLE.TABLE_NAME AND KX_FIELD.FIELD_NAME = "
        "KX_COLUMN.FIELD_NAME AND KX_FIELD.FILE_NAME = KX_TABLE.FILE_NAME AND KX_COLUMN.COLUMN_TYPE = 0 AND "
        "KX_TABLE.DATABASE_NAME='O''HARA' AND KX_TABLE.TABLE_NAME='O''BRIEN''S LOG' ");
    QTest::newRow("by number, highest first")
        << ColumnReorderSql::ColumnNamesQuery(db, table, ListOrder::NumberDescending)
        << "SELECT COLUMN_NAME FROM KX_COLUMN " + where + "AND COLUMN_TYPE = 0 ORDER BY COLUMN_NUMBER DESC";
    QTest::newRow("by name") << ColumnReorderSql::ColumnNamesQuery(db, table, ListOrder::Name)
                             << "SELECT COLUMN_NAME FROM KX_COLUMN " + where +
                                    "AND COLUMN_TYPE = 0 ORDER BY COLUMN_NAME ASC";
    QTest::newRow("by offset") << ColumnReorderSql::ColumnNamesQuery(db, table, ListOrder::Offset)
                               << offset + "ORDER BY KX_FIELD.OFFSET, KX_COLUMN.COLUMN_NAME";
    QTest::newRow("by offset, highest first")
        << ColumnReorderSql::ColumnNamesQuery(db, table, ListOrder::OffsetDescending)
        << offset + "ORDER BY KX_FIELD.OFFSET DESC, KX_COLUMN.COLUMN_NAME";
    QTest::newRow("renumber") << ColumnReorderSql::RenumberColumn(db, table, "D'ARCY", 12)
                              << "UPDATE KX_COLUMN SET COLUMN_NUMBER = 12 " + where +
                                     "AND COLUMN_NAME = 'D''ARCY' AND COLUMN_TYPE = 0";
}

void tst_ColumnReorderSql::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void tst_ColumnReorderSql::listsOrdinaryColumnsOnly_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("names");
    using ColumnReorderSql::ListOrder;
    // The numbers run from CUST_NO 1 to CREDIT 5, so the highest first puts CREDIT in front. NOTE
    // is missing from all four lists; the test adds it where it belongs.
    QTest::newRow("by number") << int(ListOrder::NumberDescending)
                               << QStringList({"CREDIT", "OPENED", "CITY", "CUST_NAME", "CUST_NO"});
    QTest::newRow("by name") << int(ListOrder::Name)
                             << QStringList({"CITY", "CREDIT", "CUST_NAME", "CUST_NO", "OPENED"});
    // CITY's field moved to the front; NOTE maps no field of the file.
    QTest::newRow("by offset") << int(ListOrder::Offset)
                               << QStringList({"CITY", "CUST_NO", "CUST_NAME", "OPENED", "CREDIT"});
    QTest::newRow("by offset, highest first") << int(ListOrder::OffsetDescending)
                                              << QStringList({"CREDIT", "OPENED", "CUST_NAME", "CUST_NO", "CITY"});
}

void tst_ColumnReorderSql::listsOrdinaryColumnsOnly()
{
    QFETCH(int, order);
    QFETCH(QStringList, names);
    DirectCatalog catalog(NewCatalog());
    // The special column maps a field of the file by chance; an ordinary
    // column of another table maps one too.
    catalog.ExecScript("UPDATE KX_COLUMN SET FIELD_NAME = 'CREDIT' WHERE COLUMN_NAME = 'ROWID';"
                       "UPDATE KX_FIELD SET OFFSET = -1 WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'CITY';"
                       "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, FIELD_NAME, COLUMN_NUMBER, "
                       "COLUMN_TYPE) VALUES ('SALES', 'CUSTOMERS', 'NOTE', 'NOWHERE', 9, 0);");
    // NOTE has number 9, above CREDIT's 5, and so leads the list by number at index 0. By name it
    // falls between CUST_NO and OPENED, index 4. By offset it is left out, since its field NOWHERE
    // has no KX_FIELD row to join.
    QStringList expected = names;
    if (order != int(ColumnReorderSql::ListOrder::Offset) && order != int(ColumnReorderSql::ListOrder::OffsetDescending))
        expected.insert(order == int(ColumnReorderSql::ListOrder::Name) ? 4 : 0, QStringLiteral("NOTE"));
    QCOMPARE(List(ColumnReorderSql::ListOrder(order), "SALES", "CUSTOMERS"), expected);
}

void tst_ColumnReorderSql::renumberInListOrder()
{
    DirectCatalog catalog(NewCatalog());
    const QStringList before = catalog.Rows("SELECT * FROM KX_COLUMN WHERE TABLE_NAME <> 'CUSTOMERS' ORDER BY 1, 2, 4");
    QStringList told;
    ScriptedResponder responder;
    // The place in this list becomes the number: OPENED goes from 4 to 1, and CUST_NAME from 2 to
    // 5.
    const QStringList order{"OPENED", "CUST_NO", "CITY", "CREDIT", "CUST_NAME"};
    QVERIFY(ColumnReorderSql::Renumber(Connections().Item(dsn_)->db(), "frmColumnReorder.cmdOK_Click", "SALES",
                                       "CUSTOMERS", order, [&](const QString &column) { told << column; }));
    // The callback gets each column name in list order. It is optional, as the second call below
    // leaves it out.
    QCOMPARE(told, order);
    QCOMPARE(responder.Errors().size(), 0);
    QCOMPARE(catalog.Rows(Numbers), QStringList({"OPENED|1|0", "CUST_NO|2|0", "CITY|3|0", "CREDIT|4|0",
                                                 "CUST_NAME|5|0", "ROWID|1|6"}));
    QCOMPARE(catalog.Rows("SELECT * FROM KX_COLUMN WHERE TABLE_NAME <> 'CUSTOMERS' ORDER BY 1, 2, 4"), before);
    // A special column of the same name as a listed one is not touched.
    QVERIFY(ColumnReorderSql::Renumber(Connections().Item(dsn_)->db(), "frmColumnReorder.cmdOK_Click", "SALES",
                                       "CUSTOMERS", {"ROWID", "OPENED"}));
    QCOMPARE(catalog.Value("SELECT COLUMN_NUMBER || '|' || COLUMN_TYPE FROM KX_COLUMN WHERE COLUMN_NAME = 'ROWID'"),
             QStringLiteral("1|6"));
}

void tst_ColumnReorderSql::failureHalfWayLeavesNoNegativeNumber_data()
{
    QTest::addColumn<bool>("transactions");
    QTest::newRow("with a transaction") << true;
    QTest::newRow("transactions switched off") << false;
}

void tst_ColumnReorderSql::failureHalfWayLeavesNoNegativeNumber()
{
    QFETCH(bool, transactions);
    Settings::Save(QStringLiteral("CatalogChange"), QStringLiteral("Transactions"), transactions ? 1 : 0);
    DirectCatalog catalog(NewCatalog());
    // The trigger refuses an update of CITY, the third of the five names, so the renumbering
    // breaks off with two columns already done.
    catalog.Exec("CREATE TRIGGER BLOCK BEFORE UPDATE ON KX_COLUMN WHEN NEW.COLUMN_NAME = 'CITY' "
                 "BEGIN SELECT RAISE(ABORT, 'blocked here'); END;");
    const QStringList before = catalog.Dump();
    ScriptedResponder responder;
    // One answer is enough: after the ignored error Renumber() returns false and doesn't go on to
    // CREDIT.
    responder.Answer(ErrorResponder::Ignore);
    QVERIFY(!ColumnReorderSql::Renumber(Connections().Item(dsn_)->db(), "frmColumnReorder.cmdOK_Click", "SALES",
                                        "CUSTOMERS", {"OPENED", "CUST_NO", "CITY", "CREDIT", "CUST_NAME"}));
    QCOMPARE(responder.Errors().size(), 1);
    QCOMPARE(responder.Errors().first().routine, QStringLiteral("frmColumnReorder.cmdOK_Click"));
    QCOMPARE(responder.Errors().first().additional,
             QStringLiteral("UPDATE KX_COLUMN SET COLUMN_NUMBER = 3 WHERE DATABASE_NAME = 'SALES' "
                            "AND TABLE_NAME = 'CUSTOMERS' AND COLUMN_NAME = 'CITY' AND COLUMN_TYPE = 0"));
    QCOMPARE(catalog.Value("SELECT COUNT(*) FROM KX_COLUMN WHERE COLUMN_NUMBER < 1"), QStringLiteral("0"));
    // With a transaction the two finished updates are rolled back as well. Without one they stay:
    // OPENED has 1 and CUST_NO has 2 beside CUST_NAME's old 2, while CITY and CREDIT keep 3 and 5.
    // Doubled numbers are accepted then, but numbers below 1 in neither case.
    if (transactions)
        QCOMPARE(catalog.Dump(), before);
    else
        QCOMPARE(catalog.Rows(Numbers), QStringList({"OPENED|1|0", "CUST_NAME|2|0", "CUST_NO|2|0", "CITY|3|0",
                                                     "CREDIT|5|0", "ROWID|1|6"}));
}

KX_CORE_TEST_MAIN(tst_ColumnReorderSql)
#include "tst_ColumnReorderSql.moc"
