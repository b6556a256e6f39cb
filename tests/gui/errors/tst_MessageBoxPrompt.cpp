/*
 * Drives the real message box behind MessageBoxPrompt::MsgBox from inside its own wait. MsgBox
 * returns no answer until the box closes, so a test first queues a zero-delay timer; its callback
 * runs in the box's event loop, finds the active modal widget, records what it shows and clicks or
 * types, and the checks follow once MsgBox has returned. The table of questions for Esc is shared
 * with a second test that puts the same questions to ScriptedPrompt, which holds the scripted
 * prompt and the real box to the same answers.
 */
#include "TestMain.h"

#include "core/AppInfo.h"
#include "core/catalog/MaintenanceSql.h"
#include "core/catalog/UserRecord.h"
#include "gui/errors/MessageBoxPrompt.h"

#include "ScriptedPrompt.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

class tst_MessageBoxPrompt : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void escapeAnswersOnlyWhereTheBoxHasCancel_data();
    void escapeAnswersOnlyWhereTheBoxHasCancel();
    void scriptedEscapeAnswersAsTheBoxDoes_data();
    void scriptedEscapeAnswersAsTheBoxDoes();
};

void tst_MessageBoxPrompt::answers_data()
{
    // Enum values travel through the table as int and are cast back in the test, so the columns
    // need no metatype of their own.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QStringList>("expectedButtons");
    QTest::addColumn<int>("expectedIcon");
    QTest::addColumn<QString>("expectedDefault");
    QTest::addColumn<QString>("clicked");  // "" presses Esc
    QTest::addColumn<int>("answer");

    QTest::newRow("ok") << int(Prompt::OkOnly) << int(Prompt::Exclamation) << int(Prompt::DefaultButton1)
                        << QStringList{"OK"} << int(QMessageBox::Warning) << "OK" << "OK" << int(Prompt::Ok);
    // No button has an empty text, so the search for the button to click finds none and Esc is
    // typed instead. The box has one button, and Esc counts as clicking it.
    QTest::newRow("ok by esc") << int(Prompt::OkOnly) << int(Prompt::NoIcon) << int(Prompt::DefaultButton1)
                               << QStringList{"OK"} << int(QMessageBox::NoIcon) << "OK" << "" << int(Prompt::Ok);
    // The default and the clicked button differ here: DefaultButton2 must mark the second button,
    // No, while the click on Yes must still return Yes.
    QTest::newRow("yes no, no by default") << int(Prompt::YesNo) << int(Prompt::Question) << int(Prompt::DefaultButton2)
                                           << QStringList{"&Yes", "&No"} << int(QMessageBox::Question) << "&No"
                                           << "&Yes" << int(Prompt::Yes);
    QTest::newRow("yes no, no") << int(Prompt::YesNo) << int(Prompt::Question) << int(Prompt::DefaultButton1)
                                << QStringList{"&Yes", "&No"} << int(QMessageBox::Question) << "&Yes" << "&No"
                                << int(Prompt::No);
    // Esc has to give Cancel and not the default button, which is Yes in this row.
    QTest::newRow("yes no cancel by esc") << int(Prompt::YesNoCancel) << int(Prompt::Question)
                                          << int(Prompt::DefaultButton1) << QStringList{"&Yes", "&No", "Cancel"}
                                          << int(QMessageBox::Question) << "&Yes" << "" << int(Prompt::Cancel);
    QTest::newRow("yes no cancel") << int(Prompt::YesNoCancel) << int(Prompt::Information) << int(Prompt::DefaultButton3)
                                   << QStringList{"&Yes", "&No", "Cancel"} << int(QMessageBox::Information) << "Cancel"
                                   << "&No" << int(Prompt::No);
    QTest::newRow("ok cancel") << int(Prompt::OkCancel) << int(Prompt::Critical) << int(Prompt::DefaultButton1)
                               << QStringList{"OK", "Cancel"} << int(QMessageBox::Critical) << "OK" << "Cancel"
                               << int(Prompt::Cancel);
    QTest::newRow("abort retry ignore, ignore")
        << int(Prompt::AbortRetryIgnore) << int(Prompt::Critical) << int(Prompt::DefaultButton1)
        << QStringList{"Abort", "Retry", "Ignore"} << int(QMessageBox::Critical) << "Abort" << "Ignore"
        << int(Prompt::Ignore);
    QTest::newRow("retry cancel") << int(Prompt::RetryCancel) << int(Prompt::Exclamation) << int(Prompt::DefaultButton1)
                                  << QStringList{"Retry", "Cancel"} << int(QMessageBox::Warning) << "Retry" << "Retry"
                                  << int(Prompt::Retry);
}

