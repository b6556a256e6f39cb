/*
 * Drives DialogPane through a tiny subclass and checks the link between a dialog's place on screen
 * and the settings. A dialog is prepared, moved and closed, and its position then goes through the
 * settings store to the next dialog of the same name. The store counts 15 units to a pixel, which
 * the expected numbers rely on. init empties it before every test and data row, so a position kept
 * by one cannot place a dialog in the next.
 */
#include "ShellTestSupport.h"
#include "TestMain.h"

#include "shell/kit/DialogPane.h"

#include <QScreen>
#include <QTimer>

using namespace ShellTestSupport;

namespace {

// A dialog of the smallest kind: it is prepared when given a value, and its
// OK accepts.
class ProbeDialog : public DialogPane {
public:
    ProbeDialog(bool saves, QWidget *parent = nullptr)
        : DialogPane(QStringLiteral("frmProbe"), QStringLiteral("Probe"), {QStringLiteral("frmProbe"), saves}, parent)
    {
        dialog()->resize(200, 100);
    }

    void cmdOK_Click() override
    {
        ++oks;
        dialog()->accept();
    }

    // Prepared as Display prepares it, not shown.
    bool Prepare(const QStringList &values) { return PrepareValues(values); }

    int oks = 0;

protected:
    bool PrepareValues(const QStringList &values) override
    {
        // Display of an empty list answers -1 because this refuses it. With a value, Place puts
        // the window in position before it is shown.
        if (values.isEmpty())
            return false;
        Place();
        return true;
    }
};

}

// The base of the modal dialogs: where a dialog opens and what closing it
// stores, OK and Cancel pressed without running it, Display's answer.
class tst_DialogPane : public QObject {
    Q_OBJECT
private slots:
    void init() { ClearSettings(); }
    void opensCentredThenWhereItWasLeft_data();
    void opensCentredThenWhereItWasLeft();
    void okAndCancelWithoutRunningIt();
    void displayRunsItModally();
};

void tst_DialogPane::opensCentredThenWhereItWasLeft_data()
{
    QTest::addColumn<bool>("saves");
    QTest::newRow("keeps its position") << true;
    QTest::newRow("keeps none") << false;
}

void tst_DialogPane::opensCentredThenWhereItWasLeft()
{
    QFETCH(bool, saves);
    QPoint centred;
    {
        ProbeDialog probe(saves);
        QVERIFY(probe.isHidden());
        QCOMPARE(probe.dialog()->objectName(), QStringLiteral("frmProbe"));
        QCOMPARE(probe.dialog()->windowTitle(), QStringLiteral("Probe"));
        QVERIFY(probe.dialog()->isModal());
        QVERIFY(probe.Prepare({"x"}));
        QDialog *window = probe.dialog();
        const QRect screen = window->screen()->geometry();
        // Half of what the window leaves free: a screen 800 wide and a window 200 wide give x =
        // 300.
        centred = QPoint((screen.width() - window->width()) / 2, (screen.height() - window->height()) / 2);
        QCOMPARE(window->pos(), centred);
        window->move(100, 200);
        probe.cmdCancel_Click();
        QCOMPARE(window->result(), int(QDialog::Rejected));
    }
    // Cancel stores the position just as OK does: 100 and 200 pixels times 15 are 1500 and 3000.
    QCOMPARE(Stored("frmProbe", "Left"), saves ? QStringLiteral("1500") : QString());
    QCOMPARE(Stored("frmProbe", "Top"), saves ? QStringLiteral("3000") : QString());
    ProbeDialog again(saves);
    QVERIFY(again.Prepare({"x"}));
    QCOMPARE(again.dialog()->pos(), saves ? QPoint(100, 200) : centred);
}

void tst_DialogPane::okAndCancelWithoutRunningIt()
{
    ProbeDialog probe(true);
    QVERIFY(probe.Prepare({"x"}));
    probe.dialog()->move(40, 60);
    probe.cmdOK_Click();
    QCOMPARE(probe.oks, 1);
    QCOMPARE(probe.dialog()->result(), int(QDialog::Accepted));
    QVERIFY(!probe.dialog()->isVisible());
    QCOMPARE(Stored("frmProbe", "Left"), QStringLiteral("600"));
    ProbeDialog other(false);
    QVERIFY(other.Prepare({"x"}));
    other.dialog()->move(80, 20);
    other.cmdCancel_Click();
    QCOMPARE(other.dialog()->result(), int(QDialog::Rejected));
    // 80 pixels would be stored as 1200, so the 600 left by the first dialog shows that this one
    // wrote nothing.
    QCOMPARE(Stored("frmProbe", "Left"), QStringLiteral("600"));
}

void tst_DialogPane::displayRunsItModally()
{
    // A dialog that does not save still opens at a stored place: 600 / 15 = 40 and 900 / 15 = 60.
    Store("frmProbe", "Left", "600");
    Store("frmProbe", "Top", "900");
    ProbeDialog probe(false);
    QCOMPARE(probe.Display({}), -1);
    QVERIFY(!probe.dialog()->isVisible());
    bool wasModal = false;
    QPoint shownAt;
    // Display blocks until the dialog closes, so the click is queued first and runs inside its
    // event loop. Without it the test would hang.
    QTimer::singleShot(0, &probe, [&] {
        wasModal = probe.dialog()->isVisible() && probe.dialog()->isModal();
        shownAt = probe.dialog()->pos();
        probe.cmdOK_Click();
    });
    QCOMPARE(probe.Display({"x"}), 0);
    QVERIFY(wasModal);
    QCOMPARE(shownAt, QPoint(40, 60));
    QCOMPARE(probe.oks, 1);
}

KX_TEST_MAIN(tst_DialogPane)
#include "tst_DialogPane.moc"
