/*
 * Runs FieldRecord::Validate over a table of field records and compares the message and focus of
 * the failure it returns, or their absence. Each row of validate_data() starts from the valid
 * record of Good(), and validate() calls the check with the shared Limits and two lookups that
 * answer for the catalog. Rows that break two rules fix which of them is reported first.
 */
#include "CoreTestMain.h"

#include "core/catalog/FieldRecord.h"

Q_DECLARE_METATYPE(FieldRecord::Values)

// The checks of a field record before the field pane writes it.
class tst_FieldRecord : public QObject {
    Q_OBJECT
private slots:
    void validate_data();
    void validate();
};

namespace {

// The values are positional: name, number, type, offset, length, precision and scale, all as text.
// The record must be valid under Limits, or rows would fail on something other than the rule they
// name.
FieldRecord::Values Good()
{
    return {QStringLiteral("CUST_NO"), QStringLiteral("3"), QStringLiteral("CHAR"), QStringLiteral("0"),
            QStringLiteral("8"),       QStringLiteral("0"), QStringLiteral("0")};
}

// Lowest and highest accepted value of number, offset, length, precision and scale, in that order.
// The expected messages quote these bounds, so a change here has to be made there too. {0, 0}
// allows a precision of 0 alone.
const FieldRecord::Limits Limits{{1, 32767}, {0, 65535}, {1, 8}, {0, 0}, {-2, 2}};

}

void tst_FieldRecord::validate_data()
{
    QTest::addColumn<FieldRecord::Values>("values");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedNumber");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const auto with = [](auto change) {
        FieldRecord::Values v = Good();
        change(v);
        return v;
    };

    QTest::newRow("no name, no number") << with([](auto &v) { v.fieldName.clear(); v.fieldNumber.clear(); })
                                        << QString() << QString() << "Please give this Field a name." << "FIELD_NAME";
    QTest::newRow("a number with a fraction, no type")
        << with([](auto &v) { v.fieldNumber = "2.5"; v.localTypeName.clear(); }) << "CUST_NO" << "3"
        << "Invalid Field Number, must be an integer between 1 and 32767." << "FIELD_NUMBER";
    QTest::newRow("no type, a bad offset") << with([](auto &v) { v.localTypeName.clear(); v.offset = "x"; })
                                           << "CUST_NO" << "3"
                                           << "Please select a Local Data Type for this field from the drop down list."
                                           << "LOCAL_TYPE_NAME";
    QTest::newRow("a bad offset, a bad length") << with([](auto &v) { v.offset = "-1"; v.length = "9"; }) << "CUST_NO"
                                                << "3" << "Invalid Offset, must be an integer between 0 and 65535."
                                                << "OFFSET";
    QTest::newRow("a length beyond the type's") << with([](auto &v) { v.length = "9"; }) << "CUST_NO" << "3"
                                                << "Invalid length, must be an integer between 1 and 8." << "LENGTH";
    QTest::newRow("a precision the type has not") << with([](auto &v) { v.precision = "1"; }) << "CUST_NO" << "3"
                                                  << "Invalid Precision, must be an integer between 0 and 0."
                                                  << "PRECISION";
    QTest::newRow("a scale beyond the type's") << with([](auto &v) { v.scale = "-3"; }) << "CUST_NO" << "3"
                                               << "Invalid Scale, must be an integer between -2 and 2." << "SCALE";
    QTest::newRow("renamed to a taken name, a taken number")
        << with([](auto &v) { v.fieldName = "NAME"; v.fieldNumber = "4"; }) << "CUST_NO" << "3"
        << "This File already contains a Field called 'NAME'" << "FIELD_NAME";
    QTest::newRow("a taken number") << with([](auto &v) { v.fieldNumber = "4"; }) << "CUST_NO" << "3"
                                    << "Field Number '4' is already used in this File." << "FIELD_NUMBER";
    // 03 and the stored 3 are the same number, so they must be compared by value. As texts they
    // differ, and the lookup would then be asked for 3 and end the run.
    QTest::newRow("its own number written otherwise") << with([](auto &v) { v.fieldNumber = "03"; }) << "CUST_NO"
                                                      << "3" << QString() << QString();
    // With no stored name or number to compare with, the answers of the lookups decide, and both
    // CITY and 5 are free.
    QTest::newRow("a new field") << with([](auto &v) { v.fieldName = "CITY"; v.fieldNumber = "5"; }) << QString()
                                 << QString() << QString() << QString();
}

void tst_FieldRecord::validate()
{
    QFETCH(FieldRecord::Values, values);
    QFETCH(QString, storedName);
    QFETCH(QString, storedNumber);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    const FieldRecord::Lookups lookups{
        [&](const QString &name) {
            // In the first row both names are empty and compare equal, so an empty name that got
            // as far as this lookup would end the run too.
            if (name == storedName)
                qFatal("the stored name was looked up");
            return name == QLatin1String("NAME");
        },
        [&](int number) {
            // The stored number is passed as text and is 3 in each row that has one, hence the
            // fixed 3 here. A row for a new field must therefore not use the number 3.
            if (number == 3)
                qFatal("the stored number was looked up");
            return number == 4;
        }};
    const auto failure = FieldRecord::Validate(values, storedName, storedNumber, Limits, lookups);
    QCOMPARE(failure ? failure->message : QString(), message);
    QCOMPARE(failure ? failure->focus : QString(), focus);
}

KX_CORE_TEST_MAIN(tst_FieldRecord)
#include "tst_FieldRecord.moc"
