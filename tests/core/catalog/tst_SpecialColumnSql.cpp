/*
 * Checks the special column statements in three steps: which types Offered allows for a driver and
 * file organisation, the exact text of each statement, and the rows those statements leave in a
 * SQLite catalog. The first two compare plain values from their data functions and need no
 * connection. The last inserts, updates and deletes through the program's Database and looks at
 * the result through a DirectCatalog on the same file. A special column is a KX_COLUMN row with
 * column number 1 and a type from 1 to 8, and the tests hold the statements to both conditions.
 */
#include "CoreTestMain.h"
#include "DirectCatalog.h"

#include "core/Connections.h"
#include "core/catalog/SpecialColumnSql.h"

// The statements of the special columns pane: which kinds a driver and a
// file organisation offer, the texts, and the rows they write in a real
// catalog through the stand-in driver.
class tst_SpecialColumnSql : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void offer_data();
    void offer();
    void texts_data();
    void texts();
    void typesWithoutABoxGiveNoStatement_data();
    void typesWithoutABoxGiveNoStatement();
    void rowsWrittenAndRemoved();
};

namespace {

// Asks for the types 0 to 9, one beyond each end of the valid range, so a type wrongly offered at
// the border appears in the list. The result is in ascending order, as the expected lists have to
// be.
QList<int> OfferedTypes(const QString &driver, const QString &organisation)
{
    QList<int> types;
    for (int type = 0; type <= 9; ++type)
        if (SpecialColumnSql::Offered(type, driver, organisation))
            types << type;
    return types;
}

}

void tst_SpecialColumnSql::cleanup() { Connections().Clear(); }

void tst_SpecialColumnSql::offer_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("organisation");
    QTest::addColumn<QList<int>>("offered");
    // Types 2 to 5 are offered whatever the driver, even when there is none.
    const QList<int> always{2, 3, 4, 5};
    // VAX-RMS adds type 8 for any organisation. Beyond that, INDEXED and SEQUENTIAL bring type 1,
    // and whatever else is given brings type 7 in its place.
    QTest::newRow("VAX-RMS indexed") << "VAX-RMS" << "INDEXED" << QList<int>{1, 2, 3, 4, 5, 8};
    QTest::newRow("VAX-RMS sequential") << "VAX-RMS" << "SEQUENTIAL" << QList<int>{1, 2, 3, 4, 5, 8};
    QTest::newRow("VAX-RMS relative") << "VAX-RMS" << "RELATIVE" << QList<int>{2, 3, 4, 5, 7, 8};
    QTest::newRow("VAX-RMS without a file row") << "VAX-RMS" << "" << QList<int>{2, 3, 4, 5, 7, 8};
    // The organisation is compared with its case, so "indexed" does not count as INDEXED and gets
    // type 7 instead of 1.
    QTest::newRow("VAX-RMS lower-case organisation") << "VAX-RMS" << "indexed" << QList<int>{2, 3, 4, 5, 7, 8};
    // DISAM adds type 6 and nothing else.
    QTest::newRow("DISAM") << "DISAM" << "INDEXED" << QList<int>{2, 3, 4, 5, 6};
    // Driver names have to match exactly: other capitals or a trailing blank leave just the four
    // common types.
    QTest::newRow("driver in lower case") << "vax-rms" << "INDEXED" << always;
    QTest::newRow("driver with a trailing blank") << "DISAM " << "" << always;
    QTest::newRow("no driver") << "" << "" << always;
}

void tst_SpecialColumnSql::offer()
{
    QFETCH(QString, driver);
    QFETCH(QString, organisation);
    QFETCH(QList<int>, offered);
    QCOMPARE(OfferedTypes(driver, organisation), offered);
}

