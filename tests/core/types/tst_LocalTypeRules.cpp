/*
 * Checks how LocalTypeRules turns an attribute string into default, range and editability for
 * length, precision and scale, plus a format. Tables give the attributes and the expected texts;
 * Check reads the shared columns and puts the same string to ForRecord and ForGrid, which may
 * differ in precision and labels. The last table test takes its strings from the types of a
 * connection instead of writing them out, so it needs the data source that initTestCase registers.
 * The remaining tests look at the helpers for packed precision and integer digits and at the
 * wording of a reported problem.
 */
#include "CoreTestMain.h"
#include "ScriptedPrompt.h"

#include "core/Connections.h"
#include "core/types/LocalTypeRules.h"

// The rules of a local data type, read from its attribute string, as the
// field record pane and the fields grid apply them. A value is written
// "default min..max on|off" so that a failing row reads at a glance.
class tst_LocalTypeRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void rules_data();
    void rules();
    void freshCatalogTypes_data();
    void freshCatalogTypes();
    void unreadableSettingIsNamed();
    void packedPrecisionFollowsLength_data();
    void packedPrecisionFollowsLength();
    void integerDigits_data();
    void integerDigits();

private:
    // Plain private functions and not slots, since Qt Test would run a private slot without
    // parameters as a test of its own.
    static void AddColumns();
    static void Check(const QString &attributes);
};

namespace {

QString Describe(const LocalTypeRules::Value &v)
{
    return QStringLiteral("%1 %2..%3 %4").arg(v.Default).arg(v.Min).arg(v.Max).arg(v.Editable ? "on" : "off");
}

QString DescribeFormat(const LocalTypeRules &r)
{
    // An empty format leaves just the blank and the flag, which is why many rows expect " off"
    // with a leading blank.
    return r.Format + (r.FormatEditable ? QStringLiteral(" on") : QStringLiteral(" off"));
}

QString Labels(const LocalTypeRules &r)
{
    return r.Length.Label + QLatin1Char(' ') + r.Precision.Label + QLatin1Char(' ') + r.Scale.Label;
}

}

// Runs once before the tests, so the source FRESH is there when freshCatalogTypes asks for it by
// name.
void tst_LocalTypeRules::initTestCase() { TestFixture::AddDataSource(QStringLiteral("FRESH"), TestFixture::Catalog::Fresh); }

void tst_LocalTypeRules::cleanupTestCase() { Connections().Clear(); }

// The order here is the order in which the rows stream their cells. A caller adds its own first
// column, attributes or name, before calling this, because that cell leads each row.
void tst_LocalTypeRules::AddColumns()
{
    QTest::addColumn<QString>("length");
    // Precision differs between the record pane and the grid.
    QTest::addColumn<QString>("recordPrecision");
    QTest::addColumn<QString>("gridPrecision");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("format");
    // The record pane's labels of length, precision and scale.
    QTest::addColumn<QString>("labels");
    QTest::addColumn<bool>("clean");
}

// QFETCH finds the columns by name in the current row, so it works in this helper too. A failing
// QCOMPARE returns from the helper and not from the test slot, so the callers do nothing after
// calling it.
void tst_LocalTypeRules::Check(const QString &attributes)
{
    QFETCH(QString, length);
    QFETCH(QString, recordPrecision);
    QFETCH(QString, gridPrecision);
    QFETCH(QString, scale);
    QFETCH(QString, format);
    QFETCH(QString, labels);
    QFETCH(bool, clean);

    const LocalTypeRules record = LocalTypeRules::ForRecord(attributes);
    QCOMPARE(Describe(record.Length), length);
    QCOMPARE(Describe(record.Precision), recordPrecision);
    QCOMPARE(Describe(record.Scale), scale);
    QCOMPARE(DescribeFormat(record), format);
    QCOMPARE(Labels(record), labels);
    // Clean means that no problem was reported. A setting that is missing or empty is no problem;
    // one that cannot be read is.
    QCOMPARE(record.Problems.isEmpty(), clean);

    const LocalTypeRules grid = LocalTypeRules::ForGrid(attributes);
    QCOMPARE(Describe(grid.Length), length);
    QCOMPARE(Describe(grid.Precision), gridPrecision);
    QCOMPARE(Describe(grid.Scale), scale);
    QCOMPARE(DescribeFormat(grid), format);
    // The grid gets no labels: three empty ones joined by two blanks.
    QCOMPARE(Labels(grid), QStringLiteral("  "));
    QCOMPARE(grid.Problems.isEmpty(), clean);
}

