#include "PaintCounter.h"
#include "ShellTestSupport.h"
#include "TestMain.h"

#include "shell/kit/PacedStatus.h"
#include "shell/window/StatusLine.h"
#include "shell/window/mdiMain.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>

using namespace ShellTestSupport;

// The progress texts of a long loop reach the status line at a pace, and
// the last one always arrives, while each step of the work is painted
// before it runs: the main window's status line and a dialog's own label
// take their texts through PacedStatus.
class tst_PacedStatus : public QObject {
    Q_OBJECT
private slots:
    void theLineShowsTheFirstTextAtOnceAndABurstAtTheEventLoop();
    void aTextAfterTheIntervalIsPaintedAtOnce();
    void eachStepIsPaintedBeforeItRuns_data();
    void eachStepIsPaintedBeforeItRuns();
    void heldTextsWaitForTheLetGo();
    void theTextHeldBackIsPaintedBeforeALongStatement();
    void theMainWindowPaintsAHandfulForThousandsOfTexts();
    void textsThroughTheRouterGoStraightToTheLine();
    void aDialogsOwnLabelTakesTheTextsAtThePace_data();
    void aDialogsOwnLabelTakesTheTextsAtThePace();
};

namespace {

// The texts a label was painted with, each once, in order.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QLabel *label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const QString text = static_cast<QLabel *>(watched)->text();
            if (texts.isEmpty() || texts.last() != text)
                texts << text;
        }
        return false;
    }
};

// A status bar with its line, shown as the main window shows it.
struct Bar {
    explicit Bar(int intervalMs) : label(new QLabel(&bar)), line(label, &bar, intervalMs)
    {
        bar.addWidget(label, 1);
        bar.resize(400, 30);
        bar.show();
        QCoreApplication::processEvents();
    }
    QStatusBar bar;
    QLabel *label;
    StatusLine line;
};

}

// The first text of a loop is painted at once, so that a message before
// long work shows; the texts that follow within the interval cost no
// painting and
// never reach the label, whose every new text is laid out and told to a
// screen reader. The last of them is painted as soon as control returns
// to the event loop. Passwords are hidden in what is shown.
void tst_PacedStatus::theLineShowsTheFirstTextAtOnceAndABurstAtTheEventLoop()
{
    Bar status(60000);
    const PaintCounter paints(&status.bar);
    const PaintedTexts painted(status.label);
    const QString first = QStringLiteral("Clearing the catalog of DSN=SALES;PWD=********;");
    status.line.SayInLoop(QStringLiteral("Clearing the catalog of DSN=SALES;PWD=secret;"));
    QCOMPARE(paints.paints, 1);
    QCOMPARE(status.label->text(), first);
    for (int i = 1; i <= 1000; ++i)
        status.line.SayInLoop(QStringLiteral("Step %1").arg(i));
    QCOMPARE(paints.paints, 1);
    QCOMPARE(status.label->text(), first);
    QCOMPARE(status.line.Text(), QStringLiteral("Step 1000"));
    QCoreApplication::processEvents();
    QCOMPARE(status.label->text(), QStringLiteral("Step 1000"));
    QCOMPARE(painted.texts, QStringList({first, QStringLiteral("Step 1000")}));
    QCOMPARE(status.line.Text(), QStringLiteral("Step 1000"));
}

// Once the line has stood for the interval, a new text is painted at once;
// the text it shows already costs nothing.
void tst_PacedStatus::aTextAfterTheIntervalIsPaintedAtOnce()
{
    Bar status(0);
    const PaintCounter paints(&status.bar);
    status.line.SayInLoop(QStringLiteral("one"));
    status.line.SayInLoop(QStringLiteral("two"));
    QCOMPARE(status.label->text(), QStringLiteral("two"));
    QCOMPARE(paints.paints, 2);
    status.line.SayInLoop(QStringLiteral("two"));
    QCOMPARE(paints.paints, 2);
    status.line.SayInLoop(QString());
    QCOMPARE(status.label->text(), QString());
    QCOMPARE(status.line.Text(), QString());
}

// A step of the work is painted as it is given, whatever came just before
// it: a command gives its steps within moments of each other, and the
// statement that follows the last may run for seconds with no event loop,
// so a step kept back for the pace would stand unseen behind the one
// before it. A loop's text still waiting is dropped, never painted over
// the step.
void tst_PacedStatus::eachStepIsPaintedBeforeItRuns_data()
{
    QTest::addColumn<QStringList>("loop");
    QTest::newRow("after a step") << QStringList();
    QTest::newRow("after a loop's burst") << QStringList({"Row 1", "Row 2", "Row 3"});
}

void tst_PacedStatus::eachStepIsPaintedBeforeItRuns()
{
    QFETCH(QStringList, loop);
    Bar status(60000);
    const PaintedTexts painted(status.label);
    status.line.Say(QStringLiteral("Ready"));
    QCOMPARE(painted.texts, QStringList{"Ready"});
    for (const QString &text : loop)
        status.line.SayInLoop(text);
    const QStringList steps{"Deleting Database", "Deleting Tables", "Deleting Columns"};
    QStringList seen;
    for (const QString &step : steps) {
        status.line.Say(step);
        seen << painted.texts.last();
    }
    QCOMPARE(seen, steps);
    QCoreApplication::processEvents();
    QCOMPARE(painted.texts, QStringList{"Ready"} + steps);
    QCOMPARE(status.line.Text(), steps.last());
}