// The statements are already built here, while the rows are being added, and texts() merely
// compares the two strings. Both names contain apostrophes, so each expected text also shows the
// escaping.
void tst_SpecialColumnSql::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    const QString db = QStringLiteral("O'HARA");
    const QString table = QStringLiteral("O'BRIEN'S LOG");
    // Ends in a blank so that further conditions can be appended directly. The file query has none
    // to add, hence the trimmed() there.
    const QString where = QStringLiteral("WHERE DATABASE_NAME = 'O''HARA' AND TABLE_NAME = 'O''BRIEN''S LOG' ");
    const QString columns = QStringLiteral("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, FIELD_NAME, "
                                           "LENGTH, PRECISION, DEFAULT_VALUE, UPDATABLE, COLUMN_NUMBER, COLUMN_TYPE, "
                                           "SQL_TYPE_NAME, VISIBLE, REMARKS) ");
    QTest::newRow("column list") << SpecialColumnSql::ColumnNamesQuery(db, table)
                                 << "SELECT COLUMN_NAME FROM KX_COLUMN " + where + "ORDER BY COLUMN_NAME ASC";
    QTest::newRow("present") << SpecialColumnSql::PresentQuery(db, table)
                             << "SELECT * FROM KX_COLUMN " + where +
                                    "AND COLUMN_NUMBER = 1 AND COLUMN_TYPE > 0 ORDER BY COLUMN_TYPE";
    QTest::newRow("driver") << SpecialColumnSql::DriverQuery(db)
                            << "SELECT DRIVER_NAME FROM KX_DB WHERE DATABASE_NAME = 'O''HARA'";
    QTest::newRow("file") << SpecialColumnSql::FileQuery(db, table)
                          << "SELECT FILE_NAME FROM KX_TABLE " + where.trimmed();
    QTest::newRow("organisation") << SpecialColumnSql::OrganisationQuery("O'BRIEN_LOG")
                                  << "SELECT FILE_ORGANISATION FROM KX_FILE WHERE FILE_NAME = 'O''BRIEN_LOG'";
    // The remark "ignored" does not reach the statement: type 6 is written with empty remarks. The
    // figures 4, 10, '', 0, 1, 6 are length, precision, default value, updatable, column number
    // and column type.
    QTest::newRow("insert ROWID") << SpecialColumnSql::InsertSpecialColumn(db, table, 6, "ignored")
                                  << columns + "VALUES ('O''HARA', 'O''BRIEN''S LOG', 'ROWID', 'ROWID', 4, 10, '', 0, "
                                               "1, 6, 'INTEGER', 1, '')";
    QTest::newRow("insert RFA") << SpecialColumnSql::InsertSpecialColumn(db, table, 1, QString())
                                << columns + "VALUES ('O''HARA', 'O''BRIEN''S LOG', 'RFA', 'RFA', 14, 14, '', 0, 1, 1, "
                                             "'VARCHAR', 1, '')";
    // Type 8 is the one that keeps the text handed over, here D'ARCY, in the remarks.
    QTest::newRow("insert relative index")
        << SpecialColumnSql::InsertSpecialColumn(db, table, 8, "D'ARCY")
        << columns + "VALUES ('O''HARA', 'O''BRIEN''S LOG', 'RELATIVE_INDEX', 'RELATIVE_INDEX', 4, 10, '', 0, 1, 8, "
                     "'INTEGER', 1, 'D''ARCY')";
    QTest::newRow("delete") << SpecialColumnSql::DeleteSpecialColumn(db, table, 3)
                            << "DELETE FROM KX_COLUMN " + where + "AND COLUMN_NUMBER = 1 AND COLUMN_TYPE = 3";
    // The column chosen for the relative index is held in the remarks of the type 8 row, so
    // changing it is an update of that row and needs no delete and insert.
    QTest::newRow("relative index column")
        << SpecialColumnSql::UpdateRelativeIndex(db, table, "D'ARCY")
        << "UPDATE KX_COLUMN SET REMARKS = 'D''ARCY' " + where + "AND COLUMN_NUMBER = 1 AND COLUMN_TYPE = 8";
}

void tst_SpecialColumnSql::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void tst_SpecialColumnSql::typesWithoutABoxGiveNoStatement_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("ordinary") << 0;
    QTest::newRow("above the eight") << 9;
    QTest::newRow("negative") << -1;
}

