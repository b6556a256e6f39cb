/*
 * Checks the rules that a file record must meet before it is written, and the calculation of its
 * record size, without opening a catalog. Whether a name is taken is asked through a callback, so
 * the tests decide the answer and can also record which names were asked for. Validate() looks at
 * a whole record and returns the first failure with the field to focus, while ValidateGridCell()
 * looks at one cell and returns a message alone. RecordSize() takes either the list of field
 * lengths or their sum, and both ways must agree.
 */
#include "CoreTestMain.h"

#include "core/catalog/FileRecord.h"
#include "core/dao/RuntimeError.h"

// Lets the struct travel in a QVariant, which addColumn() and QFETCH need for the values column.
// The macro has to stand outside any namespace and before the first such use.
Q_DECLARE_METATYPE(FileRecord::Values)

// The checks of a file record before the file editors write it, and the
// record size its fields add up to.
class tst_FileRecord : public QObject {
    Q_OBJECT
private slots:
    void validate_data();
    void validate();
    void nameIsLookedUpOnlyWhenItChanged();
    void gridCell_data();
    void gridCell();
    void recordSize_data();
    void recordSize();
    void recordSizeOfASumThatIsNoNumber();
};

namespace {

// One text serves for each way a size can be wrong, whether out of range, empty or no number.
const QString Range = QStringLiteral("Record Size out of range.\r\nPlease enter a value between 0 and 65535.");

// A record that passes the checks when its stored name is CUSTOMER. The rows below start from it
// and spoil single values.
FileRecord::Values Good()
{
    return {QStringLiteral("CUSTOMER"), QStringLiteral("/data/c.dat"), QStringLiteral("86"), QStringLiteral("INDEXED"),
            QStringLiteral("FIXED"), QString()};
}

}

// The rows fix the order of the checks: name given, organisation, record type, name taken, size.
// An empty message and focus mean that the record passes, and an empty stored name means a new
// file.
void tst_FileRecord::validate_data()
{
    QTest::addColumn<FileRecord::Values>("values");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // Each call changes a fresh copy of Good(), so a row does not inherit the damage of another.
    const auto with = [](auto change) {
        FileRecord::Values v = Good();
        change(v);
        return v;
    };
    const QString taken = QStringLiteral("The Datasource 'DEMO' already contains a File definition called 'ORDERS'");

    // Each row breaks one more rule than the next check looks at: the first
    // failing check alone is reported.
    QTest::newRow("no name, no organisation, no type, bad size")
        << with([](auto &v) { v.fileName.clear(); v.fileOrganisation.clear(); v.recordType.clear(); v.recordSize = "x"; })
        << QString() << "Please give this File a name." << "FILE_NAME";
    // Blanks alone count as no name, and a single blank counts as no organisation in the next row.
    QTest::newRow("a name of blanks") << with([](auto &v) { v.fileName = "   "; }) << QString()
                                      << "Please give this File a name." << "FILE_NAME";
    QTest::newRow("no organisation, no type")
        << with([](auto &v) { v.fileOrganisation = " "; v.recordType.clear(); }) << QString()
        << "Please specify a File Organisation" << "FILE_ORGANISATION";
    QTest::newRow("no type, a taken name")
        << with([](auto &v) { v.recordType.clear(); v.fileName = "ORDERS"; }) << QString()
        << "Please specify a Record Type" << "RECORD_TYPE";
    QTest::newRow("a new file under a taken name, bad size")
        << with([](auto &v) { v.fileName = "ORDERS"; v.recordSize = "70000"; }) << QString() << taken << "FILE_NAME";
    QTest::newRow("renamed to a taken name") << with([](auto &v) { v.fileName = "ORDERS"; }) << "CUSTOMER" << taken
                                             << "FILE_NAME";
    QTest::newRow("size above the range") << with([](auto &v) { v.recordSize = "65536"; }) << "CUSTOMER" << Range
                                          << "RECORD_SIZE";
    // Negative sizes get the range message too, as the lower bound is 0.
    QTest::newRow("size below the range") << with([](auto &v) { v.recordSize = "-1"; }) << "CUSTOMER" << Range
                                          << "RECORD_SIZE";
    QTest::newRow("a new file with an empty size") << with([](auto &v) { v.fileName = "NEW"; v.recordSize.clear(); })
                                                   << QString() << Range << "RECORD_SIZE";
    QTest::newRow("size with text after the digits") << with([](auto &v) { v.recordSize = "12abc"; }) << "CUSTOMER"
                                                     << Range << "RECORD_SIZE";
    QTest::newRow("size with SQL after it") << with([](auto &v) { v.recordSize = "1, REMARKS = 'x'"; }) << "CUSTOMER"
                                            << Range << "RECORD_SIZE";
    QTest::newRow("size with a fraction") << with([](auto &v) { v.recordSize = "1.5"; }) << "CUSTOMER" << Range
                                          << "RECORD_SIZE";
    QTest::newRow("size with blanks") << with([](auto &v) { v.recordSize = " 12"; }) << "CUSTOMER" << Range
                                      << "RECORD_SIZE";
    QTest::newRow("size far beyond any integer") << with([](auto &v) { v.recordSize = "99999999999999999999999"; })
                                                 << "CUSTOMER" << Range << "RECORD_SIZE";

    // The upper bound belongs to the range: 65535 passes here, while 65536 is refused above.
    QTest::newRow("largest size") << with([](auto &v) { v.recordSize = "65535"; }) << "CUSTOMER" << QString()
                                  << QString();
    QTest::newRow("size 0") << with([](auto &v) { v.recordSize = "0"; }) << "CUSTOMER" << QString() << QString();
    // A name is refused for being blank throughout, not for having a blank at its start.
    QTest::newRow("a new file with a leading blank in its name")
        << with([](auto &v) { v.fileName = " NEW"; }) << QString() << QString() << QString();
    // Validate() does not fold letter case itself. The callback in validate() compares exactly and
    // so does not find orders; telling names apart in any case is up to the callback.
    QTest::newRow("renamed to a taken name in other letter case")
        << with([](auto &v) { v.fileName = "orders"; }) << "CUSTOMER" << QString() << QString();
}