void tst_LocalTypeRules::rules_data()
{
    QTest::addColumn<QString>("attributes");
    AddColumns();
    // A value that no setting speaks of is a fixed 0.
    const QString fixed0 = QStringLiteral("0 0..0 off");

    // Length.
    QTest::newRow("default length with bounds")
        << "DEFAULT_LENGTH=10;MIN_LENGTH=1;MAX_LENGTH=254" << "10 1..254 on" << "10 10..10 off" << "10 10..10 off"
        << fixed0 << " off" << "(1 to 254) (10 - Fixed) (0 - Fixed)" << true;
    QTest::newRow("default length alone is open to 65535")
        << "DEFAULT_LENGTH=10" << "10 1..65535 on" << "10 10..10 off" << "10 10..10 off" << fixed0 << " off"
        << "(1 to 65535) (10 - Fixed) (0 - Fixed)" << true;
    // For length bounds 0 means no bound, so the range falls back to 1..65535. Scale treats 0
    // differently, as a row further down shows.
    QTest::newRow("length bounds written as 0 read as absent")
        << "DEFAULT_LENGTH=10;MIN_LENGTH=0;MAX_LENGTH=0" << "10 1..65535 on" << "10 10..10 off" << "10 10..10 off"
        << fixed0 << " off" << "(1 to 65535) (10 - Fixed) (0 - Fixed)" << true;
    // LENGTH closes the range to one value. It also locks the format, although DEFAULT_FORMAT is
    // editable next to a DEFAULT_LENGTH.
    QTest::newRow("fixed length locks a default format")
        << "LENGTH=4;DEFAULT_FORMAT=HHMM" << "4 4..4 off" << "4 4..4 off" << "4 4..4 off" << fixed0 << "HHMM off"
        << "(4 - Fixed) (4 - Fixed) (0 - Fixed)" << true;
    // The lower-case setting is passed over without a problem, so LENGTH decides.
    QTest::newRow("settings match with exact case")
        << "default_length=10;LENGTH=3" << "3 3..3 off" << "3 3..3 off" << "3 3..3 off" << fixed0 << " off"
        << "(3 - Fixed) (3 - Fixed) (0 - Fixed)" << true;
    QTest::newRow("the first of two settings counts")
        << "DEFAULT_LENGTH=5;DEFAULT_LENGTH=7" << "5 1..65535 on" << "5 5..5 off" << "5 5..5 off" << fixed0 << " off"
        << "(1 to 65535) (5 - Fixed) (0 - Fixed)" << true;

    // Precision.
    QTest::newRow("fixed precision")
        << "DEFAULT_LENGTH=8;PRECISION=15" << "8 1..65535 on" << "15 15..15 off" << "15 15..15 off" << fixed0
        << " off" << "(1 to 65535) (15 - Fixed) (0 - Fixed)" << true;
    // DEFAULT_PRECISION=1 makes the precision editable, but its value gives way to the digits of
    // the integer: 4 bytes reach 2147483647, which has 10.
    QTest::newRow("binary integer, 4 bytes")
        << "BINARY;INTEGER;DEFAULT_LENGTH=4;DEFAULT_PRECISION=1" << "4 1..65535 on" << "10 1..65535 on"
        << "10 1..65535 on" << fixed0 << " off" << "(1 to 65535) (1 to 65535) (0 - Fixed)" << true;
    // 3 bytes reach 16777215 without a sign, 8 digits, and 8388607 with one, 7 digits, hence the
    // different result in the next row.
    QTest::newRow("unsigned integer, 3 bytes")
        << "BINARY;INTEGER;UNSIGNED;DEFAULT_LENGTH=3;DEFAULT_PRECISION=1" << "3 1..65535 on" << "8 1..65535 on"
        << "8 1..65535 on" << fixed0 << " off" << "(1 to 65535) (1 to 65535) (0 - Fixed)" << true;
    QTest::newRow("signed integer, 3 bytes")
        << "BINARY;INTEGER;DEFAULT_LENGTH=3;DEFAULT_PRECISION=1" << "3 1..65535 on" << "7 1..65535 on"
        << "7 1..65535 on" << fixed0 << " off" << "(1 to 65535) (1 to 65535) (0 - Fixed)" << true;
    // No digit count exists for 9 bytes, so the default precision of 1 stands.
    QTest::newRow("integer of 9 bytes keeps its default precision")
        << "BINARY;INTEGER;DEFAULT_LENGTH=9;DEFAULT_PRECISION=1" << "9 1..65535 on" << "1 1..65535 on"
        << "1 1..65535 on" << fixed0 << " off" << "(1 to 65535) (1 to 65535) (0 - Fixed)" << true;
    // Precision takes over the bounds of the length, here 1..8. Its own value of 20 lies outside,
    // so the upper bound is raised to 20; otherwise the default would break its own range.
    QTest::newRow("precision bounds widened to the integer's digits")
        << "BINARY;INTEGER;UNSIGNED;DEFAULT_LENGTH=8;DEFAULT_PRECISION=1;MAX_LENGTH=8" << "8 1..8 on"
        << "20 1..20 on" << "20 1..20 on" << fixed0 << " off" << "(1 to 8) (1 to 20) (0 - Fixed)" << true;
    // Twice 200 is 400, above the maximum length of 254, so the bound is raised to 400. The record
    // pane locks this precision while the grid leaves it editable.
    QTest::newRow("precision bounds widened to twice the length")
        << "BINARY;STRING;DEFAULT_LENGTH=200;DEFAULT_PRECISION=1;MAX_LENGTH=254" << "200 1..254 on"
        << "400 1..400 off" << "400 1..400 on" << fixed0 << " off" << "(1 to 254) (1 to 400) (0 - Fixed)" << true;
    QTest::newRow("flag as the last item")
        << "BINARY;DEFAULT_LENGTH=2;DEFAULT_PRECISION=1;INTEGER" << "2 1..65535 on" << "5 1..65535 on"
        << "5 1..65535 on" << fixed0 << " off" << "(1 to 65535) (1 to 65535) (0 - Fixed)" << true;
    // The class is read from the first item alone, so INTEGER has no effect here. With no class
    // the two views part: the record pane keeps the default precision of 1, the grid takes the
    // length of 2.
    QTest::newRow("class word not first is no class")
        << "DEFAULT_LENGTH=2;BINARY;INTEGER;DEFAULT_PRECISION=1" << "2 1..65535 on" << "1 1..65535 on"
        << "2 1..65535 on" << fixed0 << " off" << "(1 to 65535) (1 to 65535) (0 - Fixed)" << true;
    QTest::newRow("binary string: twice the length")
        << "BINARY;STRING;DEFAULT_LENGTH=6;DEFAULT_PRECISION=1" << "6 1..65535 on" << "12 1..65535 off"
        << "12 1..65535 on" << fixed0 << " off" << "(1 to 65535) (1 to 65535) (0 - Fixed)" << true;
    // STRING as the second item locks the precision in the record pane even under an unknown
    // class. The doubling needs BINARY, so the pane shows 3 and the grid the length of 6.
    QTest::newRow("other class, second item STRING")
        << "ABCDEF;STRING;DEFAULT_LENGTH=6;DEFAULT_PRECISION=3" << "6 1..65535 on" << "3 1..65535 off"
        << "6 1..65535 on" << fixed0 << " off" << "(1 to 65535) (1 to 65535) (0 - Fixed)" << true;
    QTest::newRow("binary, neither integer nor string")
        << "BINARY;DEFAULT_LENGTH=16;DEFAULT_PRECISION=16;MIN_LENGTH=1;MAX_LENGTH=254" << "16 1..254 on"
        << "16 1..254 on" << "16 1..254 on" << fixed0 << " off" << "(1 to 254) (1 to 254) (0 - Fixed)" << true;
    // The default precision of 9 is ignored: 5 packed bytes give 2 * 5 = 10 as the default and
    // lower bound and 11 as the upper one.
    QTest::newRow("packed")
        << "PACKED;DEFAULT_LENGTH=5;DEFAULT_PRECISION=9" << "5 1..65535 on" << "10 10..11 on" << "10 10..11 on"
        << fixed0 << " off" << "(1 to 65535) (10 to 11) (0 - Fixed)" << true;
    // Here STRING is the first item, not the second, so the record pane leaves the precision
    // editable.
    QTest::newRow("other class with a default precision")
        << "STRING;DEFAULT_LENGTH=6;DEFAULT_PRECISION=3" << "6 1..65535 on" << "3 1..65535 on" << "6 1..65535 on"
        << fixed0 << " off" << "(1 to 65535) (1 to 65535) (0 - Fixed)" << true;
    // A leading separator does not count as an empty first item, so PACKED is still the class.
    QTest::newRow("stored with its own enclosing separators")
        << ";PACKED;DEFAULT_LENGTH=5;DEFAULT_PRECISION=9;" << "5 1..65535 on" << "10 10..11 on" << "10 10..11 on"
        << fixed0 << " off" << "(1 to 65535) (10 to 11) (0 - Fixed)" << true;

    // Scale.
    QTest::newRow("default scale 0 is editable")
        << "DEFAULT_SCALE=0" << fixed0 << fixed0 << fixed0 << "0 -32..32 on" << " off"
        << "(0 - Fixed) (0 - Fixed) (-32 to 32)" << true;
    QTest::newRow("negative lower scale")
        << "DEFAULT_SCALE=-2;MIN_SCALE=-10;MAX_SCALE=0" << fixed0 << fixed0 << fixed0 << "-2 -10..0 on" << " off"
        << "(0 - Fixed) (0 - Fixed) (-10 to 0)" << true;
    // Reading this 0 as absent would open the lower bound to -32 and allow negative scales.
    QTest::newRow("scale bound written as 0 is a bound")
        << "DEFAULT_SCALE=2;MIN_SCALE=0;MAX_SCALE=9" << fixed0 << fixed0 << fixed0 << "2 0..9 on" << " off"
        << "(0 - Fixed) (0 - Fixed) (0 to 9)" << true;
    QTest::newRow("fixed scale") << "SCALE=3" << fixed0 << fixed0 << fixed0 << "3 3..3 off" << " off"
                                 << "(0 - Fixed) (0 - Fixed) (3 - Fixed)" << true;

    // Format.
    QTest::newRow("default format with a default length")
        << "DEFAULT_LENGTH=6;DEFAULT_FORMAT=YYMMDD" << "6 1..65535 on" << "6 6..6 off" << "6 6..6 off" << fixed0
        << "YYMMDD on" << "(1 to 65535) (6 - Fixed) (0 - Fixed)" << true;
    // FORMAT is locked in its own right, even though the length beside it is editable.
    QTest::newRow("format without a default format")
        << "DEFAULT_LENGTH=4;FORMAT=HHMM" << "4 1..65535 on" << "4 4..4 off" << "4 4..4 off" << fixed0 << "HHMM off"
        << "(1 to 65535) (4 - Fixed) (0 - Fixed)" << true;

    // Numbers with a fraction or blanks.
    QTest::newRow("a half goes to the even neighbour below")
        << "DEFAULT_LENGTH=2.5" << "2 1..65535 on" << "2 2..2 off" << "2 2..2 off" << fixed0 << " off"
        << "(1 to 65535) (2 - Fixed) (0 - Fixed)" << true;
    QTest::newRow("a half goes to the even neighbour above")
        << "DEFAULT_LENGTH=3.5;SCALE=-2.5" << "4 1..65535 on" << "4 4..4 off" << "4 4..4 off" << "-2 -2..-2 off"
        << " off" << "(1 to 65535) (4 - Fixed) (-2 - Fixed)" << true;
    QTest::newRow("blanks around a number")
        << "DEFAULT_LENGTH= 12 ;MAX_LENGTH=+20" << "12 1..20 on" << "12 12..12 off" << "12 12..12 off" << fixed0
        << " off" << "(1 to 20) (12 - Fixed) (0 - Fixed)" << true;

    // Malformed and hostile strings: an unreadable setting counts as absent.
    QTest::newRow("empty") << "" << fixed0 << fixed0 << fixed0 << fixed0 << " off"
                           << "(0 - Fixed) (0 - Fixed) (0 - Fixed)" << true;
    QTest::newRow("separators only") << QString(100000, QLatin1Char(';')) << fixed0 << fixed0 << fixed0 << fixed0
                                     << " off" << "(0 - Fixed) (0 - Fixed) (0 - Fixed)" << true;
    // An empty value is absent without being a problem, so LENGTH steps in as the fixed length.
    // The next row ends with the same numbers but is not clean, because abc cannot be read.
    QTest::newRow("empty value") << "DEFAULT_LENGTH=;LENGTH=5" << "5 5..5 off" << "5 5..5 off" << "5 5..5 off"
                                 << fixed0 << " off" << "(5 - Fixed) (5 - Fixed) (0 - Fixed)" << true;
    QTest::newRow("word for a number") << "DEFAULT_LENGTH=abc;LENGTH=5" << "5 5..5 off" << "5 5..5 off"
                                       << "5 5..5 off" << fixed0 << " off"
                                       << "(5 - Fixed) (5 - Fixed) (0 - Fixed)" << false;
    // Neither notation counts as a number, so both lengths are absent and the result is a fixed 0,
    // not 16 or 1000.
    QTest::newRow("hexadecimal and exponent")
        << "DEFAULT_LENGTH=0x10;LENGTH=1e3" << fixed0 << fixed0 << fixed0 << fixed0 << " off"
        << "(0 - Fixed) (0 - Fixed) (0 - Fixed)" << false;
    // One above the largest and one below the smallest 32-bit value. Both must be refused and not
    // wrap around.
    QTest::newRow("beyond 32 bits") << "DEFAULT_LENGTH=2147483648;LENGTH=-2147483649" << fixed0 << fixed0 << fixed0
                                    << fixed0 << " off" << "(0 - Fixed) (0 - Fixed) (0 - Fixed)" << false;
    QTest::newRow("thousands of digits")
        << "DEFAULT_LENGTH=" + QString(5000, QLatin1Char('9')) << fixed0 << fixed0 << fixed0 << fixed0 << " off"
        << "(0 - Fixed) (0 - Fixed) (0 - Fixed)" << false;
    QTest::newRow("unreadable scale bound leaves the range open")
        << "DEFAULT_SCALE=1;MIN_SCALE=low;MAX_SCALE=9" << fixed0 << fixed0 << fixed0 << "1 -32..9 on" << " off"
        << "(0 - Fixed) (0 - Fixed) (-32 to 9)" << false;
    // The unreadable setting acts as if it were missing: precision falls back to the locked
    // default length of 4, and the problem is still reported.
    QTest::newRow("unreadable default precision")
        << "DEFAULT_LENGTH=4;DEFAULT_PRECISION=many" << "4 1..65535 on" << "4 4..4 off" << "4 4..4 off" << fixed0
        << " off" << "(1 to 65535) (4 - Fixed) (0 - Fixed)" << false;
    // Twice 2000000000 is 4000000000, beyond 32 bits, so the value and both bounds stop at
    // 2147483647, and the cut is reported as a problem. The label still reads as a range although
    // both ends are equal, so "Fixed" does not follow from equal bounds alone.
    QTest::newRow("twice a huge packed length is cut to 32 bits")
        << "PACKED;DEFAULT_LENGTH=2000000000;DEFAULT_PRECISION=1" << "2000000000 1..65535 on"
        << "2147483647 2147483647..2147483647 on" << "2147483647 2147483647..2147483647 on" << fixed0 << " off"
        << "(1 to 65535) (2147483647 to 2147483647) (0 - Fixed)" << false;
    // The extremes themselves are readable and the row is clean. The default length lies far above
    // its upper bound of 65535 and is not pulled into the range.
    QTest::newRow("largest and smallest 32-bit values")
        << "DEFAULT_LENGTH=2147483647;MIN_LENGTH=-2147483648;SCALE=-2147483648" << "2147483647 -2147483648..65535 on"
        << "2147483647 2147483647..2147483647 off" << "2147483647 2147483647..2147483647 off"
        << "-2147483648 -2147483648..-2147483648 off" << " off"
        << "(-2147483648 to 65535) (2147483647 - Fixed) (-2147483648 - Fixed)" << true;
    // A doubled equals sign still yields 7. A tripled one makes the setting unreadable, so the
    // maximum falls back to 65535 and the row is not clean. Empty items and lone equals signs are
    // passed over.
    QTest::newRow("stray separators and equals signs")
        << "=;==;;DEFAULT_LENGTH==7;;MAX_LENGTH===9" << "7 1..65535 on" << "7 7..7 off" << "7 7..7 off" << fixed0 << " off"
        << "(1 to 65535) (7 - Fixed) (0 - Fixed)" << false;
}