void tst_MessageBoxPrompt::answers()
{
    QFETCH(int, buttons);
    QFETCH(int, icon);
    QFETCH(int, defaultButton);
    QFETCH(QStringList, expectedButtons);
    QFETCH(int, expectedIcon);
    QFETCH(QString, expectedDefault);
    QFETCH(QString, clicked);
    QFETCH(int, answer);

    MessageBoxPrompt prompt;
    QString text, caption, defaultText;
    QStringList shownButtons;
    int shownIcon = -1;
    // Must be queued before MsgBox is called, as nothing after that call runs until the box has
    // closed. The captured locals stay alive for the same reason. If no message box is up, the
    // icon stays -1, which is no QMessageBox icon, and the text stays empty.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        caption = box->windowTitle();
        shownIcon = box->icon();
        // A box without a default button leaves the text empty, which matches no row, as each row
        // expects a default.
        if (box->defaultButton())
            defaultText = box->defaultButton()->text();
        QAbstractButton *target = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            shownButtons << button->text();
            if (button->text() == clicked)
                target = button;
        }
        // Done after the loop, so the texts of all buttons are recorded before the click closes
        // the box.
        if (target)
            target->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    // The OkOnly rows pass an empty caption to see the program's title used in its place; the
    // others pass their own and must get it back unchanged.
    const int result = prompt.MsgBox("First line\r\nsecond line", Prompt::Buttons(buttons), Prompt::Icon(icon),
                                     buttons == Prompt::OkOnly ? QString() : QStringLiteral("Caption"),
                                     Prompt::DefaultButton(defaultButton));

    QCOMPARE(result, answer);
    // The CR LF given to MsgBox must reach the box as a single line feed.
    QCOMPARE(text, QStringLiteral("First line\nsecond line"));
    QCOMPARE(caption, buttons == Prompt::OkOnly ? AppInfo::Title() : QStringLiteral("Caption"));
    QCOMPARE(shownIcon, expectedIcon);
    // The order in which the box lists its buttons is not under test, so both lists are sorted.
    // For example, &Yes, &No, Cancel becomes &No, &Yes, Cancel on both sides.
    shownButtons.sort();
    expectedButtons.sort();
    QCOMPARE(shownButtons, expectedButtons);
    QCOMPARE(defaultText, expectedDefault);
}

// The program's questions as a person meets them: Esc typed at the box and
// its window asked to close. A question without Cancel stays open, as No
// may mean "go on" (the blank-password question saves a blank password on
// No); the person's own answer then closes it.
void tst_MessageBoxPrompt::escapeAnswersOnlyWhereTheBoxHasCancel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<int>("reply");  // the button clicked when the box is still open
    QTest::addColumn<int>("answer");

    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    // Adds a Yes/No question. Neither button is Cancel, so each such row expects the box to stay
    // open and be closed by the reply. The reply is a QMessageBox button to click, the answer is
    // the Prompt value MsgBox must return for it.
    const auto question = [&](const char *name, const QString &text, int reply, int answer,
                              int defaultButton = Prompt::DefaultButton1) {
        QTest::newRow(name) << text << int(Prompt::YesNo) << defaultButton << true << reply << answer;
    };
    question("blank password of a renamed user or privilege", UserRecord::BlankPasswordQuestion(), yes, Prompt::Yes);
    question("blank password answered no", UserRecord::BlankPasswordQuestion(), no, Prompt::No);
    question("delete a user", "Are you sure you want to delete this user?", no, Prompt::No);
    question("delete database privileges", "Are you sure you wish to delete this users database privileges?", yes,
             Prompt::Yes);
    question("delete table privileges", "Are you sure you want to delete this users table privileges?", no, Prompt::No);
    question("delete a database", "Are you sure you want to delete this database?", no, Prompt::No);
    question("delete a file and its fields",
             "Deleteing the File 'CUSTOMER' will also remove the 3 Fields attached to it.\r\n\r\n"
             "Are you sure you wish to delete this File?",
             no, Prompt::No);
    // With No as the default button, Esc must still leave the question open and not fall back to
    // the default.
    question("clear a catalog, no by default", MaintenanceSql::ClearConfirmationMessage("SALES"), no, Prompt::No,
             Prompt::DefaultButton2);
    question("expand all", "This process could take some time.\r\nAre you sure you wish to Expand All?", yes,
             Prompt::Yes);
    question("import with warnings", "This CSV has no errors, but has 2 warnings.\r\nDo you wish to import it?", no,
             Prompt::No);
    QTest::newRow("abort retry ignore") << "The statement failed." << int(Prompt::AbortRetryIgnore)
                                        << int(Prompt::DefaultButton1) << true << int(QMessageBox::Retry)
                                        << int(Prompt::Retry);
    // From here on Esc closes the box by itself, so the reply is not used and is given as 0.
    QTest::newRow("yes no cancel: esc is cancel") << "Save the changes?" << int(Prompt::YesNoCancel)
                                                  << int(Prompt::DefaultButton1) << false << 0 << int(Prompt::Cancel);
    QTest::newRow("ok cancel: esc is cancel") << "Go on?" << int(Prompt::OkCancel) << int(Prompt::DefaultButton1)
                                              << false << 0 << int(Prompt::Cancel);
    QTest::newRow("retry cancel: esc is cancel") << "Retry?" << int(Prompt::RetryCancel)
                                                 << int(Prompt::DefaultButton1) << false << 0 << int(Prompt::Cancel);
    // The one box here that Esc closes without a Cancel button: with a single button there is only
    // one answer it can mean.
    QTest::newRow("ok only: esc is ok") << "Catalog Exported" << int(Prompt::OkOnly) << int(Prompt::DefaultButton1)
                                        << false << 0 << int(Prompt::Ok);
}

