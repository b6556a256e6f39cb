#include "TestMain.h"

#include "gui/CMouseSleeper.h"
#include "gui/RedrawGuard.h"
#include "gui/clsFormMouseSleeper.h"

#include <QGuiApplication>
#include <QWidget>

namespace {
// The main window's pointer as the guards see it: the hourglass or not.
Qt::CursorShape Pointer()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}
}

class tst_Guards : public QObject {
    Q_OBJECT
private slots:
    void nestedHourglasses();
    void pointerSetMeanwhileStays();
    void formHourglass();
    void redrawGuard();
};

void tst_Guards::nestedHourglasses()
{
    {
        CMouseSleeper outer;
        QCOMPARE(Pointer(), Qt::WaitCursor);
        {
            CMouseSleeper inner;
            QCOMPARE(Pointer(), Qt::WaitCursor);
        }
        QCOMPARE(Pointer(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Guards::pointerSetMeanwhileStays()
{
    {
        CMouseSleeper guard;
        QGuiApplication::changeOverrideCursor(QCursor(Qt::CrossCursor));
    }
    QCOMPARE(Pointer(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Guards::formHourglass()
{
    QWidget form;
    form.setCursor(Qt::IBeamCursor);
    {
        clsFormMouseSleeper guard;
        QCOMPARE(form.cursor().shape(), Qt::IBeamCursor);
        guard.setForm(&form);
        QCOMPARE(form.cursor().shape(), Qt::WaitCursor);
    }
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    { clsFormMouseSleeper unset; }
    auto *gone = new QWidget;
    {
        clsFormMouseSleeper guard(gone);
        delete gone;
    }
}

void tst_Guards::redrawGuard()
{
    QWidget widget;
    {
        RedrawGuard guard(&widget);
        QVERIFY(!widget.updatesEnabled());
        guard.Resume();
        QVERIFY(widget.updatesEnabled());
        guard.Suspend();
        QVERIFY(!widget.updatesEnabled());
    }
    QVERIFY(widget.updatesEnabled());
    widget.setUpdatesEnabled(false);
    { RedrawGuard guard(&widget); }
    QVERIFY(widget.updatesEnabled());
}

KX_TEST_MAIN(tst_Guards)
#include "tst_Guards.moc"
