#include "InputWatch.h"
#include "PaintCounter.h"
#include "TestMain.h"

#include "gui/ArrowWhileAsking.h"
#include "gui/CMouseSleeper.h"
#include "gui/RedrawGuard.h"
#include "gui/clsFormMouseSleeper.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

using InputWatch::ClickWhereShown;
using InputWatch::CloseBox;
using InputWatch::Pointer;
using InputWatch::Type;

namespace {
// A window that counts the person's input it is given, by kind.
class InputCounter : public QWidget {
public:
    InputCounter()
    {
        setFocusPolicy(Qt::StrongFocus);
        resize(200, 100);
    }
    // Shown, and painted on the screen.
    bool Shown()
    {
        show();
        return QTest::qWaitForWindowExposed(this);
    }
    QMap<QEvent::Type, int> given;
    int Given() const
    {
        int all = 0;
        for (const int count : given)
            all += count;
        return all;
    }

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            ++given[event->type()];
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }
};

// A question the work asks, holding what the error dialog holds: a
// drop-down, a box that completes what is typed, a read-only text box,
// and the button that answers.
class Question : public QDialog {
public:
    explicit Question(QWidget *parent) : QDialog(parent)
    {
        setModal(true);
        list->addItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")});
        typed->setCompleter(new QCompleter(QStringList{QStringLiteral("alpha"), QStringLiteral("alpine"),
                                                       QStringLiteral("beta")},
                                           typed));
        text->setReadOnly(true);
        connect(answer, &QPushButton::clicked, this, &QDialog::accept);
        auto *layout = new QVBoxLayout(this);
        for (QWidget *part : std::initializer_list<QWidget *>{list, typed, text, answer})
            layout->addWidget(part);
    }
    QComboBox *list = new QComboBox(this);
    QLineEdit *typed = new QLineEdit(this);
    QPlainTextEdit *text = new QPlainTextEdit(QStringLiteral("What went wrong"), this);
    QPushButton *answer = new QPushButton(QStringLiteral("Ignore"), this);
};

QMouseEvent *Mouse(QEvent::Type type, Qt::MouseButtons buttons = Qt::LeftButton)
{
    return new QMouseEvent(type, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, buttons, Qt::NoModifier);
}

// The input of a way a person acts, posted to the window as the window
// system queues it while the program is busy.
void Post(QWidget *window, const QString &way)
{
    if (way == "click" || way == "double click") {
        QCoreApplication::postEvent(window, Mouse(QEvent::MouseButtonPress));
        QCoreApplication::postEvent(window, Mouse(QEvent::MouseButtonRelease, Qt::NoButton));
    }
    if (way == "double click") {
        QCoreApplication::postEvent(window, Mouse(QEvent::MouseButtonDblClick));
        QCoreApplication::postEvent(window, Mouse(QEvent::MouseButtonRelease, Qt::NoButton));
    }
    if (way == "move")
        QCoreApplication::postEvent(window, Mouse(QEvent::MouseMove));
    if (way == "key") {
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));
    }
    if (way == "wheel")
        QCoreApplication::postEvent(window, new QWheelEvent(QPointF(20, 20), QPointF(20, 20), QPoint(),
                                                            QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                                            Qt::NoScrollPhase, false));
}
}