void tst_FileRecord::validate()
{
    QFETCH(FileRecord::Values, values);
    QFETCH(QString, storedName);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    const QStringList existing{"CUSTOMER", "ORDERS"};
    // The data source name is needed just for the message about a taken name, where DEMO appears
    // in quotes.
    const auto failure = FileRecord::Validate(values, storedName, QStringLiteral("DEMO"),
                                              [&](const QString &name) { return existing.contains(name); });
    // In Qt a null and an empty string compare equal, so a missing failure matches the empty
    // columns of the passing rows.
    QCOMPARE(failure ? failure->message : QString(), message);
    QCOMPARE(failure ? failure->focus : QString(), focus);
}

// With the stored name unchanged the callback must not run at all, since the record would
// otherwise collide with itself. After the change to CLIENT it is asked once, for the new name.
void tst_FileRecord::nameIsLookedUpOnlyWhenItChanged()
{
    QStringList asked;
    const auto lookUp = [&](const QString &name) {
        asked << name;
        return false;
    };
    QVERIFY(!FileRecord::Validate(Good(), QStringLiteral("CUSTOMER"), QStringLiteral("DEMO"), lookUp));
    QVERIFY(asked.isEmpty());
    FileRecord::Values renamed = Good();
    renamed.fileName = QStringLiteral("CLIENT");
    QVERIFY(!FileRecord::Validate(renamed, QStringLiteral("CUSTOMER"), QStringLiteral("DEMO"), lookUp));
    QCOMPARE(asked, QStringList{"CLIENT"});
}

