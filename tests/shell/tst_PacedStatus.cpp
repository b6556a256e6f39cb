#include "ShellTestSupport.h"
#include "TestMain.h"

#include "shell/kit/PacedStatus.h"
#include "shell/window/mdiMain.h"

using namespace ShellTestSupport;

// The progress texts of a long loop reach the status line at a pace, and
// the last one always arrives.
class tst_PacedStatus : public QObject {
    Q_OBJECT
private slots:
    void textsWithinTheIntervalWaitAndTheLastArrives();
    void aTextAfterTheIntervalIsShownAtOnce();
    void aDialogsOwnLabelTakesTheTextsAtThePace_data();
    void aDialogsOwnLabelTakesTheTextsAtThePace();
};

void tst_PacedStatus::textsWithinTheIntervalWaitAndTheLastArrives()
{
    MainWindowSession session;
    {
        PacedStatus progress(&session.Main(), 60000);
        progress.Say("Copying Table 'A' ...");
        progress.Say("Copying Table 'B' ...");
        progress.Say("Copying Table 'C' ...");
        QCOMPARE(session.Main().StatusText(), QStringLiteral("Copying Table 'A' ..."));
    }
    QCOMPARE(session.Main().StatusText(), QStringLiteral("Copying Table 'C' ..."));
    QCOMPARE(session.Close(), 0);
}

void tst_PacedStatus::aTextAfterTheIntervalIsShownAtOnce()
{
    MainWindowSession session;
    {
        PacedStatus progress(&session.Main(), 0);
        progress.Say("one");
        QTest::qWait(2);
        progress.Say("two");
        QCOMPARE(session.Main().StatusText(), QStringLiteral("two"));
    }
    QCOMPARE(session.Close(), 0);
}

// Texts shown through a function of the caller's, as a dialog shows them
// in its own label: the first at once, the last when the loop ends or is
// flushed, none when the loop ended on something else to show.
void tst_PacedStatus::aDialogsOwnLabelTakesTheTextsAtThePace_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("the loop ends") << "ends" << QStringList{"Line 1", "Line 3"};
    QTest::newRow("flushed") << "flush" << QStringList{"Line 1", "Line 3"};
    QTest::newRow("halted") << "forget" << QStringList{"Line 1"};
}

void tst_PacedStatus::aDialogsOwnLabelTakesTheTextsAtThePace()
{
    QFETCH(QString, end);
    QFETCH(QStringList, shown);
    QStringList label;
    {
        PacedStatus progress([&label](const QString &text) { label << text; }, 60000);
        progress.Say("Line 1");
        progress.Say("Line 2");
        progress.Show([&label] { label << "Line 3"; });
        QCOMPARE(label, QStringList{"Line 1"});
        if (end == "flush") {
            progress.Flush();
            QCOMPARE(label, shown);
        } else if (end == "forget") {
            progress.Forget();
        }
    }
    QCOMPARE(label, shown);
}

KX_TEST_MAIN(tst_PacedStatus)
#include "tst_PacedStatus.moc"