class tst_Guards : public QObject {
    Q_OBJECT
private slots:
    void nestedHourglasses();
    void pointerSetMeanwhileStays();
    void formHourglass();
    void redrawGuard();
    void aWaitInsideAQuestionShowsTheHourglassAgain();
    void inputDuringAWaitIsDropped_data();
    void inputDuringAWaitIsDropped();
    void aShortcutTypedDuringAWaitRunsNothing();
    void aShortcutOfAQuestionShownDuringTheWaitRuns();
    void theReleaseOfAPressMadeBeforeTheWaitComes();
    void theReleaseOfAPressDroppedIsDroppedAfterTheWait();
    void aWindowShownModalDuringTheWaitTakesInput();
    void whatAQuestionShownDuringTheWaitOpensTakesInput_data();
    void whatAQuestionShownDuringTheWaitOpensTakesInput();
    void theCloseBoxDuringAWait_data();
    void theCloseBoxDuringAWait();
    void theWindowThatStartedTheWaitTakesNoInput();
    void aWindowTheWorkShowsAgainTakesNoInput();
    void windowsPaintDuringAWait();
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

void tst_Guards::aWaitInsideAQuestionShowsTheHourglassAgain()
{
    {
        CMouseSleeper outer;
        {
            ArrowWhileAsking asking;
            QCOMPARE(Pointer(), Qt::ArrowCursor);
            {
                CMouseSleeper inner;
                QCOMPARE(Pointer(), Qt::WaitCursor);
            }
            QCOMPARE(Pointer(), Qt::ArrowCursor);
        }
        QCOMPARE(Pointer(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Guards::inputDuringAWaitIsDropped_data()
{
    QTest::addColumn<QString>("way");
    for (const char *way : {"click", "double click", "move", "key", "wheel"})
        QTest::newRow(way) << way;
}

// Input that comes while the program works and lets the window paint
// reaches no window, and none of it comes once the work has ended; what
// the person does afterwards arrives.
void tst_Guards::inputDuringAWaitIsDropped()
{
    QFETCH(QString, way);
    InputCounter window;
    QVERIFY(window.Shown());
    {
        CMouseSleeper wait;
        Post(&window, way);
        QCoreApplication::processEvents();
        QCOMPARE(window.Given(), 0);
    }
    QCoreApplication::processEvents();
    QCOMPARE(window.Given(), 0);

    Post(&window, way);
    QCoreApplication::processEvents();
    QVERIFY(window.Given() > 0);
}

// A key that would run a command through its shortcut runs nothing while
// the program works.
void tst_Guards::aShortcutTypedDuringAWaitRunsNothing()
{
    InputCounter window;
    int ran = 0;
    auto *action = new QAction(&window);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window.addAction(action);
    connect(action, &QAction::triggered, &window, [&ran] { ++ran; });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.setFocus();
    {
        CMouseSleeper wait;
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    }
    QCOMPARE(ran, 0);
    QCOMPARE(window.Given(), 0);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ran, 1);
}

// The question's own commands answer to their keys: the key is typed into
// the question, whose window has the focus.
void tst_Guards::aShortcutOfAQuestionShownDuringTheWaitRuns()
{
    InputCounter window;
    QVERIFY(window.Shown());
    CMouseSleeper wait;
    Question question(&window);
    int ran = 0;
    auto *action = new QAction(&question);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    question.addAction(action);
    connect(action, &QAction::triggered, &question, [&ran] { ++ran; });
    question.show();
    QTRY_COMPARE(QApplication::activeWindow(), &question);
    Type(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ran, 1);
    QCOMPARE(window.Given(), 0);
}

// A press that came before the work began is ended by its release, as
// the widget that took the press waits for it.
void tst_Guards::theReleaseOfAPressMadeBeforeTheWaitComes()
{
    InputCounter window;
    QVERIFY(window.Shown());
    const std::unique_ptr<QMouseEvent> press(Mouse(QEvent::MouseButtonPress));
    QCoreApplication::sendEvent(&window, press.get());
    {
        CMouseSleeper wait;
        QCoreApplication::postEvent(&window, Mouse(QEvent::MouseButtonRelease, Qt::NoButton));
        QCoreApplication::processEvents();
    }
    QCOMPARE(window.given.value(QEvent::MouseButtonPress), 1);
    QCOMPARE(window.given.value(QEvent::MouseButtonRelease), 1);
}

// A press dropped while the program worked is released after it has
// ended: the widget sees neither.
void tst_Guards::theReleaseOfAPressDroppedIsDroppedAfterTheWait()
{
    InputCounter window;
    QVERIFY(window.Shown());
    {
        CMouseSleeper wait;
        QCoreApplication::postEvent(&window, Mouse(QEvent::MouseButtonPress));
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        QCoreApplication::processEvents();
    }
    QCoreApplication::postEvent(&window, Mouse(QEvent::MouseButtonRelease, Qt::NoButton));
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"));
    QCoreApplication::processEvents();
    QCOMPARE(window.Given(), 0);
    QTest::mouseClick(&window, Qt::LeftButton);
    QCOMPARE(window.given.value(QEvent::MouseButtonPress), 1);
    QCOMPARE(window.given.value(QEvent::MouseButtonRelease), 1);
}

// A question the work asks is answered by the person: its window came up
// modal during the wait and takes clicks and keys.
void tst_Guards::aWindowShownModalDuringTheWaitTakesInput()
{
    InputCounter window;
    QVERIFY(window.Shown());
    CMouseSleeper wait;
    QDialog question(&window);
    question.setModal(true);
    auto *yes = new QPushButton(QStringLiteral("Yes"), &question);
    int pressed = 0;
    connect(yes, &QPushButton::clicked, &question, [&pressed] { ++pressed; });
    question.show();
    QVERIFY(QTest::qWaitForWindowExposed(&question));
    QTest::mouseClick(yes, Qt::LeftButton);
    yes->setFocus();
    QTest::keyClick(yes, Qt::Key_Space);
    QCOMPARE(pressed, 2);
    question.hide();
    Post(&window, "click");
    QCoreApplication::processEvents();
    QCOMPARE(window.Given(), 0);
}

void tst_Guards::whatAQuestionShownDuringTheWaitOpensTakesInput_data()
{
    QTest::addColumn<QString>("way");
    for (const char *way : {"drop-down, entry clicked", "drop-down, Escape", "drop-down, click on the waiting window",
                            "text box's menu, Escape", "completer, more keys"})
        QTest::newRow(way) << way;
}

// The person answers a question the work asks with all its window offers.
// A drop-down's list, a text box's menu and a completer's list are windows
// of their own that hold the pointer and the keys while they are open: they
// take the clicks and keys, close, and leave the question to be answered.
// The waiting window still takes nothing.
void tst_Guards::whatAQuestionShownDuringTheWaitOpensTakesInput()
{
    QFETCH(QString, way);
    InputCounter window;
    QVERIFY(window.Shown());
    CMouseSleeper wait;
    Question question(&window);
    // Beside the waiting window, as a dialog often stands.
    question.move(window.geometry().bottomRight() + QPoint(50, 50));
    question.show();
    QTRY_COMPARE(QApplication::activeWindow(), &question);

    if (way.startsWith(QLatin1String("drop-down"))) {
        ClickWhereShown(question.list);
        const QPointer<QWidget> list = QApplication::activePopupWidget();
        QVERIFY(list);
        if (way == QLatin1String("drop-down, entry clicked")) {
            QAbstractItemView *view = question.list->view();
            ClickWhereShown(view->viewport(), Qt::LeftButton, view->visualRect(view->model()->index(2, 0)).center());
            QCOMPARE(question.list->currentText(), QStringLiteral("Third"));
        } else {
            // Qt hands the list a click that lands beside it, and the list
            // closes; the waiting window gets none of it.
            if (way == QLatin1String("drop-down, Escape"))
                Type(Qt::Key_Escape);
            else
                ClickWhereShown(&window);
            QCOMPARE(question.list->currentText(), QStringLiteral("First"));
        }
        QVERIFY(!list->isVisible());
    } else if (way == QLatin1String("text box's menu, Escape")) {
        ClickWhereShown(question.text, Qt::RightButton);
        const QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        Type(Qt::Key_Escape);

        QVERIFY(!menu || !menu->isVisible());
    } else {
        ClickWhereShown(question.typed);
        Type(QStringLiteral("al"));
        QWidget *list = question.typed->completer()->popup();
        QVERIFY(list->isVisible());
        Type(QStringLiteral("pi"));
        QCOMPARE(question.typed->text(), QStringLiteral("alpi"));
        Type(Qt::Key_Escape);
        QVERIFY(!list->isVisible());
    }
    QVERIFY(!QApplication::activePopupWidget());
    ClickWhereShown(question.answer);
    QVERIFY(!question.isVisible());
    QCOMPARE(question.result(), int(QDialog::Accepted));
    Post(&window, "click");
    QCoreApplication::processEvents();
    QCOMPARE(window.Given(), 0);
}

void tst_Guards::theCloseBoxDuringAWait_data()
{
    QTest::addColumn<bool>("asked");
    QTest::newRow("the waiting window's") << false;
    QTest::newRow("a question's shown meanwhile") << true;
}

// The waiting window's close box does nothing while the work goes on, and
// closes it once the work has ended; a question's closes the question.
void tst_Guards::theCloseBoxDuringAWait()
{
    QFETCH(bool, asked);
    InputCounter window;
    QVERIFY(window.Shown());
    {
        CMouseSleeper wait;
        QDialog question(&window);
        question.setModal(true);
        if (asked) {
            question.show();
            QVERIFY(QTest::qWaitForWindowExposed(&question));
        }
        QWidget *closed = asked ? static_cast<QWidget *>(&question) : &window;
        QCOMPARE(CloseBox(closed), asked);
        QCOMPARE(closed->isVisible(), !asked);
        QVERIFY(window.isVisible());
    }
    QVERIFY(CloseBox(&window));
    QVERIFY(!window.isVisible());
}

// A dialog whose button began the work is no question of it: what is
// clicked on it meanwhile is dropped.
void tst_Guards::theWindowThatStartedTheWaitTakesNoInput()
{
    QDialog dialog;
    dialog.setModal(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    int pressed = 0;
    connect(ok, &QPushButton::clicked, &dialog, [&pressed] { ++pressed; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    {
        CMouseSleeper wait;
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(pressed, 0);
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(pressed, 1);
}

// The main window steps aside while the error dialog is up and comes back
// while the work goes on: it asks nothing, and what is clicked on it is
// dropped, whether it was up or hidden as the wait began.
void tst_Guards::aWindowTheWorkShowsAgainTakesNoInput()
{
    InputCounter window;
    QVERIFY(window.Shown());
    window.hide();
    CMouseSleeper wait;
    QVERIFY(window.Shown());
    Post(&window, "click");
    QCoreApplication::processEvents();
    QCOMPARE(window.Given(), 0);
}

// The window shows the work's progress while input is held back.
void tst_Guards::windowsPaintDuringAWait()
{
    InputCounter window;
    QVERIFY(window.Shown());
    PaintCounter painted(&window);
    CMouseSleeper wait;
    window.update();
    QCoreApplication::processEvents();
    QCOMPARE(painted.paints, 1);
}

KX_TEST_MAIN(tst_Guards)
#include "tst_Guards.moc"
