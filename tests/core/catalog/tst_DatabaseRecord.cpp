/*
 * Runs DatabaseRecord::Validate over a table of records and compares the message and the focus
 * field of the failure it returns. Qt Test calls validate_data() to fill the table, then
 * validate() once for each row. Rows start from the valid record of Good() and spoil chosen
 * fields. A lambda answers for the catalog, so no database is opened.
 */
#include "CoreTestMain.h"

#include "core/catalog/DatabaseRecord.h"

Q_DECLARE_METATYPE(DatabaseSql::Values)

// The checks of a database record before the database pane writes it.
class tst_DatabaseRecord : public QObject {
    Q_OBJECT
private slots:
    void validate_data();
    void validate();
};

namespace {

DatabaseSql::Values Good()
{
    DatabaseSql::Values values;
    values.databaseName = QStringLiteral("SALES");
    values.driverName = QStringLiteral("ISAM");
    return values;
}

}

void tst_DatabaseRecord::validate_data()
{
    QTest::addColumn<DatabaseSql::Values>("values");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Takes a fresh Good() for each row, so a change made for one row cannot leak into the next.
    const auto with = [](auto change) {
        DatabaseSql::Values v = Good();
        change(v);
        return v;
    };
    const QString taken = QStringLiteral("This Datasource already contains a Database called 'O'HARA'");
    const QString display =
        QStringLiteral("The Display Name (if used) MUST match the Database Name (exclusive of case).");

    // Each row breaks one more rule than the next check looks at.
    QTest::newRow("no name, no driver") << with([](auto &v) { v.databaseName = " "; v.driverName.clear(); })
                                        << QString() << "Please give this Database a name." << "DATABASE_NAME";
    QTest::newRow("a new database under a taken name, no driver")
        << with([](auto &v) { v.databaseName = "O'HARA"; v.driverName.clear(); }) << QString() << taken
        << "DATABASE_NAME";
    // SALE differs from SALES by more than letter case, so it is refused, while Sales in the last
    // row passes.
    QTest::newRow("a display name of another name, no driver")
        << with([](auto &v) { v.displayName = "SALE"; v.driverName.clear(); }) << "SALES" << display
        << "DATABASE_NAME";
    QTest::newRow("no driver") << with([](auto &v) { v.driverName.clear(); }) << "SALES"
                               << "Please select a Driver from the drop down list." << "DRIVER_NAME";
    // A null message and focus mean that Validate is expected to return no failure.
    QTest::newRow("its own name kept") << Good() << "SALES" << QString() << QString();
    QTest::newRow("a display name in other letters") << with([](auto &v) { v.displayName = "Sales"; }) << "SALES"
                                                     << QString() << QString();
}

void tst_DatabaseRecord::validate()
{
    QFETCH(DatabaseSql::Values, values);
    QFETCH(QString, storedName);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // The lookup tells whether a name is already taken. The record's own stored name must be
    // skipped before it is asked, or keeping SALES would count as a duplicate. QFAIL returns
    // without a value and does not fit a lambda returning bool, so qFatal ends the run.
    const auto failure = DatabaseRecord::Validate(values, storedName, [&](const QString &name) {
        if (name == storedName)
            qFatal("the stored name was looked up");
        return name == QLatin1String("O'HARA") || name == QLatin1String("SALES");
    });
    QCOMPARE(failure ? failure->message : QString(), message);
    QCOMPARE(failure ? failure->focus : QString(), focus);
}

KX_CORE_TEST_MAIN(tst_DatabaseRecord)
#include "tst_DatabaseRecord.moc"
