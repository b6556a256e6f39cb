/*
 * Puts FormatBuilder through its paces: Begin sets a start text, Append and DeleteLast change it,
 * and Format, Example and Result are read back. Tables pair a format with the example it must
 * give, and the same expectation is put to the static MakeExample and to a builder object, so the
 * two cannot drift apart. Apart from the clock test, builders come from one helper with a frozen
 * clock and the C locale, which keeps the expected texts the same on any day and machine. Where a
 * builder is used, Begin comes first, because the later calls work on the text it sets.
 */
#include "CoreTestMain.h"

#include "core/types/FormatBuilder.h"

// Lets Kind travel through QVariant, which the addColumn and QFETCH calls for the "kind" column
// depend on; the macro has to stand at global scope.
Q_DECLARE_METATYPE(FormatBuilder::Kind)

// The date and time format builders without their dialogs, on a fixed clock:
// 7 March 2026, 09:05:04.
class tst_FormatBuilder : public QObject {
    Q_OBJECT
private slots:
    void example_data();
    void example();
    void deleteLast_data();
    void deleteLast();
    void buttonsBuildTheirText_data();
    void buttonsBuildTheirText();
    void exampleFollowsTheClock();
    void lengthLimit_data();
    void lengthLimit();
    void resultAndFreshStart();
    void buttons();
};

namespace {

// Day, month, hour, minute and second all have one digit, so a lost leading zero shows up in the
// expected texts.
const QDateTime Moment(QDate(2026, 3, 7), QTime(9, 5, 4));

FormatBuilder Builder(FormatBuilder::Kind kind)
{
    // The lambda needs no capture because Moment has static storage. The C locale fixes the month
    // name to the English "Mar", whatever the language of the machine.
    return FormatBuilder(kind, [] { return Moment; }, QLocale::c());
}

}

void tst_FormatBuilder::example_data()
{
    QTest::addColumn<FormatBuilder::Kind>("kind");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    const auto date = FormatBuilder::Kind::Date;
    const auto time = FormatBuilder::Kind::Time;
    QTest::newRow("day, month, year") << date << "DD/MM/YYYY" << "07/03/2026";
    QTest::newRow("short year and month name") << date << "YY-MMM" << "26-Mar";
    // Tokens are matched from the left, longest first: YYYY gives 2026 and the fifth Y, no token
    // by itself, is copied. In the next row MMM gives Mar and the remaining MM gives 03.
    QTest::newRow("five Y: the long year first") << date << "YYYYY" << "2026Y";
    QTest::newRow("five M: the name first") << date << "MMMMM" << "Mar03";
    QTest::newRow("lower-case date letters are no tokens") << date << "yyyy-dd" << "yyyy-dd";
    QTest::newRow("time tokens in a date") << date << "hh:mm" << "hh:mm";
    // Holds all nine separator texts, the blank included; the doubled backslash is one character
    // in the format. None of them may be swallowed or changed between two tokens.
    QTest::newRow("every separator") << date << "DD_;-.,/\\: MM" << "07_;-.,/\\: 03";
    QTest::newRow("letters beyond ASCII kept") << date << "DD€MM" << "07€03";
    QTest::newRow("empty date") << date << "" << "";
    QTest::newRow("hours, minutes, seconds") << time << "hh:mm:ss" << "09:05:04";
    QTest::newRow("hundredths always 00") << time << "hh:mm:ss.cc" << "09:05:04.00";
    QTest::newRow("upper-case time letters are no tokens") << time << "HHMMSS" << "HHMMSS";
    QTest::newRow("date tokens in a time") << time << "YYYY" << "YYYY";
    QTest::newRow("odd letter after a token") << time << "hhh" << "09h";
}

void tst_FormatBuilder::example()
{
    QFETCH(FormatBuilder::Kind, kind);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    // The static function and the builder get the same kind, text, moment and locale. Begin alone
    // must already make the example, since nothing is appended here.
    QCOMPARE(FormatBuilder::MakeExample(kind, format, Moment, QLocale::c()), expected);
    FormatBuilder builder = Builder(kind);
    builder.Begin(format);
    QCOMPARE(builder.Format(), format);
    QCOMPARE(builder.Example(), expected);
}