void tst_LocalTypeRules::rules()
{
    QFETCH(QString, attributes);
    Check(attributes);
}

void tst_LocalTypeRules::freshCatalogTypes_data()
{
    QTest::addColumn<QString>("name");
    AddColumns();
    const QString fixed0 = QStringLiteral("0 0..0 off");
    QTest::newRow("STRING") << "STRING" << "10 1..254 on" << "10 10..10 off" << "10 10..10 off" << fixed0
                               << " off" << "(1 to 254) (10 - Fixed) (0 - Fixed)" << true;
    QTest::newRow("ZONED") << "ZONED" << "10 1..18 on" << "10 10..10 off" << "10 10..10 off"
                                    << "0 0..9 on" << " off" << "(1 to 18) (10 - Fixed) (0 to 9)" << true;
    // Packed precision of 10..11 follows from the default length of 5; the scale keeps its own
    // bounds of 0..9.
    QTest::newRow("PACKED_DECIMAL") << "PACKED_DECIMAL" << "5 1..16 on" << "10 10..11 on" << "10 10..11 on"
                                    << "2 0..9 on" << " off" << "(1 to 16) (10 to 11) (0 to 9)" << true;
    QTest::newRow("BINARY_INTEGER") << "BINARY_INTEGER" << "4 1..8 on" << "10 1..10 on" << "10 1..10 on" << fixed0
                                    << " off" << "(1 to 8) (1 to 10) (0 - Fixed)" << true;
    // 4 bytes have 10 digits with or without a sign, so this row equals the signed one. The upper
    // precision bound is raised from the maximum length of 8 to 10.
    QTest::newRow("UNSIGNED_INTEGER") << "UNSIGNED_INTEGER" << "4 1..8 on" << "10 1..10 on" << "10 1..10 on" << fixed0
                                      << " off" << "(1 to 8) (1 to 10) (0 - Fixed)" << true;
    QTest::newRow("FLOAT") << "FLOAT" << "8 8..8 off" << "15 15..15 off" << "15 15..15 off" << fixed0 << " off"
                           << "(8 - Fixed) (15 - Fixed) (0 - Fixed)" << true;
    // The length is fixed at 8, so both the precision copied from it and the format are locked.
    QTest::newRow("DATE") << "DATE" << "8 8..8 off" << "8 8..8 off" << "8 8..8 off" << fixed0
                                 << "YYYYMMDD off" << "(8 - Fixed) (8 - Fixed) (0 - Fixed)" << true;
    QTest::newRow("TIME") << "TIME" << "6 6..6 off" << "6 6..6 off" << "6 6..6 off" << fixed0
                                 << "HHMMSS off" << "(6 - Fixed) (6 - Fixed) (0 - Fixed)" << true;
    QTest::newRow("BINARY_DATA") << "BINARY_DATA" << "16 1..254 on" << "16 1..254 on" << "16 1..254 on" << fixed0
                                 << " off" << "(1 to 254) (1 to 254) (0 - Fixed)" << true;
}

