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

KX_TEST_MAIN(tst_PacedStatus)
#include "tst_PacedStatus.moc"