void tst_FormatBuilder::deleteLast_data()
{
    QTest::addColumn<FormatBuilder::Kind>("kind");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("removed");
    const auto date = FormatBuilder::Kind::Date;
    const auto time = FormatBuilder::Kind::Time;
    QTest::newRow("long year whole") << date << "DD/MM/YYYY" << "DD/MM/" << true;
    // Deletion takes the longest token at the end: MMM goes and MM stays, although reading from
    // the left would split the same text into MMM and MM.
    QTest::newRow("five M lose three") << date << "MMMMM" << "MM" << true;
    QTest::newRow("month name") << date << "DD MMM" << "DD " << true;
    QTest::newRow("short year") << date << "YY" << "" << true;
    QTest::newRow("day") << date << "MM-DD" << "MM-" << true;
    QTest::newRow("a single separator") << date << "/" << "" << true;
    // Lower-case letters are no date tokens, so yyyy loses one letter and not four. The token list
    // of the builder's own kind decides, as the hh row shows for a date.
    QTest::newRow("lower case one at a time") << date << "yyyy" << "yyy" << true;
    QTest::newRow("time token in a date") << date << "hh" << "h" << true;
    QTest::newRow("empty date") << date << "" << "" << false;
    // Formats written by other tools: a letter goes whole, with its marks.
    QTest::newRow("a letter outside the basic plane")
        << date << QStringLiteral("YYYYMMD\U0001F600") << "YYYYMMD" << true;
    // The emoji takes two UTF-16 units. Removing one unit would leave half a surrogate pair, and
    // removing a token would wrongly take the YYYY before it.
    QTest::newRow("a letter outside the basic plane after a token")
        << date << QStringLiteral("YYYY\U0001F600") << "YYYY" << true;
    QTest::newRow("a letter and its combining mark") << date << QStringLiteral("DD/MMe\u0301") << "DD/MM" << true;
    QTest::newRow("a letter and two marks") << date << QStringLiteral("YYa\u0301\u0323") << "YY" << true;
    // The mark belongs to the second D, so the text no longer ends in the token DD. The D goes
    // with its mark and the first D stays, giving MMD.
    QTest::newRow("a mark on a token's last letter") << date << QStringLiteral("MMDD\u0301") << "MMD" << true;
    QTest::newRow("time, a letter outside the basic plane")
        << time << QStringLiteral("hh:\U0001F600") << "hh:" << true;
    QTest::newRow("minutes") << time << "hh:mm" << "hh:" << true;
    QTest::newRow("hundredths") << time << "hh:mm:ss.cc" << "hh:mm:ss." << true;
    QTest::newRow("upper-case time letters") << time << "HH" << "H" << true;
    QTest::newRow("empty time") << time << "" << "" << false;
}

void tst_FormatBuilder::deleteLast()
{
    QFETCH(FormatBuilder::Kind, kind);
    QFETCH(QString, format);
    QFETCH(QString, after);
    QFETCH(bool, removed);
    FormatBuilder builder = Builder(kind);
    builder.Begin(format);
    QCOMPARE(builder.DeleteLast(), removed);
    QCOMPARE(builder.Format(), after);
    // The example must be made again from the shortened text. With nothing to delete, the text and
    // its example stay as Begin made them.
    QCOMPARE(builder.Example(), FormatBuilder::MakeExample(kind, after, Moment, QLocale::c()));
}

void tst_FormatBuilder::buttonsBuildTheirText_data()
{
    QTest::addColumn<FormatBuilder::Kind>("kind");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("day/month/year") << FormatBuilder::Kind::Date
                                    << QStringList{"Day", "/", "Month (01)", "/", "Year (1998)"} << "DD/MM/YYYY"
                                    << "07/03/2026";
    QTest::newRow("year, name, day with spaces")
        << FormatBuilder::Kind::Date
        << QStringList{"Year (98)", " (Space)", "Month (Jan)", " (Space)", "Day"} << "YY MMM DD" << "26 Mar 07";
    QTest::newRow("hours:minutes:seconds") << FormatBuilder::Kind::Time
                                           << QStringList{"Hours", ":", "Minutes", ":", "Seconds"} << "hh:mm:ss"
                                           << "09:05:04";
}

void tst_FormatBuilder::buttonsBuildTheirText()
{
    QFETCH(FormatBuilder::Kind, kind);
    QFETCH(QStringList, captions);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    // Captions are looked up in both lists joined, as one pool. A caption used twice in the tables
    // would find the first button that bears it.
    const QList<FormatBuilder::Button> buttons = FormatBuilder::Components(kind) + FormatBuilder::Separators();
    FormatBuilder builder = Builder(kind);
    builder.Begin(QString());
    for (const QString &caption : captions) {
        const auto button = std::find_if(buttons.begin(), buttons.end(),
                                         [&](const FormatBuilder::Button &b) { return b.Caption == caption; });
        // A caption without a button ends the test here, before the end iterator would be
        // dereferenced in the next line; the message names the caption.
        QVERIFY2(button != buttons.end(), qPrintable(caption));
        QVERIFY(builder.Append(button->Text));
    }
    QCOMPARE(builder.Format(), format);
    QCOMPARE(builder.Example(), expected);
}

void tst_FormatBuilder::exampleFollowsTheClock()
{
    // The example is made again at each change, from the clock at that moment.
    int tick = 0;
    // The clock moves on one second per call, so the example tells which call made it: Begin reads
    // 04, Append 05 and DeleteLast 06. The lambda holds tick by reference, so tick has to outlive
    // the builder.
    FormatBuilder builder(FormatBuilder::Kind::Time, [&] { return Moment.addSecs(tick++); });
    builder.Begin(QStringLiteral("ss"));
    QCOMPARE(builder.Example(), QStringLiteral("04"));
    builder.Append(QStringLiteral(":"));
    QCOMPARE(builder.Example(), QStringLiteral("05:"));
    builder.DeleteLast();
    QCOMPARE(builder.Example(), QStringLiteral("06"));
    // Three calls for three changes: reading Example must not ask the clock again.
    QCOMPARE(tick, 3);

    // Without a clock, today's date.
    FormatBuilder today(FormatBuilder::Kind::Date);
    today.Begin(QStringLiteral("YYYY"));
    QCOMPARE(today.Example(), QString::number(QDate::currentDate().year()));
}