void tst_LocalTypeRules::freshCatalogTypes()
{
    // The rows as the connection loaded them from a fresh catalog.
    QFETCH(QString, name);
    ScriptedPrompt prompt;
    CConnection *connection = Connections().Item(QStringLiteral("FRESH"));
    // Stops with a plain failure before a null pointer is used; the lookup of the type is checked
    // in the same way.
    QVERIFY(connection);
    const CLOCDT *type = connection->LOCDTs().Item(name);
    QVERIFY(type);
    Check(type->ATTRIBUTES);
}

void tst_LocalTypeRules::unreadableSettingIsNamed()
{
    // 12x must not be read as 12. The message quotes the setting as written, without the enclosing
    // separators, and the maximum falls back to 65535.
    const LocalTypeRules rules = LocalTypeRules::ForRecord(QStringLiteral(";DEFAULT_LENGTH=4;MAX_LENGTH=12x;"));
    QCOMPARE(rules.Problems,
             QStringList{"The setting MAX_LENGTH=12x is not a whole number of 32 bits and counts as absent."});
    QCOMPARE(Describe(rules.Length), QStringLiteral("4 1..65535 on"));
}

void tst_LocalTypeRules::packedPrecisionFollowsLength_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("packed");
    QTest::newRow("packed first") << "PACKED;DEFAULT_LENGTH=5" << true;
    QTest::newRow("packed after the stored separator") << ";PACKED;DEFAULT_LENGTH=5;" << true;
    // As with the class in the rules above, PACKED counts as the first item alone, a leading
    // separator aside, and with exact case.
    QTest::newRow("packed not first") << "DEFAULT_LENGTH=5;PACKED" << false;
    QTest::newRow("other case") << "packed;DEFAULT_LENGTH=5" << false;
    QTest::newRow("binary") << ";BINARY;INTEGER;" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_LocalTypeRules::packedPrecisionFollowsLength()
{
    QFETCH(QString, attributes);
    QFETCH(bool, packed);
    QCOMPARE(LocalTypeRules::IsPacked(attributes), packed);

    // The range runs from twice the length to one more, as 5 gives 10..11 and 50 gives 100..101.
    // Beyond 32 bits both ends are cut to the largest value.
    QCOMPARE(Describe(LocalTypeRules::PackedPrecision(5)), QStringLiteral("10 10..11 on"));
    QCOMPARE(LocalTypeRules::PackedPrecision(50).Label, QStringLiteral("(100 to 101)"));
    QCOMPARE(Describe(LocalTypeRules::PackedPrecision(2000000000)),
             QStringLiteral("2147483647 2147483647..2147483647 on"));
}

