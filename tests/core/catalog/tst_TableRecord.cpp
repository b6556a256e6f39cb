/*
 * Feeds table records to TableRecord::Validate and compares the message and the field to focus
 * with what each data row expects. The rows start from the valid record of Good() and spoil one or
 * two fields of it. Where two are spoiled, the expected message belongs to the check that has to
 * come first, so the rows also fix the order of the checks.
 */
#include "CoreTestMain.h"

#include "core/catalog/TableRecord.h"

// Lets a whole record travel as one column of the test data and come back through QFETCH.
Q_DECLARE_METATYPE(TableSql::Values)

// The checks of a table record before the table pane writes it.
class tst_TableRecord : public QObject {
    Q_OBJECT
private slots:
    void validate_data();
    void validate();
};

namespace {

// Passes every check when the stored name is ORDERS, as the row "its own name kept" confirms. A
// row's failure is therefore due to the fields it changes.
TableSql::Values Good()
{
    TableSql::Values values;
    values.databaseName = QStringLiteral("SALES");
    values.tableName = QStringLiteral("ORDERS");
    values.tableType = QStringLiteral("TABLE");
    values.fileName = QStringLiteral("ORDERS");
    values.fileSpecification = QStringLiteral("/data/orders.dat");
    values.numberColumns = QStringLiteral("4");
    return values;
}

}

void tst_TableRecord::validate_data()
{
    QTest::addColumn<TableSql::Values>("values");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Applies the change to a new copy of Good(), so no row inherits the changes of another.
    const auto with = [](auto change) {
        TableSql::Values v = Good();
        change(v);
        return v;
    };
    const QString range = QStringLiteral("Number of Columns is out of range.\r\nPlease enter a value between 0 and 99.");

    // The order fixed by the rows is name given, name free, display name, type, file
    // specification, file name, count of columns. The empty stored name stands for a table not
    // saved yet.
    QTest::newRow("no name, no type") << with([](auto &v) { v.tableName.clear(); v.tableType.clear(); }) << QString()
                                      << "Please give this Table a name." << "TABLE_NAME";
    QTest::newRow("renamed to a taken name, no type")
        << with([](auto &v) { v.tableName = "CUSTOMERS"; v.tableType.clear(); }) << "ORDERS"
        << "The Table Name 'CUSTOMERS' is already used in the Database." << "TABLE_NAME";
    QTest::newRow("another display name, no type")
        << with([](auto &v) { v.displayName = "ORDER"; v.tableType.clear(); }) << "ORDERS"
        << "The Display Name MUST match the Table Name (exclusive of case) or be Null." << "DISPLAY_NAME";
    QTest::newRow("no type, no specification")
        << with([](auto &v) { v.tableType.clear(); v.fileSpecification.clear(); }) << "ORDERS"
        << "Please select a Table Type from the dropdown list" << "TABLE_TYPE";
    QTest::newRow("no specification, no file")
        << with([](auto &v) { v.fileSpecification.clear(); v.fileName.clear(); }) << "ORDERS"
        << "Please enter a file specification for this Table." << "FILE_SPECIFICATION";
    // The count "x" is invalid as well, but the missing file name is reported first.
    QTest::newRow("no file, a count of letters") << with([](auto &v) { v.fileName.clear(); v.numberColumns = "x"; })
                                                 << "ORDERS" << "Please select a file name from the drop down list."
                                                 << "FILE_NAME";
    // One above the upper bound of 99 that the test passes in.
    QTest::newRow("a count beyond the bounds") << with([](auto &v) { v.numberColumns = "100"; }) << "ORDERS" << range
                                               << "NUMBER_COLUMNS";
    QTest::newRow("a count with a fraction") << with([](auto &v) { v.numberColumns = "4.5"; }) << "ORDERS" << range
                                             << "NUMBER_COLUMNS";
    QTest::newRow("its own name kept") << Good() << "ORDERS" << QString() << QString();
    QTest::newRow("a display name in other letters") << with([](auto &v) { v.displayName = "Orders"; }) << "ORDERS"
                                                     << QString() << QString();
}

void tst_TableRecord::validate()
{
    QFETCH(TableSql::Values, values);
    QFETCH(QString, storedName);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    const QStringList existing{"ORDERS", "CUSTOMERS"};
    const auto failure = TableRecord::Validate(
        values, storedName,
        [&](const QString &name) {
            // A table keeping its name must not be reported as a duplicate of itself, so Validate
            // has to skip the lookup then. A QTest check would merely return from this lambda,
            // whereas qFatal ends the program. With both names empty the lookup must not happen
            // either.
            if (name == storedName)
                qFatal("the stored name was looked up");
            return existing.contains(name);
        },
        0, 99);
    // No failure is read as an empty message and focus, which is how the rows for valid records
    // state it.
    QCOMPARE(failure ? failure->message : QString(), message);
    QCOMPARE(failure ? failure->focus : QString(), focus);
}

KX_CORE_TEST_MAIN(tst_TableRecord)
#include "tst_TableRecord.moc"
