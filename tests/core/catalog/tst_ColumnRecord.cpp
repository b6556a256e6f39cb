/*
 * Runs ColumnRecord::Validate against a made-up catalog and compares its verdict with the expected
 * message, focus and caption. Each data row starts from a record that passes and spoils what it is
 * about, so the failure can be traced to that change. Validate reaches the catalog only through
 * the function handed to it, which lets one test answer from a fixed table and the other report a
 * look-up that stopped.
 */
#include "CoreTestMain.h"

#include "core/catalog/ColumnRecord.h"
#include "core/catalog/ColumnSql.h"

// Lets the data table store whole records and QFETCH read them back by type.
Q_DECLARE_METATYPE(ColumnRecord::Values)

// The checks of a column record before the column pane writes it, with the
// catalog's answers played by a table of the queries the checks run.
class tst_ColumnRecord : public QObject {
    Q_OBJECT
private slots:
    void validate_data();
    void validate();
    void aLookUpThatStoppedEndsTheChecksQuietly();
};

namespace {

// A record that passes: column CITY with number 4 on field CITY, CHAR of length 20, without a
// display name. Neither CITY nor 4 is taken in Catalog, and changing either fact would make the
// other rows fail for the wrong reason.
ColumnRecord::Values Good()
{
    return {QStringLiteral("CITY"), QStringLiteral("4"), QStringLiteral("CITY"), QString(),
            QStringLiteral("CHAR"), QStringLiteral("20"), QStringLiteral("0"),   QStringLiteral("0")};
}

// Number 1 to 32767 and length 1 to 254; the last two ranges admit nothing but 0 for precision and
// scale.
const ColumnRecord::Limits Limits{{1, 32767}, {1, 254}, {0, 0}, {0, 0}};

// What the catalog holds of table SALES.CUSTOMERS: CUST_NO numbered 1 on its
// field, NAME numbered 2 on field NAME. A look-up is known by its query and
// the name it looks for.
ColumnRecord::Found Catalog(const ColumnRecord::Lookup &lookup)
{
    const QString database = QStringLiteral("SALES");
    const QString table = QStringLiteral("CUSTOMERS");
    // Joins query text and name with a bar into one key, the same form in which the look-up is
    // searched below.
    const auto named = [](const NameListing &names, const QString &name) { return names.Sql() + '|' + name; };
    // The number queries hold the number in their own text, so nothing follows their bar. One is
    // plain and the other also names CITY, since the two are different queries and each needs its
    // own entry.
    const QHash<QString, QString> rows{
        {named(ColumnSql::ColumnNames(database, table), "NAME"), "NAME"},
        {ColumnSql::NumberInUseQuery(database, table, 2) + '|', "NAME"},
        {ColumnSql::NumberInUseQuery(database, table, 2, "CITY") + '|', "NAME"},
        {named(ColumnSql::MappedFields(database, table), "NAME"), "NAME"},
    };
    // The text has to match exactly. A query worded differently counts as not found, and a row
    // that expects a clash would then fail.
    const auto row = rows.constFind(lookup.sql + '|' + lookup.name);
    // The first value says that the look-up did not stop, the second whether a row was found, the
    // third what it holds.
    return {false, row != rows.constEnd(), row != rows.constEnd() ? *row : QString()};
}

}