void tst_LocalTypeRules::integerDigits_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("unsignedDigits");
    QTest::addColumn<int>("signedDigits");
    QTest::newRow("0 bytes") << 0 << 0 << 0;
    // Decimal digits of the largest value for 1 to 8 bytes. Sign or no sign matters at 3, 5 and 8
    // bytes: 5 bytes reach 1099511627775 (13 digits) unsigned but 549755813887 (12) signed.
    const int unsignedDigits[] = {3, 5, 8, 10, 13, 15, 17, 20};
    const int signedDigits[] = {3, 5, 7, 10, 12, 15, 17, 19};
    for (int bytes = 1; bytes <= 8; ++bytes)
        QTest::addRow("%d bytes", bytes) << bytes << unsignedDigits[bytes - 1] << signedDigits[bytes - 1];
    // Outside 1 to 8 bytes the answer is 0, meaning that there is no digit count. That is how the
    // 9-byte integer in the rules table comes to keep its default precision.
    QTest::newRow("9 bytes") << 9 << 0 << 0;
    QTest::newRow("negative") << -1 << 0 << 0;
}

void tst_LocalTypeRules::integerDigits()
{
    QFETCH(int, bytes);
    QFETCH(int, unsignedDigits);
    QFETCH(int, signedDigits);
    QCOMPARE(LocalTypeRules::IntegerDigits(bytes, true), unsignedDigits);
    QCOMPARE(LocalTypeRules::IntegerDigits(bytes, false), signedDigits);
}

KX_CORE_TEST_MAIN(tst_LocalTypeRules)
#include "tst_LocalTypeRules.moc"
