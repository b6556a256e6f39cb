/*
 * Answers modal message boxes from inside the test. Each test installs a MessageBoxPrompt, queues
 * an action with WhenShown and then asks the question, which blocks until it is answered. The
 * queued action runs meanwhile, records the box in a Shown and presses a key or button; the test
 * then compares the answer and the record. The action has to be queued before the question is
 * asked, since nothing after that call runs while the box is open.
 */
#include "ShellTestSupport.h"
#include "TestMain.h"

#include "core/AppInfo.h"
#include "gui/errors/MessageBoxPrompt.h"
#include "transfer/frmMoveCopy.h"
#include "transfer/frmYesToAll.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <functional>

// The two questions of a drop as the program shows them: their buttons,
// what Enter and Esc do, and where the Move/Copy question opens.
class tst_TransferQuestions : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each data row too, so a window position stored by one question does
    // not carry over to the next row.
    void init() { ShellTestSupport::ClearSettings(); }
    void moveOrCopy_data();
    void moveOrCopy();
    void moveOrCopyOpensWhereItWasLeft();
    void yesToAll_data();
    void yesToAll();
};

namespace {

struct Shown {
    QString caption;
    QString text;
    QStringList buttons;
    QPoint at;
};

// Acts on the question once it shows, with its keys or a click on the
// button of that caption, and notes what it showed.
void WhenShown(Shown &shown, const std::function<void(QMessageBox *)> &act)
{
    // The zero timer fires once an event loop runs, here the question's own. act is copied because
    // the caller's function may be a temporary; shown is held by reference and must outlive the
    // question.
    QTimer::singleShot(0, [&shown, act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.caption = box->windowTitle();
        shown.text = box->text();
        // Read before act runs, so this is where the box opened even if act moves it.
        shown.at = box->pos();
        for (QAbstractButton *button : box->buttons())
            if (button->isVisible())
                shown.buttons << button->text();
        act(box);
    });
}

void Press(QMessageBox *box, const QString &caption)
{
    // The caption must match exactly, ampersand included. Without a match nothing is clicked and
    // the question stays open.
    for (QAbstractButton *button : box->buttons())
        if (button->text() == caption)
            button->click();
}

}

void tst_TransferQuestions::moveOrCopy_data()
{
    QTest::addColumn<QString>("act");
    QTest::addColumn<int>("answer");
    QTest::newRow("enter at once cancels") << "Enter" << int(frmMoveCopy::Cancel);
    QTest::newRow("esc cancels") << "Esc" << int(frmMoveCopy::Cancel);
    QTest::newRow("move") << "&Move" << int(frmMoveCopy::Move);
    QTest::newRow("copy") << "&Copy" << int(frmMoveCopy::Copy);
}

void tst_TransferQuestions::moveOrCopy()
{
    QFETCH(QString, act);
    QFETCH(int, answer);
    MessageBoxPrompt prompt;
    Prompt::Install(&prompt);
    Shown shown;
    WhenShown(shown, [act](QMessageBox *box) {
        // Return goes to the widget with the focus, as a real key press would, so the row tests
        // which button holds it as the box opens.
        if (act == "Enter")
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
        else if (act == "Esc")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            Press(box, act);
    });
    QCOMPARE(frmMoveCopy::Query("Move it?\r\nOr copy it?"), answer);
    QCOMPARE(shown.caption, "Move or Copy?");
    QCOMPARE(shown.text, "Move it?\nOr copy it?");
    QCOMPARE(shown.buttons, (QStringList{"&Copy", "&Move", "Cancel"}));
}

void tst_TransferQuestions::moveOrCopyOpensWhereItWasLeft()
{
    MessageBoxPrompt prompt;
    Prompt::Install(&prompt);
    Shown first;
    WhenShown(first, [](QMessageBox *box) {
        box->move(box->pos() + QPoint(40, 30));
        Press(box, "&Copy");
    });
    frmMoveCopy::Query("Where?");
    const int left = ShellTestSupport::Stored("frmMoveCopy", "Left").toInt();
    const int top = ShellTestSupport::Stored("frmMoveCopy", "Top").toInt();
    // Positions are stored as pixels times 15: a box opened at x = 100 and moved to 140 stores
    // 2100, and 2100 / 15 brings the next one back to 140.
    QCOMPARE(left, (first.at.x() + 40) * 15);
    QCOMPARE(top, (first.at.y() + 30) * 15);

    Shown second;
    WhenShown(second, [](QMessageBox *box) { Press(box, "&Move"); });
    frmMoveCopy::Query("Where now?");
    QCOMPARE(second.at, QPoint(left / 15, top / 15));
}

void tst_TransferQuestions::yesToAll_data()
{
    QTest::addColumn<QString>("act");
    QTest::addColumn<int>("answer");
    QTest::newRow("enter at once is yes") << "Enter" << int(frmYesToAll::Yes);
    // YesToAll comes from the button pressed after Esc. Had Esc closed the box, that press would
    // not supply the answer.
    QTest::newRow("esc does nothing") << "Esc" << int(frmYesToAll::YesToAll);
    QTest::newRow("no") << "&No" << int(frmYesToAll::No);
}

void tst_TransferQuestions::yesToAll()
{
    QFETCH(QString, act);
    QFETCH(int, answer);
    MessageBoxPrompt prompt;
    Prompt::Install(&prompt);
    Shown shown;
    // shown is captured as well because the Esc branch queues a second look at the same box with
    // the same record.
    WhenShown(shown, [act, &shown](QMessageBox *box) {
        if (act == "Enter") {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
        } else if (act == "Esc") {
            QTest::keyClick(box, Qt::Key_Escape);
            // Still asking: the answer comes from a button.
            WhenShown(shown, [](QMessageBox *again) { Press(again, "Yes to &All"); });
        } else {
            Press(box, act);
        }
    });
    QCOMPARE(frmYesToAll::GetAnswer("Go on?"), answer);
    QCOMPARE(shown.caption, AppInfo::Title());
    // After Esc the record holds the captions twice, as the second look appends to the list, so
    // the first three are compared.
    QCOMPARE(shown.buttons.mid(0, 3), (QStringList{"&Yes", "Yes to &All", "&No"}));
}

KX_TEST_MAIN(tst_TransferQuestions)
#include "tst_TransferQuestions.moc"
