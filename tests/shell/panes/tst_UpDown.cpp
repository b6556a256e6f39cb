/*
 * Checks that a spinner's arrow buttons step the number in its buddy line edit, and that the
 * bounds act on a step, not on text set in the box. The first test builds a new pane for each data
 * row, clicks one arrow and compares the box's text. The second sets the text directly and counts
 * change signals.
 */
#include "TestMain.h"

#include "shell/panes/UpDown.h"

#include <QLineEdit>
#include <QToolButton>

class tst_UpDown : public QObject {
    Q_OBJECT
private slots:
    void stepsWithinTheBounds_data();
    void stepsWithinTheBounds();
    void boxKeepsAnyText();
};

void tst_UpDown::stepsWithinTheBounds_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("increment");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("result");

    QTest::newRow("up") << 0 << 65535 << 1 << "5" << true << "6";
    QTest::newRow("down") << 0 << 65535 << 1 << "5" << false << "4";
    QTest::newRow("up at the maximum") << 0 << 10 << 1 << "10" << true << "10";
    QTest::newRow("down at the minimum") << 1 << 254 << 1 << "1" << false << "1";
    // A start outside the bounds ends on the bound it lies beyond: 999 comes back to 254, and -3
    // in the next row is raised to 1.
    QTest::newRow("up from above the maximum") << 1 << 254 << 1 << "999" << true << "254";
    QTest::newRow("down from below the minimum") << 1 << 254 << 1 << "-3" << false << "1";
    QTest::newRow("empty box") << 1 << 254 << 1 << "" << true << "1";
    QTest::newRow("no number") << 1 << 254 << 1 << "abc" << false << "1";
    QTest::newRow("fixed value") << 8 << 8 << 1 << "3" << true << "8";
    // 97 + 5 would be 102, so the step is cut short at 100, not refused.
    QTest::newRow("step of 5") << 0 << 100 << 5 << "97" << true << "100";
}

void tst_UpDown::stepsWithinTheBounds()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, increment);
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, result);

    QWidget pane;
    auto *box = new QLineEdit(&pane);
    auto *spinner = new UpDown(&pane);
    spinner->SetBuddy(box);
    spinner->SetMin(min);
    spinner->SetMax(max);
    spinner->SetIncrement(increment);
    box->setText(text);
    // The arrows are found by object name, so renaming them in the spinner breaks this lookup.
    QTest::mouseClick(spinner->findChild<QToolButton *>(up ? QStringLiteral("up") : QStringLiteral("down")),
                      Qt::LeftButton);
    QCOMPARE(box->text(), result);
}

void tst_UpDown::boxKeepsAnyText()
{
    QWidget pane;
    auto *box = new QLineEdit(&pane);
    auto *spinner = new UpDown(&pane);
    spinner->SetBuddy(box);
    spinner->SetMin(0);
    spinner->SetMax(10);
    for (const QString text : {"", "99", "-1", "x"}) {
        box->setText(text);
        QCOMPARE(box->text(), text);
    }
    int changes = 0;
    connect(box, &QLineEdit::textChanged, box, [&] { ++changes; });
    box->setText(QStringLiteral("10"));
    // Going from "x" to "10" raises textChanged itself, so the count starts over before the step
    // at the maximum.
    changes = 0;
    spinner->StepUp();
    QCOMPARE(changes, 0);
}

KX_TEST_MAIN(tst_UpDown)
#include "tst_UpDown.moc"