void tst_MessageBoxPrompt::escapeAnswersOnlyWhereTheBoxHasCancel()
{
    QFETCH(QString, text);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(bool, staysOpen);
    QFETCH(int, reply);
    QFETCH(int, answer);

    MessageBoxPrompt prompt;
    bool asked = false;
    bool openAfterEscape = false;
    bool openAfterClose = false;
    QTimer::singleShot(0, [&] {
        // The pointer turns null if the box is destroyed while events are processed below, so each
        // later use tests it first.
        QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked = true;
        QWidget *focus = QApplication::focusWidget();
        // Typed keys go to the widget with the focus, so Esc is sent there when it lies inside the
        // box and otherwise to the box itself.
        QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box.data(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        // Open means both visible and without a recorded click. When Esc has answered the box
        // there is nothing left to close, and the callback ends.
        openAfterEscape = box && box->isVisible() && !box->clickedButton();
        if (!openAfterEscape)
            return;
        // Asks the window to close, as its title bar button does. A question without Cancel must
        // refuse this as it refused Esc.
        box->close();
        QCoreApplication::processEvents();
        openAfterClose = box && box->isVisible() && !box->clickedButton();
        // Without this click MsgBox would go on waiting and the test would hang.
        if (box && box->isVisible())
            box->button(QMessageBox::StandardButton(reply))->click();
    });
    const int result = prompt.MsgBox(text, Prompt::Buttons(buttons), Prompt::Question, QString(),
                                     Prompt::DefaultButton(defaultButton));

    // Tells a box that was never found from one that Esc closed, since both leave the two flags
    // below false.
    QVERIFY(asked);
    QCOMPARE(openAfterEscape, staysOpen);
    // Where Esc closed the box the callback returned early, so this flag still has its initial
    // false, which is what staysOpen is in those rows.
    QCOMPARE(openAfterClose, staysOpen);
    QCOMPARE(result, answer);
}

// Sharing the table means that a question added for the real box is put to the scripted prompt as
// well.
void tst_MessageBoxPrompt::scriptedEscapeAnswersAsTheBoxDoes_data() { escapeAnswersOnlyWhereTheBoxHasCancel_data(); }

// The tests' scripted questions answer a scripted Esc as the real box does:
// a box that stays open takes the next answer of the script.
void tst_MessageBoxPrompt::scriptedEscapeAnswersAsTheBoxDoes()
{
    QFETCH(QString, text);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(bool, staysOpen);
    QFETCH(int, answer);

    ScriptedPrompt prompt;
    prompt.Answer(ScriptedPrompt::Escape);
    // The second answer shows whether Esc was enough. For "blank password answered no", Esc is
    // passed over, No is returned and nothing is pending. For "ok cancel", Esc gives Cancel and
    // the Yes stays pending; no row that closes on Esc expects Yes, so taking it by mistake would
    // fail the comparison.
    prompt.Answer(staysOpen ? answer : int(Prompt::Yes));
    QCOMPARE(Prompt::Current().MsgBox(text, Prompt::Buttons(buttons), Prompt::Question, QString(),
                                      Prompt::DefaultButton(defaultButton)),
             answer);
    QCOMPARE(prompt.Pending(), staysOpen ? 0 : 1);
    QCOMPARE(prompt.Unanswered(), 0);
}

// The .moc included below is needed because the Q_OBJECT class is declared in a source file and
// not in a header.
KX_TEST_MAIN(tst_MessageBoxPrompt)
#include "tst_MessageBoxPrompt.moc"