void tst_ColumnRecord::validate_data()
{
    QTest::addColumn<ColumnRecord::Values>("values");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("caption");
    // Changes a fresh copy of the good record, so no row inherits another's change.
    const auto with = [](auto change) {
        ColumnRecord::Values v = Good();
        change(v);
        return v;
    };

    // Both names are missing but only the field is reported, which fixes the order of these two
    // checks.
    QTest::newRow("no field, no name") << with([](auto &v) { v.fieldName.clear(); v.columnName.clear(); })
                                       << QString() << "Please select a Field Name to map this column to."
                                       << "FIELD_NAME" << QString();
    // The one row that expects a caption of its own.
    QTest::newRow("no name") << with([](auto &v) { v.columnName.clear(); }) << QString()
                             << "Please enter a Column Name to uniquely identify this column." << "COLUMN_NAME"
                             << "Missing COLUMN_NAME";
    // An empty stored name marks a new column; the rows with CITY stored edit an existing one, and
    // the same clash is worded differently for them.
    QTest::newRow("a new column under a taken name")
        << with([](auto &v) { v.columnName = "NAME"; }) << QString()
        << "The Column Name 'NAME' is already used in Table 'CUSTOMERS'.\r\nPlease use another name." << "COLUMN_NAME"
        << QString();
    QTest::newRow("a new column under a taken number")
        << with([](auto &v) { v.columnNumber = "2"; }) << QString()
        << "The Column Number '2' is already used in Table 'CUSTOMERS'.\r\nPlease use another name." << "COLUMN_NUMBER"
        << QString();
    QTest::newRow("a reserved name") << with([](auto &v) { v.columnName = "ROWID"; }) << "CITY"
                                     << "That is a reserved Column Name" << "COLUMN_NAME" << QString();
    QTest::newRow("a field mapped already") << with([](auto &v) { v.fieldName = "NAME"; }) << "CITY"
                                            << "The Field 'NAME' has already been mapped to Column 'NAME'"
                                            << "FIELD_NAME" << QString();
    QTest::newRow("another display name") << with([](auto &v) { v.displayName = "TOWN"; }) << "CITY"
                                          << "The Display Name (if used) MUST exactly match the Column Name (exclusive "
                                             "of case)."
                                          << "DISPLAY_NAME" << QString();
    QTest::newRow("no SQL type") << with([](auto &v) { v.sqlTypeName.clear(); }) << "CITY"
                                 << "Please select an SQL Data Type for this column." << "SQL_TYPE_NAME" << QString();
    // Letters after a digit are not cut off to give 4; the whole text is reported as out of range.
    QTest::newRow("a number of letters") << with([](auto &v) { v.columnNumber = "4x"; }) << "CITY"
                                         << "Column Number is out of range.\r\nPlease enter a value between 1 and "
                                            "32767."
                                         << "COLUMN_NUMBER" << QString();
    // Number 2 belongs to NAME. For the stored column CITY the message names that owner and no
    // focus is expected, whereas the new column above is sent to COLUMN_NUMBER.
    QTest::newRow("a number another column has") << with([](auto &v) { v.columnNumber = "2"; }) << "CITY"
                                                  << "Column Number 2 has already been assigned to Column 'NAME'."
                                                  << QString() << QString();
    QTest::newRow("renamed to a taken name") << with([](auto &v) { v.columnName = "NAME"; }) << "CITY"
                                             << "Column Name 'NAME' has already been used in this Table."
                                             << "COLUMN_NAME" << QString();
    // One past the upper bound of 254.
    QTest::newRow("a length beyond the bounds") << with([](auto &v) { v.length = "255"; }) << "CITY"
                                                << "Length is out of range.\r\nPlease enter a value between 1 and 254."
                                                << "LENGTH" << QString();
    // No message is expected: the empty text counts as 0, which lies within 0 to 0.
    QTest::newRow("an empty scale reads 0") << with([](auto &v) { v.scale.clear(); }) << "CITY" << QString()
                                            << QString() << QString();
    QTest::newRow("a precision of 1") << with([](auto &v) { v.precision = "1"; }) << "CITY"
                                      << "Precision is out of range.\r\nPlease enter a value between 0 and 0."
                                      << "PRECISION" << QString();
    QTest::newRow("a new column") << Good() << QString() << QString() << QString() << QString();
}

void tst_ColumnRecord::validate()
{
    QFETCH(ColumnRecord::Values, values);
    QFETCH(QString, storedName);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, caption);
    const ColumnRecord::Verdict verdict =
        ColumnRecord::Validate(values, "SALES", "CUSTOMERS", storedName, "CITY", Limits,
                               [](const ColumnRecord::Lookup &lookup) { return Catalog(lookup); });
    QVERIFY(!verdict.stopped);
    // An empty expected message stands for a record that passes.
    QCOMPARE(verdict.Passed(), message.isEmpty());
    // A verdict without a failure is read as empty text, so the same three comparisons serve
    // passing and failing rows.
    QCOMPARE(verdict.failure ? verdict.failure->message : QString(), message);
    QCOMPARE(verdict.failure ? verdict.failure->focus : QString(), focus);
    QCOMPARE(verdict.failure ? verdict.failure->caption : QString(), caption);
}

void tst_ColumnRecord::aLookUpThatStoppedEndsTheChecksQuietly()
{
    int asked = 0;
    // The record is good, so no check fails ahead of the first look-up.
    const ColumnRecord::Verdict verdict =
        ColumnRecord::Validate(Good(), "SALES", "CUSTOMERS", QString(), QString(), Limits,
                               [&](const ColumnRecord::Lookup &) {
                                   ++asked;
                                   // Reports the look-up as stopped, with nothing found.
                                   return ColumnRecord::Found{true, false, QString()};
                               });
    // A second question would mean that the checks went on after the stop.
    QCOMPARE(asked, 1);
    QVERIFY(verdict.stopped);
    QVERIFY(!verdict.failure);
    // A stop is a third outcome: there is no failure to show, yet the record must not count as
    // passed and be written.
    QVERIFY(!verdict.Passed());
}

KX_CORE_TEST_MAIN(tst_ColumnRecord)
#include "tst_ColumnRecord.moc"