// For a type without a kind, both builders return an empty string. A caller has to check for that
// before it executes the result.
void tst_SpecialColumnSql::typesWithoutABoxGiveNoStatement()
{
    QFETCH(int, type);
    QVERIFY(!SpecialColumnSql::KindOf(type));
    QVERIFY(SpecialColumnSql::InsertSpecialColumn("SALES", "ORDERS", type, QString()).isEmpty());
    QVERIFY(SpecialColumnSql::DeleteSpecialColumn("SALES", "ORDERS", type).isEmpty());
}

// Takes the statements through a whole life in the catalog: insert all eight kinds, change the
// remark of type 8, delete them again. An ordinary column row stays beside them to show that the
// conditions are narrow enough.
void tst_SpecialColumnSql::rowsWrittenAndRemoved()
{
    DirectCatalog catalog(TestFixture::AddDataSource(QStringLiteral("SPECIALSQL")));
    Database &db = Connections().Item(QStringLiteral("SPECIALSQL"))->db();
    const QString database = QStringLiteral("O'HARA");
    const QString table = QStringLiteral("O'BRIEN'S LOG");
    // Not a special column: a type above 0 under another number.
    catalog.Exec("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, COLUMN_TYPE) "
                 "VALUES ('O''HARA', 'O''BRIEN''S LOG', 'OLD_INDEX_NAME', 2, 3)");
    // Every kind is handed the same remark, yet the expected rows show empty remarks for types 1
    // to 7. Type 8 shows the text of the update that follows.
    for (const SpecialColumnSql::Kind &kind : SpecialColumnSql::Kinds())
        db.Execute(SpecialColumnSql::InsertSpecialColumn(database, table, kind.type, "MR O'BRIEN"));
    db.Execute(SpecialColumnSql::UpdateRelativeIndex(database, table, "IT'S"));
    const QString row = "SELECT COLUMN_NAME, FIELD_NAME, SQL_TYPE_NAME, LENGTH, PRECISION, DEFAULT_VALUE, UPDATABLE, "
                        "VISIBLE, REMARKS, COLUMN_TYPE FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA' "
                        "AND COLUMN_NUMBER = 1 AND COLUMN_TYPE > 0 ORDER BY COLUMN_TYPE";
    // Fields are joined with a bar, so two bars in a row mark the empty default value. The order
    // follows COLUMN_TYPE, from 1 to 8.
    QCOMPARE(catalog.Rows(row), QStringList({"RFA|RFA|VARCHAR|14|14||0|1||1",
                                             "INDEX_NUMBER|INDEX_NUMBER|SMALLINT|2|5||0|1||2",
                                             "INDEX_NAME|INDEX_NAME|VARCHAR|64|64||0|1||3",
                                             "INDEX_COLUMNS|INDEX_COLUMNS|VARCHAR|254|254||0|1||4",
                                             "TABLE_ORDER|TABLE_ORDER|SMALLINT|2|5||0|1||5",
                                             "ROWID|ROWID|INTEGER|4|10||0|1||6",
                                             "RELATIVE_NUMBER|RELATIVE_NUMBER|INTEGER|4|10||0|1||7",
                                             "RELATIVE_INDEX|RELATIVE_INDEX|INTEGER|4|10||0|1|IT'S|8"}));

    const QStringList before = catalog.Dump();
    for (const SpecialColumnSql::Kind &kind : SpecialColumnSql::Kinds())
        db.Execute(SpecialColumnSql::DeleteSpecialColumn(database, table, kind.type));
    QCOMPARE(catalog.Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA' "
                           "AND COLUMN_NUMBER = 1 AND COLUMN_TYPE > 0"),
             QStringLiteral("0"));
    QCOMPARE(catalog.Value("SELECT COLUMN_NUMBER FROM KX_COLUMN WHERE COLUMN_NAME = 'OLD_INDEX_NAME' "
                           "AND DATABASE_NAME = 'O''HARA'"),
             QStringLiteral("2"));
    // The dump has one entry for each row, so eight fewer means the eight special columns went and
    // nothing else did.
    QCOMPARE(before.size() - catalog.Dump().size(), 8);
}

KX_CORE_TEST_MAIN(tst_SpecialColumnSql)
#include "tst_SpecialColumnSql.moc"