void tst_FormatBuilder::lengthLimit_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("appended");
    QTest::addColumn<QString>("after");
    // One character below the limit of 254, so a single "/" still fits while YY would make 255.
    const QString x253(253, QLatin1Char('x'));
    QTest::newRow("254 characters accepted") << x253 << "/" << x253 + "/";
    QTest::newRow("255 characters refused") << x253 + "/" << "/" << x253 + "/";
    QTest::newRow("a token that would pass the limit") << x253 << "YY" << x253;
    // 251 + 2 + 2 makes 255, so the second YY is refused whole. The first must stay YY and not
    // grow into YYY or YYYY.
    QTest::newRow("YY after YY at the limit keeps the first YY")
        << QString(251, QLatin1Char('x')) + "YY" << "YY" << QString(251, QLatin1Char('x')) + "YY";
    // The limit applies to Append and not to Begin: 300 characters are kept uncut, but nothing
    // more can be added.
    QTest::newRow("a longer text passed in stays") << QString(300, QLatin1Char('x')) << "-"
                                                   << QString(300, QLatin1Char('x'));
}

void tst_FormatBuilder::lengthLimit()
{
    QFETCH(QString, start);
    QFETCH(QString, appended);
    QFETCH(QString, after);
    FormatBuilder builder = Builder(FormatBuilder::Kind::Date);
    builder.Begin(start);
    // Append reports whether it changed the text, so the expected result follows from comparing
    // the two columns.
    QCOMPARE(builder.Append(appended), after != start);
    QCOMPARE(builder.Format(), after);
    QCOMPARE(builder.Example(), FormatBuilder::MakeExample(FormatBuilder::Kind::Date, after, Moment, QLocale::c()));
    QVERIFY(builder.DeleteLast());
    // Deleting still works at and beyond the limit. A text ending in YY loses two characters, the
    // others one; a new row ending in a longer token would need its own length here.
    QCOMPARE(builder.Format().size(), after.size() - (after.endsWith(QLatin1String("YY")) ? 2 : 1));
}

void tst_FormatBuilder::resultAndFreshStart()
{
    FormatBuilder builder = Builder(FormatBuilder::Kind::Date);
    builder.Begin(QStringLiteral("DD"));
    builder.Append(QStringLiteral("/"));
    // True returns the edited text, false the text last given to Begin, as for a dialog that is
    // accepted or cancelled.
    QCOMPARE(builder.Result(true), QStringLiteral("DD/"));
    QCOMPARE(builder.Result(false), QStringLiteral("DD"));

    // A second use starts from its own text only.
    builder.Begin(QStringLiteral("MM"));
    QCOMPARE(builder.Format(), QStringLiteral("MM"));
    QCOMPARE(builder.Example(), QStringLiteral("03"));
    QCOMPARE(builder.Result(false), QStringLiteral("MM"));
    QCOMPARE(builder.Result(true), QStringLiteral("MM"));
}

void tst_FormatBuilder::buttons()
{
    QCOMPARE(FormatBuilder::Caption(FormatBuilder::Kind::Date), QStringLiteral("Date Format"));
    QCOMPARE(FormatBuilder::Caption(FormatBuilder::Kind::Time), QStringLiteral("Time Format"));

    // Joins caption, text and tooltip with bars, so one comparison covers the fields, the order
    // and the number of buttons. An empty tooltip leaves a bar at the end, as with the components
    // and the blank.
    auto describe = [](const QList<FormatBuilder::Button> &buttons) {
        QStringList out;
        for (const FormatBuilder::Button &b : buttons)
            out << b.Caption + QLatin1Char('|') + b.Text + QLatin1Char('|') + b.ToolTip;
        return out;
    };
    QCOMPARE(describe(FormatBuilder::Components(FormatBuilder::Kind::Date)),
             (QStringList{"Year (98)|YY|", "Year (1998)|YYYY|", "Month (01)|MM|", "Month (Jan)|MMM|", "Day|DD|"}));
    QCOMPARE(describe(FormatBuilder::Components(FormatBuilder::Kind::Time)),
             (QStringList{"Hours|hh|", "Minutes|mm|", "Seconds|ss|"}));
    QCOMPARE(describe(FormatBuilder::Separators()),
             (QStringList{"_|_|Underscore", ";|;|Semi-Collon", "-|-|Hyphen", ".|.|Full Stop", ",|,|Comma",
                          "/|/|Forward Slash", "\\|\\|Back Slash", ":|:|Collon", " (Space)| |"}));
}

KX_CORE_TEST_MAIN(tst_FormatBuilder)
#include "tst_FormatBuilder.moc"