// The column numbers follow the order of the files grid: 0 is the file name, 2 the record size and
// 5 the remarks. The last column lists the names that the callback must have been asked for.
void tst_FileRecord::gridCell_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("origFileName");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("asked");

    QTest::newRow("blank name") << 0 << "" << "" << "Filename cannot be blank" << QStringList();
    QTest::newRow("new row under a taken name") << 0 << "ORDERS" << ""
                                                << "This Datasource already contains a File called 'ORDERS'"
                                                << QStringList{"ORDERS"};
    QTest::newRow("renamed to a taken name") << 0 << "ORDERS" << "CUSTOMER"
                                             << "This Datasource already contains a File called 'ORDERS'"
                                             << QStringList{"ORDERS"};
    // The callback would report CUSTOMER as taken, so this row passes just because the stored name
    // is not looked up.
    QTest::newRow("stored name typed back") << 0 << "CUSTOMER" << "CUSTOMER" << "" << QStringList();
    QTest::newRow("a free name") << 0 << "O'NEIL" << "CUSTOMER" << "" << QStringList{"O'NEIL"};
    QTest::newRow("empty size") << 2 << "" << "CUSTOMER" << Range << QStringList();
    QTest::newRow("size 65536") << 2 << "65536" << "CUSTOMER" << Range << QStringList();
    QTest::newRow("size with text after the digits") << 2 << "12; DROP TABLE KX_FILE" << "CUSTOMER" << Range
                                                     << QStringList();
    QTest::newRow("a minus sign alone") << 2 << "-" << "CUSTOMER" << Range << QStringList();
    QTest::newRow("size 0") << 2 << "0" << "CUSTOMER" << "" << QStringList();
    QTest::newRow("size 65535") << 2 << "65535" << "CUSTOMER" << "" << QStringList();
    // Free text is neither checked nor looked up, apostrophes included.
    QTest::newRow("remarks take anything") << 5 << "it's 'free'" << "CUSTOMER" << "" << QStringList();
}

void tst_FileRecord::gridCell()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, origFileName);
    QFETCH(QString, message);
    QFETCH(QStringList, asked);

    QStringList lookedUp;
    const auto failure = FileRecord::ValidateGridCell(column, text, origFileName, [&](const QString &name) {
        lookedUp << name;
        return name == QStringLiteral("ORDERS") || name == QStringLiteral("CUSTOMER");
    });
    QCOMPARE(failure.value_or(QString()), message);
    QCOMPARE(lookedUp, asked);
}

// The lengths 10, 20 and 30 add up to 60. A system file gets 8 more, 68, and it does so even
// without fields, where the size is 8.
void tst_FileRecord::recordSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QVariant>>("lengths");
    QTest::addColumn<qint64>("expected");

    const QList<QVariant> three{10, 20, 30};
    QTest::newRow("ordinary file") << "ORDERS" << three << qint64(60);
    QTest::newRow("system file") << "TABLE" << three << qint64(68);
    QTest::newRow("KEY is not on the list") << "KEY" << three << qint64(60);
    QTest::newRow("letter case counts") << "Table" << three << qint64(60);
    QTest::newRow("no fields") << "ORDERS" << QList<QVariant>() << qint64(0);
    QTest::newRow("system file without fields") << "USER" << QList<QVariant>() << qint64(8);
    QTest::newRow("a Null length is left out") << "ORDERS" << QList<QVariant>{10, QVariant(), 5} << qint64(15);
    // Lengths may arrive as text, also with decimals: 4 + 40 + 30.0 gives 74.
    QTest::newRow("lengths read as text") << "ORDERS" << QList<QVariant>{"4", "40", "30.0"} << qint64(74);
    // The sum is returned in full, 80000, although a record size above 65535 would not pass
    // Validate().
    QTest::newRow("beyond 16 bits") << "ORDERS" << QList<QVariant>{40000, 40000} << qint64(80000);
}

void tst_FileRecord::recordSize()
{
    QFETCH(QString, file);
    QFETCH(QList<QVariant>, lengths);
    QFETCH(qint64, expected);

    QCOMPARE(FileRecord::RecordSize(file, lengths), expected);
    // The catalog's sum of the same lengths gives the same size.
    qint64 sum = 0;
    // Tells a sum of 0 from no sum at all. If no length is valid, a Null is passed below, as SUM
    // would return it.
    bool any = false;
    for (const QVariant &length : lengths) {
        if (length.isValid()) {
            sum += qRound64(length.toDouble());
            any = true;
        }
    }
    QCOMPARE(FileRecord::RecordSize(file, any ? QVariant(sum) : QVariant()), expected);
}

// Text that does not read as a number must raise an error and not count as 12 or as 0.
void tst_FileRecord::recordSizeOfASumThatIsNoNumber()
{
    QVERIFY_THROWS_EXCEPTION(RuntimeError, FileRecord::RecordSize(QStringLiteral("ORDERS"), QVariant("12 bytes")));
}

KX_CORE_TEST_MAIN(tst_FileRecord)
#include "tst_FileRecord.moc"