// Held texts reach the label only when the outermost hold lets go, and
// then only the last; the event loop does not write them meanwhile.
void tst_PacedStatus::heldTextsWaitForTheLetGo()
{
    Bar status(0);
    status.line.Say(QStringLiteral("Ready"));
    status.line.Hold(true);
    status.line.Hold(true);
    status.line.Say(QStringLiteral("Collapse"));
    status.line.Say(QStringLiteral("Working"));
    QCoreApplication::processEvents();
    status.line.Hold(false);
    QCOMPARE(status.label->text(), QStringLiteral("Ready"));
    QCOMPARE(status.line.Text(), QStringLiteral("Working"));
    status.line.Hold(false);
    QCOMPARE(status.label->text(), QStringLiteral("Working"));
}

// Before a statement that may run long, the loop's text held back for the
// pace is painted at once, so that the line names what the statement works
// on; with nothing held back, nothing is painted, and a held line stays as
// it is.
void tst_PacedStatus::theTextHeldBackIsPaintedBeforeALongStatement()
{
    Bar status(60000);
    const PaintedTexts painted(status.label);
    status.line.SayInLoop(QStringLiteral("Processing Table 'T1'"));
    status.line.SayInLoop(QStringLiteral("Processing Table 'T2'"));
    QCOMPARE(status.label->text(), QStringLiteral("Processing Table 'T1'"));
    status.line.ShowWaiting();
    QCOMPARE(status.label->text(), QStringLiteral("Processing Table 'T2'"));
    QCOMPARE(painted.texts, (QStringList{"Processing Table 'T1'", "Processing Table 'T2'"}));
    const PaintCounter paints(&status.bar);
    status.line.ShowWaiting();
    QCOMPARE(paints.paints, 0);
    status.line.SayInLoop(QStringLiteral("Processing Table 'T3'"));
    status.line.Hold(true);
    status.line.ShowWaiting();
    QCOMPARE(status.label->text(), QStringLiteral("Processing Table 'T2'"));
    status.line.Hold(false);
    QCOMPARE(status.label->text(), QStringLiteral("Processing Table 'T3'"));
}

// Through the main window as the program's loops reach it: thousands of
// texts paint its status bar a handful of times, not once each, and the
// line ends on the last.
void tst_PacedStatus::theMainWindowPaintsAHandfulForThousandsOfTexts()
{
    MainWindowSession session;
    mdiMain &main = session.Main();
    main.resize(800, 600);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto *label = main.findChild<QLabel *>(QStringLiteral("Status"));
    QVERIFY(label);
    const PaintCounter paints(main.statusBar());
    constexpr int Texts = 10000;
    for (int i = 1; i <= Texts; ++i)
        main.LoopStatus(QStringLiteral("Reording Field 'F%1'").arg(i));
    QCOMPARE(main.StatusText(), QStringLiteral("Reording Field 'F%1'").arg(Texts));
    QTRY_COMPARE(label->text(), QStringLiteral("Reording Field 'F%1'").arg(Texts));
    QVERIFY2(paints.paints <= 10, qPrintable(QString::number(paints.paints)));
    QCOMPARE(session.Close(), 0);
}

// A loop tells the router each text as it comes, and a command each step:
// the line answers the last, whether it is shown yet or not.
void tst_PacedStatus::textsThroughTheRouterGoStraightToTheLine()
{
    MainWindowSession session;
    PaneRouter &router = session.Main();
    router.LoopStatus("Copying Table 'A' ...");
    router.LoopStatus("Copying Table 'B' ...");
    QCOMPARE(session.Main().StatusText(), QStringLiteral("Copying Table 'B' ..."));
    router.Status("Copying Table 'C' ...");
    QCOMPARE(session.Main().StatusText(), QStringLiteral("Copying Table 'C' ..."));
    QCOMPARE(session.Close(), 0);
}

// Texts shown through a function of the caller's, as a dialog shows them
// in its own label: the first at once, the last when the loop ends or is
// flushed, none when the loop ended on something else to show, and a step
// at once in place of the one waiting.
void tst_PacedStatus::aDialogsOwnLabelTakesTheTextsAtThePace_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("the loop ends") << "ends" << QStringList{"Line 1", "Line 3"};
    QTest::newRow("flushed") << "flush" << QStringList{"Line 1", "Line 3"};
    QTest::newRow("halted") << "forget" << QStringList{"Line 1"};
    QTest::newRow("a step") << "step" << QStringList{"Line 1", "Summary"};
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
        } else if (end == "step") {
            progress.SayNow("Summary");
            QCOMPARE(label, shown);
        }
    }
    QCOMPARE(label, shown);
}

KX_TEST_MAIN(tst_PacedStatus)
#include "tst_PacedStatus.moc"
