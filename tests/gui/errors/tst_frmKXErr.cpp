/*
 * Raises errors in steps run by StandardHandler, or hands them straight to frmKXErr::OnError, and
 * checks what the dialog shows, reports and answers. OnError blocks until a button is clicked, so
 * a test first queues a callback with WhenShown or a timer, which reads the fields and presses
 * buttons while the dialog waits; the assertions mostly follow afterwards. SQLite triggers make
 * the data source refuse statements with chosen messages. Mail, web, file and printer access go
 * through hooks on the dialog, and its questions go to a ScriptedPrompt. Ending the program by
 * Abort is tested in a child process.
 */
#include "DirectCatalog.h"
#include "ErrorDialogSteps.h"
#include "InputWatch.h"
#include "ScriptedPrompt.h"
#include "TestMain.h"
#include "core/dao/ProgramErrors.h"

#include "core/AppInfo.h"
#include "core/CatalogChange.h"
#include "core/FormatSQL.h"
#include "core/dao/DBEngine.h"
#include "core/dao/Workspace.h"
#include "core/errors/CallStack.h"
#include "core/errors/ErrorDetails.h"
#include "core/errors/FetchODBCErrors.h"
#include "core/errors/StandardHandler.h"
#include "core/errors/SystemLine.h"
#include "gui/errors/frmKXErr.h"
#include "gui/CMouseSleeper.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

using namespace ErrorDialogSteps;

// What the dialog showed while it waited for its answer.
struct Seen {
    // Stays false when the callback that fills the structure never found the dialog up, so a test
    // can tell a missing dialog from one with wrong texts.
    bool shown = false;
    QString caption, application, version, system, number, description, additional, trappedIn;
    QStringList callStack;
    int selected = -1;
    QString emailTip, webTip;
};

// The database and the main window serve the whole run, while the dialog, the scripted prompt and
// the record of opened links are renewed for each test and each data row.
class tst_frmKXErr : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void standardFormShowsTheError();
    void odbcFormListsTheDriversErrors();
    void aChangeTheDataSourceEndedSaysSoWithItsStatement_data();
    void aChangeTheDataSourceEndedSaysSoWithItsStatement();
    void answers_data();
    void answers();
    void ordinaryPointerWhileAsking();
    void itsListAndMenuWorkDuringAWait();
    void itsFileDialogCompletesDuringAWait();
    void privilegesRule_data();
    void privilegesRule();
    void passwordsNeverShow_data();
    void passwordsNeverShow();
    void driverMessagesNeverShowThePassword_data();
    void driverMessagesNeverShowThePassword();
    void driverMessagesKeepTheirNumbers_data();
    void driverMessagesKeepTheirNumbers();
    void savedReportFollowsTheLayout_data();
    void savedReportFollowsTheLayout();
    void failedSaveKeepsTheDialogWaiting();
    void mailAndWebOpenTheirLinks_data();
    void mailAndWebOpenTheirLinks();
    void printsToAPdfFile();
    void abortEndsTheProgramAtOnce();

private:
    // Runs `whileShown` once the dialog waits for its answer, then answers
    // with the button (or Ignore when the action left none).
    void WhenShown(std::function<void()> whileShown, int answerButton = 2);
    QString Field(const QString &name) const;
    Seen Look() const;

    // Declared before db_ so that it is destroyed after the database it opened.
    Workspace workspace_{QStringLiteral("Tolvaris Administrator")};
    std::unique_ptr<Database> db_;
    QString path_;
    QWidget main_;
    // A child widget of main_ that is also owned here. Being declared after main_, it is destroyed
    // first and drops out of its parent's children, so it is not deleted twice.
    std::unique_ptr<frmKXErr> dialog_;
    std::unique_ptr<ScriptedPrompt> prompt_;
    QList<QUrl> opened_;
    // What the replaced link opener reports back; false plays a desktop that has no program for
    // the link.
    bool openSucceeds_ = true;
};

void tst_frmKXErr::initTestCase()
{
    // The data source has to exist before the connect string below can name it. The path is kept
    // so that tests can reach the same catalog through a DirectCatalog, beside the connection
    // under test.
    path_ = TestFixture::AddDataSource(QStringLiteral("DEMO"));
    db_ = workspace_.OpenDatabase(QStringLiteral("ODBC;DSN=DEMO;DATABASE=PUBS"));
    main_.show();
}

void tst_frmKXErr::init()
{
    // The call stack is shared by the whole process, and entries left by an earlier test would
    // show up in the dialog's list and in the depth checks.
    CallStack::Instance().Clear();
    dialog_ = std::make_unique<frmKXErr>(&main_);
    // From here on errors caught by the standard handler reach this dialog. The responder is
    // registered as a plain pointer while dialog_ keeps ownership, so destroying the dialog has to
    // end the registration, which cleanup() checks.
    ErrorResponder::Install(dialog_.get());
    prompt_ = std::make_unique<ScriptedPrompt>();
    opened_.clear();
    openSucceeds_ = true;
    // Records the links and starts no mail program or browser.
    dialog_->SetUrlOpener([this](const QUrl &url) {
        opened_ << url;
        return openSucceeds_;
    });
}

void tst_frmKXErr::cleanup()
{
    // Kept only to compare addresses once the dialog is destroyed; it must not be dereferenced
    // after the reset.
    const ErrorResponder *installed = dialog_.get();
    dialog_.reset();
    QVERIFY(&ErrorResponder::Current() != installed);
    // Fails the test if a question was asked for which the script had no answer, wherever in the
    // test that happened.
    QCOMPARE(prompt_->Unanswered(), 0);
    prompt_.reset();
}

void tst_frmKXErr::WhenShown(std::function<void()> whileShown, int answerButton)
{
    // Call this before the step that fails, as that step returns only after the dialog is
    // answered. The action is captured by copy because this method returns before the timer fires.
    // The timer belongs to the dialog and is dropped with it. It fires once, so a test that shows
    // the dialog twice calls this twice.
    QTimer::singleShot(0, dialog_.get(), [this, whileShown, answerButton] {
        if (!dialog_->isVisible())
            return;
        whileShown();
        // The action may have closed the dialog itself. If it has not, this click ends the wait;
        // without it the test would hang.
        if (dialog_->isVisible())
            dialog_->findChild<QPushButton *>(QStringLiteral("cmdResponce(%1)").arg(answerButton))->click();
    });
}

QString tst_frmKXErr::Field(const QString &name) const
{
    if (auto *label = dialog_->findChild<QLabel *>(name))
        return label->text();
    // toPlainText() separates lines with a bare line feed, which is why expected texts with CR LF
    // are converted before they are compared with these fields.
    if (auto *box = dialog_->findChild<QPlainTextEdit *>(name))
        return box->toPlainText();
    // A missing field gives a text that no test expects, so the comparison fails and names the
    // field.
    return QStringLiteral("<no %1>").arg(name);
}

Seen tst_frmKXErr::Look() const
{
    Seen seen;
    // Both are required: the dialog has to be up and to block the rest of the program.
    seen.shown = dialog_->isVisible() && dialog_->isModal();
    seen.caption = dialog_->windowTitle();
    seen.application = Field("lblApp(0)");
    seen.version = Field("lblApp(1)");
    seen.system = Field("lblSysInfo");
    seen.number = Field("lblErrNo");
    seen.description = Field("txtDescription");
    seen.additional = Field("txtAdditionalInfo");
    seen.trappedIn = Field("lblTrappedIn");
    auto *combo = dialog_->findChild<QComboBox *>("cboCallStack");
    for (int i = 0; i < combo->count(); ++i)
        seen.callStack << combo->itemText(i);
    seen.selected = combo->currentIndex();
    seen.emailTip = dialog_->findChild<QPushButton *>("cmdReport(2)")->toolTip();
    seen.webTip = dialog_->findChild<QPushButton *>("cmdReport(3)")->toolTip();
    return seen;
}

// A procedure called from another, failing in its one step.
static bool FailIn(const QString &sql, const RuntimeError &error)
{
    // Each scope enters its name on the call stack and takes it off when it ends, so the stack is
    // two deep during the failure and back at its former depth on return.
    ProcedureScope caller(QStringLiteral("mdiMain.mnu_TableEdit_Click"));
    ProcedureScope scope(QStringLiteral("frmTable.Edit"));
    // The result is false when the step failed and was not made good, which the callers check by
    // negating it.
    return StandardHandler::RunStep(scope.Name(), sql, [&] { throw error; });
}

void tst_frmKXErr::standardFormShowsTheError()
{
    Seen seen;
    // The lambda fills a local of the test by reference. That holds because the dialog opens and
    // closes inside the call below.
    WhenShown([&] { seen = Look(); });
    QVERIFY(!FailIn(QStringLiteral("None"),
                    RuntimeError(ProgramError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"))));

    QVERIFY(seen.shown);
    QCOMPARE(seen.caption, AppInfo::Title() + " - Unexpected Error");
    QCOMPARE(seen.application, AppInfo::Title());
    QCOMPARE(seen.version, QStringLiteral("%1.%2.%3").arg(AppInfo::Major()).arg(AppInfo::Minor()).arg(AppInfo::Revision()));
    QCOMPARE(seen.system, SystemLine());
    QVERIFY(seen.system.contains(" v"));
    QCOMPARE(seen.number, QStringLiteral("9"));
    QCOMPARE(seen.description, QStringLiteral("Subscript out of range"));
    QCOMPARE(seen.additional, QStringLiteral("None"));
    QCOMPARE(seen.trappedIn, QStringLiteral("frmTable.Edit"));
    // The innermost procedure comes first and is the one selected.
    QCOMPARE(seen.callStack, (QStringList{"frmTable.Edit", "mdiMain.mnu_TableEdit_Click"}));
    QCOMPARE(seen.selected, 0);
    QCOMPARE(seen.emailTip, "EMail this error to " + AppInfo::SupportEmail());
    QCOMPARE(seen.webTip, "Visit " + AppInfo::WebAddress());
    QVERIFY(!dialog_->isVisible());
    // Both scopes of the failing step have ended, and the dialog must not have left an entry of
    // its own.
    QCOMPARE(CallStack::Instance().Depth(), 0);
}

void tst_frmKXErr::odbcFormListsTheDriversErrors()
{
    const QString sql = QStringLiteral("INSERT INTO KX_DB (DATABASE_NAME) VALUES ('KX')");
    DaoErrors errors;
    Seen seen;
    WhenShown([&] { seen = Look(); });
    ProcedureScope scope(QStringLiteral("frmDatabase.AddNew"));
    QVERIFY(!StandardHandler::RunStep(scope.Name(), sql, [&] {
        // Copies the driver's errors on their way through and rethrows the same exception, so the
        // handler sees the failure unchanged and the test can build the expected listing from it.
        try {
            db_->Execute(sql);
        } catch (const RuntimeError &error) {
            errors = error.Errors();
            throw;
        }
    }));

    QVERIFY(seen.shown);
    QCOMPARE(seen.caption, AppInfo::Title() + " - Unexpected ODBC Error");
    QCOMPARE(seen.number, QStringLiteral("ODBC Error"));
    // With fewer than two errors the test could not show that the dialog lists them all.
    QVERIFY(errors.size() >= 2);
    QString listing = FetchODBCErrors(errors);
    QVERIFY(listing.startsWith("\r\nError: &H"));
    // replace() changes the listing itself, so the check for its leading CR LF has to come before
    // this line.
    QCOMPARE(seen.description, listing.replace("\r\n", "\n"));
    // For an error from the data source the statement is laid out over several lines; for other
    // errors it is shown as it was passed in.
    QCOMPARE(seen.additional, QStringLiteral("INSERT INTO \n\tKX_DB (\n\tDATABASE_NAME)\n\nVALUES (\n\t'KX')\n\t"));
    QCOMPARE(seen.trappedIn, QStringLiteral("frmDatabase.AddNew"));
}

void tst_frmKXErr::aChangeTheDataSourceEndedSaysSoWithItsStatement_data()
{
    // Abort has no row because through the standard handler it would end the test program.
    QTest::addColumn<int>("button");
    QTest::newRow("Retry") << 1;
    QTest::newRow("Ignore") << 2;
}

// A trigger has the data source roll the change back at its second row. The
// dialog shows the data source's reason, says that the whole change was
// undone, and shows the statement; whichever button is clicked, the step is
// not run again and the next change starts afresh.
void tst_frmKXErr::aChangeTheDataSourceEndedSaysSoWithItsStatement()
{
    QFETCH(int, button);
    DirectCatalog direct(path_);
    // The WHEN clause lets ADAM's row in and fires for EVE's. RAISE(ROLLBACK) ends the whole
    // transaction, where RAISE(ABORT) would undo just the failing statement.
    direct.Exec("CREATE TRIGGER GIVE_UP BEFORE INSERT ON KX_USER WHEN NEW.USER_NAME = 'EVE' "
                "BEGIN SELECT RAISE(ROLLBACK, 'gave up'); END;");
    const QString adam = QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('ADAM', '', '')");
    const QString eve = QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('EVE', '', '')");
    // Every showing of the dialog is answered, the first with the button.
    QList<Seen> seen;
    // A repeating timer takes the place of WhenShown, so that an unexpected second dialog is
    // answered and counted and does not hang the test.
    QTimer answering;
    connect(&answering, &QTimer::timeout, this, [&] {
        if (!dialog_->isVisible())
            return;
        // Recorded before the button is chosen: the first showing makes the size 1 and gets the
        // row's button, and a later one gets Ignore.
        seen << Look();
        QTest::mouseClick(dialog_->findChild<QPushButton *>(
                              QStringLiteral("cmdResponce(%1)").arg(seen.size() == 1 ? button : 2)),
                          Qt::LeftButton);
    });
    answering.start(0);
    int runs = 0;
    {
        // The block ends the change and its scope before the trigger is dropped and the catalog is
        // examined.
        ProcedureScope scope(QStringLiteral("frmUser.AddNew"));
        CatalogChange change(*db_);
        QVERIFY(change.Run(scope.Name(), adam, [&] { db_->Execute(adam); }));
        QVERIFY(!change.Run(scope.Name(), eve, [&] {
            ++runs;
            db_->Execute(eve);
        }));
        QVERIFY(!change.Commit(scope.Name()));
    }
    answering.stop();
    direct.Exec("DROP TRIGGER GIVE_UP");

    // Retry must not run the step again either. The transaction that held ADAM's row is gone, and
    // a second insert of EVE would stand apart from it.
    QCOMPARE(runs, 1);
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen.first().description.contains(QStringLiteral("gave up")));
    QVERIFY2(seen.first().description.endsWith(ErrorDetails::TransactionEndedMessage() + "\n"),
             qPrintable(seen.first().description));
    QVERIFY2(seen.first().additional.contains("KX_USER") && seen.first().additional.contains("'EVE'"),
             qPrintable(seen.first().additional));
    // ADAM's insert succeeded on its own, so his absence shows that the change was undone as a
    // whole.
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_USER WHERE USER_NAME IN ('ADAM', 'EVE')"), "0");
    {
        // Shows that a later change has a transaction of its own again: ADAM's insert succeeds,
        // Fail() marks the change as failed, and Commit() must then undo it. Had the insert run
        // outside a transaction, his row would remain and the count below would be 1.
        CatalogChange change(*db_);
        QVERIFY(change.Run(QStringLiteral("frmUser.AddNew"), adam, [&] { db_->Execute(adam); }));
        change.Fail();
        QVERIFY(!change.Commit(QStringLiteral("frmUser.AddNew")));
    }
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_USER WHERE USER_NAME = 'ADAM'"), "0");
}

void tst_frmKXErr::answers_data()
{
    QTest::addColumn<int>("button");  // -1 Enter, -2 Esc
    QTest::addColumn<int>("answer");
    // The button indexes 0, 1 and 2 give the answers 3, 4 and 5.
    QTest::newRow("Abort") << 0 << 3;
    QTest::newRow("Retry") << 1 << 4;
    QTest::newRow("Ignore") << 2 << 5;
    QTest::newRow("Enter answers Abort") << -1 << 3;
    QTest::newRow("Esc answers Ignore") << -2 << 5;
}

void tst_frmKXErr::answers()
{
    QFETCH(int, button);
    QFETCH(int, answer);
    int preset = 0;
    QTimer::singleShot(0, dialog_.get(), [&] {
        // Read before any button is touched, to see the answer the dialog starts with: 3, which is
        // Abort.
        preset = dialog_->Answer();
        // Focus on another button must not change what Enter does.
        dialog_->findChild<QPushButton *>("cmdResponce(1)")->setFocus();
        if (button >= 0)
            QTest::mouseClick(dialog_->findChild<QPushButton *>(QStringLiteral("cmdResponce(%1)").arg(button)),
                              Qt::LeftButton);
        else
            QTest::keyClick(dialog_.get(), button == -1 ? Qt::Key_Return : Qt::Key_Escape);
    });
    // Called directly: an Abort through the standard handler would end this test.
    QCOMPARE(dialog_->OnError("modTest.Answer", "None", RuntimeError(5, "Invalid procedure call or argument")), answer);
    QCOMPARE(preset, 3);
    QVERIFY(!dialog_->isVisible());
}

void tst_frmKXErr::ordinaryPointerWhileAsking()
{
    CMouseSleeper hourglass;
    // A shape the test does not expect, so a callback that never ran cannot pass for the arrow.
    Qt::CursorShape whileAsking = Qt::BlankCursor;
    WhenShown([&] { whileAsking = QGuiApplication::overrideCursor()->shape(); }, 2);
    QCOMPARE(dialog_->OnError("modTest.Busy", "None", RuntimeError(5, "Invalid procedure call or argument")), 5);
    QCOMPARE(whileAsking, Qt::ArrowCursor);
    // The hourglass is still in scope here, so the dialog must have put the waiting pointer back
    // when it closed.
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

// Up while the program works under the hourglass, the dialog takes the
// person's keys and clicks, and so do the list and the menu it opens: the
// call stack's list opened by Alt+C and Alt+Down and closed by Escape, the
// description's menu opened by a right click and closed by Escape, then
// Ignore clicked.
void tst_frmKXErr::itsListAndMenuWorkDuringAWait()
{
    CMouseSleeper hourglass;
    // The two scopes give the call stack's list entries to show when it is opened.
    ProcedureScope caller(QStringLiteral("mdiMain.mnu_TableEdit_Click"));
    ProcedureScope scope(QStringLiteral("frmTable.Edit"));
    QStringList seen;
    QTimer::singleShot(0, dialog_.get(), [&] {
        OpenAndCloseTheListAndTheMenu(dialog_.get(), seen);
        ClickIgnore(dialog_.get(), seen);
    });
    QCOMPARE(dialog_->OnError("frmTable.Edit", "None", RuntimeError(5, "Invalid procedure call or argument")), 5);
    // The helpers write their findings into the list, so an exact match also rules out any trouble
    // they noted on the way.
    QCOMPARE(seen, QStringList({"list open", "list closed", "menu open", "menu closed"}));
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

// Save's file dialog, up while the program works under the hourglass,
// takes the path the person types, its name completer's list comes up and
// lets the keys that follow through to the box, and Enter saves.
void tst_frmKXErr::itsFileDialogCompletesDuringAWait()
{
    using InputWatch::ClickWhereShown;
    using InputWatch::Type;
    QTemporaryDir folder;
    // Two names with a common beginning give the completer something to offer for "report-". Each
    // file is closed when its QFile goes out of scope.
    for (const char *name : {"report-one.txt", "report-two.txt"}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Answers the question whether to add comments, which follows a successful save.
    prompt_->Answer(Prompt::No);
    CMouseSleeper hourglass;
    QStringList seen;
    // Two timers are nested because two windows wait in turn. The inner one is queued before Save
    // is clicked, since that click does not return until the file dialog has closed; Ignore then
    // answers the error dialog.
    QTimer::singleShot(0, dialog_.get(), [&] {
        ActiveWindowBecomes(dialog_.get(), seen);
        // Runs once the file dialog waits for its answer.
        QTimer::singleShot(0, dialog_.get(), [&] {
            auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!files) {
                seen << "no file dialog";
                return;
            }
            ActiveWindowBecomes(files, seen);
            const auto *model = files->findChild<QFileSystemModel *>();
            // Selects the suggested file name, so that the typed path replaces it.
            Type(Qt::Key_A, Qt::ControlModifier);
            Type(folder.path() + "/");
            // The model reads a folder in the background. Typing on before both files are listed
            // could leave the completer with nothing to offer.
            if (!model || !QTest::qWaitFor([&] { return model->rowCount(model->index(folder.path())) == 2; }))
                seen << "folder not listed";
            Type(QStringLiteral("report-"));
            const QWidget *list = QApplication::activePopupWidget();
            seen << QString(list && list->isVisible() ? "completer open" : "completer closed");
            // Typed while the completer's list is up. The keys must still reach the box, so that
            // its text ends in "report-new".
            Type(QStringLiteral("new"));
            if (auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
                seen << "typed " + box->text();
            Type(Qt::Key_Return);
            if (!files->isVisible())
                return;
            // Reached only when Enter did not close the file dialog. Rejecting it lets the test go
            // on to fail on the extra note and not hang.
            seen << "file dialog not answered";
            files->reject();
        });
        ClickWhereShown(dialog_->findChild<QPushButton *>("cmdReport(1)"));
        ClickIgnore(dialog_.get(), seen);
    });
    QCOMPARE(dialog_->OnError("modTest.Save", "None", RuntimeError(5, "Invalid procedure call")), 5);
    QCOMPARE(seen, QStringList({"completer open", "typed " + folder.path() + "/report-new"}));
    // The typed name has no extension; the dialog's default suffix adds ".txt".
    QVERIFY(QFile::exists(folder.filePath("report-new.txt")));
}

void tst_frmKXErr::privilegesRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("rule");
    // The rule looks for the word in lower case. The second row has it with a capital P only and
    // must get the ordinary dialog.
    QTest::newRow("privileges") << "user lacks privileges on KX_USER" << true;
    QTest::newRow("capital P") << "Privileges are missing" << false;
}

void tst_frmKXErr::privilegesRule()
{
    QFETCH(QString, message);
    QFETCH(bool, rule);
    DirectCatalog direct(path_);
    // RAISE(ABORT) makes the data source refuse the insert with exactly the row's message. The
    // message stands between single quotes in the SQL, so a new row with an apostrophe would have
    // to double it.
    direct.Exec("CREATE TRIGGER GUARD BEFORE INSERT ON KX_USER BEGIN SELECT RAISE(ABORT, '" + message + "'); END;");
    const QString sql = QStringLiteral("INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('EVE', '', '')");

    Seen seen;
    // When the rule applies no dialog opens, and this callback may stay queued until the dialog
    // shown further down. That does no harm: both callbacks fill the same variable, and whichever
    // comes second finds the dialog closed and does nothing.
    WhenShown([&] { seen = Look(); });
    prompt_->Answer(Prompt::Ok);
    int runs = 0;
    ProcedureScope scope(QStringLiteral("frmUser.AddNew"));
    const bool done = StandardHandler::RunStep(scope.Name(), sql, [&] {
        ++runs;
        db_->Execute(sql);
    });
    direct.Exec("DROP TRIGGER GUARD");

    QVERIFY(!done);
    QCOMPARE(runs, 1);
    QCOMPARE(seen.shown, !rule);
    if (rule) {
        QCOMPARE(prompt_->Questions().size(), 1);
        const ScriptedPrompt::Asked asked = prompt_->Questions().first();
        QCOMPARE(asked.text, QStringLiteral("The current user has insufficient privileges to complete this action."));
        QCOMPARE(asked.buttons, Prompt::OkOnly);
        QCOMPARE(asked.caption, AppInfo::Title());
    } else {
        QVERIFY(seen.description.contains(message));
        QCOMPARE(prompt_->Questions().size(), 0);
        // The ordinary dialog asks no question, so the scripted Ok was not used and is cleared
        // before leaving.
        prompt_->Reset();
        return;
    }

    // The engine still holds that failure's errors, but a later failure of
    // another kind is shown as itself.
    QVERIFY(!DBEngine::Errors().isEmpty());
    // Starts from an empty record, so the checks below can only pass on what the second failure
    // shows.
    seen = Seen();
    WhenShown([&] { seen = Look(); });
    QVERIFY(!StandardHandler::RunStep(scope.Name(), [] { throw RuntimeError(13, "Type mismatch"); }));
    QVERIFY(seen.shown);
    QCOMPARE(seen.number, QStringLiteral("13"));
    // Still the one question from the first failure; the second must go to the dialog although the
    // engine's old errors mention privileges.
    QCOMPARE(prompt_->Questions().size(), 1);
}

void tst_frmKXErr::passwordsNeverShow_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("masked");
    // The mask is eight asterisks whatever the password's length; SECRET has six letters. The
    // other values stay readable, so the statement can still be followed.
    QTest::newRow("KX_USER")
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('ADMIN', 'SECRET', 'dup')"
        << "INSERT INTO KX_USER (USER_NAME, USER_PASSWORD, REMARKS) VALUES ('ADMIN', '********', 'dup')";
    QTest::newRow("KX_DBPRV")
        << "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, DATABASE_USERNAME, DATABASE_PASSWORD, ALLOW_SELECT, "
           "ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE, SECURITY_LEVEL, REMARKS) VALUES ('NOBODY', 'NOWHERE', 'dbo', "
           "'SECRET', 01, 01, 00, 00, '', '')"
        << "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, DATABASE_USERNAME, DATABASE_PASSWORD, ALLOW_SELECT, "
           "ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE, SECURITY_LEVEL, REMARKS) VALUES ('NOBODY', 'NOWHERE', 'dbo', "
           "'********', 01, 01, 00, 00, '', '')";
}

void tst_frmKXErr::passwordsNeverShow()
{
    QFETCH(QString, sql);
    QFETCH(QString, masked);
    DirectCatalog direct(path_);
    // A row in the way, so that the real statement fails.
    direct.Exec("INSERT OR IGNORE INTO KX_DBPRV (USER_NAME, DATABASE_NAME) VALUES ('NOBODY', 'NOWHERE')");

    QString report, clipboard;
    Seen laidOut;
    // The fields are read first, then the mail button is pressed, which puts the report on the
    // clipboard. The link itself ends up in the opener set by init().
    WhenShown([&] {
        laidOut = Look();
        dialog_->findChild<QPushButton *>("cmdReport(2)")->click();
        clipboard = QApplication::clipboard()->text();
        report = dialog_->BuildReport().Text();
    });
    ProcedureScope scope(QStringLiteral("frmUser.AddNew"));
    QVERIFY(!StandardHandler::RunStep(scope.Name(), sql, [&] { db_->Execute(sql); }));
    QCOMPARE(laidOut.number, QStringLiteral("ODBC Error"));
    // The expected text is the masked statement after layout, so masking must leave the statement
    // in a form that FormatSQL lays out as usual.
    QCOMPARE(laidOut.additional, modDatabase::FormatSQL(masked).replace("\r\n", "\n"));

    Seen raw;
    WhenShown([&] { raw = Look(); });
    // The same statement with an error that did not come from the data source. It is then shown
    // without layout, a separate way to the field that has to mask as well.
    QVERIFY(!StandardHandler::RunStep(scope.Name(), sql, [] { throw RuntimeError(13, "Type mismatch"); }));
    QCOMPARE(raw.additional, masked);

    for (const QString &text : {laidOut.additional, raw.additional, report, clipboard}) {
        QVERIFY2(!text.contains("SECRET"), qPrintable(text));
        // Requires the mask too, since an empty text would also be free of the password.
        QVERIFY2(text.contains("'********'"), qPrintable(text));
    }
    // Masking is for display alone. No user may end up with the asterisks stored as a password.
    QCOMPARE(direct.Value("SELECT COUNT(*) FROM KX_USER WHERE USER_PASSWORD = '********'"), QStringLiteral("0"));
}

void tst_frmKXErr::driverMessagesNeverShowThePassword_data()
{
    QTest::addColumn<QString>("sql");
    // The text to search for, which may be just a part of the password. Where a line break splits
    // the password it is the part after the break, which would be left over if masking stopped at
    // the end of the line.
    QTest::addColumn<QString>("secret");
    // What the data source answers the statement with, where a trigger
    // stands for a driver that echoes the value it refused.
    QTest::addColumn<QString>("refusal");
    // The driver's "no such column" repeats the bare value it could not read.
    QTest::newRow("bare value echoed by the driver")
        << "UPDATE KX_USER SET USER_PASSWORD = Sw0rdFish WHERE USER_NAME = 'ADMIN'" << "Sw0rdFish" << "";
    // The doubled apostrophe is SQL's way of writing one inside quotes, so 'Sw0rd''Fish' means
    // Sw0rd'Fish. The test looks for both spellings.
    QTest::newRow("quoted column, reversed compare")
        << "DELETE FROM KX_NOWHERE WHERE 'Sw0rd''Fish' = \"KX_USER\".\"USER_PASSWORD\"" << "Sw0rd'Fish" << "";
    QTest::newRow("connect string of a refused database")
        << "INSERT INTO KX_DB (DATABASE_NAME, CONNECT_STRING) VALUES ('PUBS', 'DSN=X;UID=sa;PWD=Sw0rdFish;')"
        << "Sw0rdFish" << "";
    // The connect string box is a memo: a person may type a line break into
    // a braced password.
    QTest::newRow("connect string of a refused database, a line break in its braced password")
        << "INSERT INTO KX_DB (DATABASE_NAME, CONNECT_STRING) VALUES ('PUBS', 'DSN=PUBS;PWD={Sw0rd\nFish}')"
        << "Fish" << "";
    // The Description shows each carriage return of the driver's message as
    // a blank.
    for (const char *lineBreak : {"\r", "\r\n"}) {
        // The second character is the terminating zero for "\r" and a line feed for "\r\n", which
        // picks the name of the row.
        QTest::addRow("connect string of a database, %s in its braced password echoed by the driver",
                      lineBreak[1] ? "CR LF" : "CR")
            << QStringLiteral("UPDATE KX_DB SET CONNECT_STRING = 'DSN=X;PWD={Sw0rd%1Fish}' WHERE DATABASE_NAME = 'PUBS'")
                   .arg(lineBreak)
            << "Fish" << QStringLiteral("no such column: Sw0rd%1Fish").arg(lineBreak);
    }
}

// Every text the dialog shows, its report, the clipboard and the call stack.
void tst_frmKXErr::driverMessagesNeverShowThePassword()
{
    QFETCH(QString, sql);
    QFETCH(QString, secret);
    QFETCH(QString, refusal);
    DirectCatalog direct(path_);
    // SQLite fires the trigger per updated row, so without a PUBS row the UPDATE would change
    // nothing and succeed. OR IGNORE lets the insert be repeated for each data row.
    direct.Exec("INSERT OR IGNORE INTO KX_DB (DATABASE_NAME) VALUES ('PUBS')");
    if (!refusal.isEmpty())
        direct.Exec("CREATE TRIGGER ECHO BEFORE UPDATE ON KX_DB BEGIN SELECT RAISE(ABORT, '" + refusal + "'); END");
    QStringList texts;
    WhenShown([&] {
        texts << dialog_->windowTitle();
        // Widgets are found by type and not by name, so a field added to the dialog later is
        // searched as well.
        for (const QLabel *label : dialog_->findChildren<QLabel *>())
            texts << label->text() << label->toolTip();
        for (const QPlainTextEdit *box : dialog_->findChildren<QPlainTextEdit *>())
            texts << box->toPlainText();
        for (const QComboBox *combo : dialog_->findChildren<QComboBox *>())
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        dialog_->findChild<QPushButton *>("cmdReport(2)")->click();
        texts << QApplication::clipboard()->text() << dialog_->BuildReport().Text();
        // The link is percent-encoded, and a password with special characters would not be
        // recognised in that form, so it is decoded first.
        texts << (opened_.isEmpty() ? QString() : QUrl::fromPercentEncoding(opened_.last().toEncoded()));
    });
    ProcedureScope scope(QStringLiteral("frmUser.tbr_ButtonClick"));
    QVERIFY(!StandardHandler::RunStep(scope.Name(), sql, [&] { db_->Execute(sql); }));
    direct.Exec("DROP TRIGGER IF EXISTS ECHO");
    // The title, the clipboard, the report and the link already make four texts. More than four
    // means that fields of the dialog were collected too.
    QVERIFY(texts.size() > 4);
    // Works on a copy because replace() changes the string it is called on, and the plain spelling
    // is still needed.
    const QString quoted = QString(secret).replace("'", "''");
    for (const QString &text : std::as_const(texts)) {
        QVERIFY2(!text.contains(secret), qPrintable(text));
        QVERIFY2(!text.contains(quoted), qPrintable(text));
    }
    // Where a trigger echoes the password, the mask has to appear in its place. This shows that
    // the driver's message was displayed and not merely left out.
    if (!refusal.isEmpty())
        QVERIFY2(texts.join('|').contains("no such column: ********"), qPrintable(texts.join('|')));
    QVERIFY(opened_.size() == 1);
}

void tst_frmKXErr::driverMessagesKeepTheirNumbers_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // The trailing numbers are put on after the message. Masking that ran to the end of the
    // finished text would swallow them.
    QTest::newRow("a connect string ending the message")
        << "login failed for DSN=X;UID=u;PWD=s3cr3t" << "login failed for DSN=X;UID=u;PWD=******** (19) (#19)";
    QTest::newRow("the password before its connect string")
        << "bad password s3cr3t for PWD={s3cr3t}" << "bad password ******** for PWD=******** (19) (#19)";
    QTest::newRow("a password spelled out, blanks inside")
        << "cannot open with Password = s3 cr3t" << "cannot open with Password = ******** (19) (#19)";
    // The apostrophe in "Can't" must not be paired with the one inside the password as if they
    // quoted a string. The password goes on past its blank, so Kw9 has to be covered too.
    QTest::newRow("an apostrophe earlier in the message")
        << "Can't connect: DSN=X;PWD=Qz7' Kw9" << "Can't connect: DSN=X;PWD=******** (19) (#19)";
    // The expected text masks Qz7 and then everything after the first PWD=, up to the end of the
    // driver's message, so "for DSN=X" and the braced copy disappear with it.
    QTest::newRow("a password holding PWD=, repeated before its connect string")
        << "bad password Qz7;PWD=Kw9 for DSN=X;PWD={Qz7;PWD=Kw9}" << "bad password ********;PWD=******** (19) (#19)";
    // There is nothing to mask, and the number that follows must not be taken for the password.
    QTest::newRow("an empty password ending the message")
        << "login failed for DSN=X;UID=sa;PWD=" << "login failed for DSN=X;UID=sa;PWD= (19) (#19)";
    // %1 and %2 are the place markers of QString::arg. Were this text used as a pattern, they
    // would be filled in and the password would be garbled.
    QTest::newRow("a password holding what a message's pattern would fill")
        << "bad password s3%1cr3t%2 for PWD={s3%1cr3t%2}" << "bad password ******** for PWD=******** (19) (#19)";
}

// A driver message that ends with a password keeps the numbers the driver
// and the data layer put after it, and the password shows nowhere else in
// the dialog either.
void tst_frmKXErr::driverMessagesKeepTheirNumbers()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    DirectCatalog direct(path_);
    // Apostrophes are doubled because the message stands inside an SQL string; the copy leaves the
    // original message as it was.
    direct.Exec("CREATE TRIGGER REFUSE BEFORE INSERT ON KX_FILE BEGIN SELECT RAISE(ABORT, '" +
                QString(message).replace("'", "''") + "'); END");
    Seen seen;
    QString report;
    WhenShown([&] {
        seen = Look();
        report = dialog_->BuildReport().Text();
    });
    const QString sql = QStringLiteral("INSERT INTO KX_FILE (FILE_NAME) VALUES ('REFUSED')");
    ProcedureScope scope(QStringLiteral("frmFile.AddNew"));
    QVERIFY(!StandardHandler::RunStep(scope.Name(), sql, [&] { db_->Execute(sql); }));
    direct.Exec("DROP TRIGGER REFUSE");

    QVERIFY(seen.shown);
    // &H13 is hexadecimal for 19, the same number that closes the message as (19) and (#19).
    QCOMPARE(seen.description, "\nError: &H13\n[SQLite]" + shown + "\n");
    // The report keeps CR LF as its line end, unlike the text read back from the dialog's box.
    QVERIFY2(report.contains("\r\n[SQLite]" + shown + "\r\n"), qPrintable(report));
    for (const QString &text : {seen.description, report}) {
        QVERIFY2(!text.contains("s3cr3t") && !text.contains("s3 cr3t"), qPrintable(text));
        QVERIFY2(!text.contains("Qz7") && !text.contains("Kw9"), qPrintable(text));
    }
}

// The report's lines from "Call Stack:" on, for an error in frmTable.Edit
// called from mdiMain.mnu_TableEdit_Click.
static QStringList ReportLines(const Seen &seen, const QString &description, const QString &additional)
{
    // The labels are padded to 14 characters before the tab. The call stack begins with the report
    // button's own handler, which is still running while the report is built. The date line is
    // left out because it changes, and the callers check it or step over it at the index just past
    // this list.
    QStringList lines{"Application:  \t" + AppInfo::Title(),
                      "Version:      \t" + seen.version,
                      "",
                      "Sys Info:     \t" + SystemLine(),
                      "",
                      "Error No:     \t" + seen.number,
                      "Description:  \t" + description,
                      "Additional:   \t" + additional,
                      "",
                      "Trapped In:   \tfrmTable.Edit",
                      "Call Stack:   \tfrmKXErr.cmdReport_Click",
                      "              \tfrmTable.Edit",
                      "              \tmdiMain.mnu_TableEdit_Click",
                      "",
                      ""};
    return lines;
}

void tst_frmKXErr::savedReportFollowsTheLayout_data()
{
    QTest::addColumn<int>("comments");
    QTest::newRow("no comments") << int(Prompt::No);
    QTest::newRow("add comments") << int(Prompt::Yes);
}

void tst_frmKXErr::savedReportFollowsTheLayout()
{
    QFETCH(int, comments);
    QTemporaryDir folder;
    const QString path = folder.filePath("report.txt");
    QString title, chosenName, suffix;
    QStringList filters;
    // Takes the place of showing the file dialog: it notes how the dialog was set up and returns
    // the path as if the person had chosen it.
    dialog_->SetFileChooser([&](QFileDialog &dialog) {
        title = dialog.windowTitle();
        chosenName = dialog.selectedFiles().value(0);
        suffix = dialog.defaultSuffix();
        filters = dialog.nameFilters();
        return path;
    });
    prompt_->Answer(comments);

    Seen seen;
    int answerAfter = 0;
    QStringList stackAfter;
    WhenShown([&] {
        seen = Look();
        dialog_->findChild<QPushButton *>("cmdReport(1)")->click();
        answerAfter = dialog_->Answer();
        // Read after the click has returned, so the report button's handler must have left the
        // stack again, although the report itself lists it.
        stackAfter = CallStack::Instance().Entries();
    });
    // The line break in the message makes the description take two lines in the report.
    QVERIFY(!FailIn("None", RuntimeError(5, "Invalid procedure call\r\nor argument")));

    QCOMPARE(title, QStringLiteral("Select file to save error to..."));
    QVERIFY2(chosenName.endsWith("/" + AppInfo::Title() + " Error Report.txt"), qPrintable(chosenName));
    QCOMPARE(suffix, QStringLiteral("txt"));
    QCOMPARE(filters, (QStringList{"Text Files (*.txt)", "All Files (*.*)"}));
    QCOMPARE(answerAfter, 3);
    QCOMPARE(stackAfter, (QStringList{"frmTable.Edit", "mdiMain.mnu_TableEdit_Click"}));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.endsWith("Comments:\r\n\r\n"));
    const QStringList lines = text.split("\r\n");
    const QLocale locale = QLocale::system();
    QStringList expected = ReportLines(seen, "Invalid procedure call", "None");
    // Index 6 is the Description line, so the second line of the message goes in at 7, ahead of
    // Additional.
    expected.insert(7, "or argument");
    QCOMPARE(lines.mid(0, expected.size()), expected);
    // Only the date is compared. What follows the blank is left open, as the test cannot know it
    // beforehand.
    QVERIFY2(lines.value(expected.size()).startsWith("Date:         \t" +
                                                     locale.toString(QDate::currentDate(), QLocale::LongFormat) + " "),
             qPrintable(lines.value(expected.size())));
    QCOMPARE(lines.mid(expected.size() + 1), (QStringList{"", "Comments:", "", ""}));

    QCOMPARE(prompt_->Questions().size(), 1);
    const ScriptedPrompt::Asked asked = prompt_->Questions().first();
    QCOMPARE(asked.text, "Error report written to\r\n" + path + "\r\n\r\nDo you wish to add any comments?");
    QCOMPARE(asked.buttons, Prompt::YesNo);
    QCOMPARE(asked.icon, Prompt::Question);
    QCOMPARE(asked.caption, AppInfo::Title());
    // Yes opens the saved file so that comments can be added; No must open nothing.
    QCOMPARE(opened_, comments == Prompt::Yes ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>{});
}

void tst_frmKXErr::failedSaveKeepsTheDialogWaiting()
{
    QTemporaryDir folder;
    QString chosen;
    // The hook reads the variable at each call, so the callback can cancel the first save and give
    // the second a bad path.
    dialog_->SetFileChooser([&](QFileDialog &) { return chosen; });
    prompt_->Answer(Prompt::Ok);

    bool stillShown = false;
    int answerAfter = 0;
    WhenShown([&] {
        chosen = QString();  // cancelled: nothing is written or asked
        dialog_->findChild<QPushButton *>("cmdReport(1)")->click();
        // A check that fails here leaves only this callback; WhenShown then still answers the
        // dialog, so the test does not hang.
        QCOMPARE(prompt_->Questions().size(), 0);
        // The folder "missing" does not exist, so the file cannot be created. The check that the
        // temporary folder is empty also shows that it was not created on the way.
        chosen = folder.filePath("missing/report.txt");
        dialog_->findChild<QPushButton *>("cmdReport(1)")->click();
        stillShown = dialog_->isVisible();
        answerAfter = dialog_->Answer();
    }, 1);
    // Button 1 is Retry, answer 4. After a failed save the dialog has to accept an ordinary answer
    // still.
    QCOMPARE(dialog_->OnError("modTest.Save", "None", RuntimeError(5, "Invalid procedure call")), 4);

    QVERIFY(stillShown);
    QCOMPARE(answerAfter, 3);
    QVERIFY(QDir(folder.path()).isEmpty());
    QCOMPARE(prompt_->Questions().size(), 1);
    QVERIFY(prompt_->Questions().first().text.startsWith("The error report could not be completed:"));
    QCOMPARE(prompt_->Questions().first().icon, Prompt::Exclamation);
    QCOMPARE(CallStack::Instance().Depth(), 0);
}

void tst_frmKXErr::mailAndWebOpenTheirLinks_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("desktopOpens");
    QTest::newRow("email") << 2 << true;
    QTest::newRow("email without a mail client") << 2 << false;
    QTest::newRow("web") << 3 << true;
    QTest::newRow("web without a browser") << 3 << false;
}

void tst_frmKXErr::mailAndWebOpenTheirLinks()
{
    QFETCH(int, button);
    QFETCH(bool, desktopOpens);
    openSucceeds_ = desktopOpens;
    // A known text that shows whether a button touched the clipboard: mail must replace it with
    // the report, web must leave it.
    QApplication::clipboard()->setText("before");

    Seen seen;
    bool stillShown = false;
    int answerAfter = 0;
    WhenShown([&] {
        seen = Look();
        dialog_->findChild<QPushButton *>(QStringLiteral("cmdReport(%1)").arg(button))->click();
        stillShown = dialog_->isVisible();
        answerAfter = dialog_->Answer();
    });
    QVERIFY(!FailIn("None", RuntimeError(9, "Subscript out of range")));

    QVERIFY(stillShown);
    QCOMPARE(answerAfter, 3);
    // Holds for the rows where the opener reports failure as well: no message is put to the
    // person.
    QCOMPARE(prompt_->Questions().size(), 0);
    const QString clipboard = QApplication::clipboard()->text();
    if (button == 3) {
        QCOMPARE(opened_, QList<QUrl>{QUrl::fromUserInput(AppInfo::WebAddress())});
        QCOMPARE(clipboard, QStringLiteral("before"));
        return;
    }
    QCOMPARE(opened_.size(), 1);
    QCOMPARE(opened_.first().toString(QUrl::FullyEncoded),
             "mailto:" + AppInfo::SupportEmail() +
                 "?subject=RODI%20Vadeduvuvarir%20Error%20Report&body=Paste%20Error%20text%20here%20and%20comments%20after");
    const QStringList lines = clipboard.split("\r\n");
    const QStringList expected = ReportLines(seen, "Subscript out of range", "None");
    QCOMPARE(lines.mid(0, expected.size()), expected);
    // Skips the date line at index expected.size(). The clipboard text ends with one line break
    // after "Comments:", where the saved file has two.
    QCOMPARE(lines.mid(expected.size() + 1), (QStringList{"", "Comments:", ""}));
}

void tst_frmKXErr::printsToAPdfFile()
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath("report.pdf");
    // Sends the pages to a PDF file, so the test needs no printer and can examine the result.
    dialog_->SetPrinterSetup([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    WhenShown([&] { dialog_->findChild<QPushButton *>("cmdReport(0)")->click(); });
    QVERIFY(!FailIn("None", RuntimeError(9, "Subscript out of range")));

    QCOMPARE(prompt_->Questions().size(), 0);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.size() > 1000);
    // PDF files begin with these five characters. The size alone would not show that the format
    // was applied.
    QVERIFY(file.read(5) == "%PDF-");
}

void tst_frmKXErr::abortEndsTheProgramAtOnce()
{
    const QString settingsFolder = TestFixture::Folder() + "/child-settings";
    const QString settingsFile = settingsFolder + "/Tolvaris/" + AppInfo::Title() + ".ini";
    // The file is written when the QSettings object goes out of scope at the end of the lambda, so
    // the bytes can be compared right after the call.
    auto writeSettings = [&] {
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue("mdiMain/Left", 0);
        settings.setValue("mdiMain/Top", 0);
        settings.setValue("mdiMain/Width", 9600);
        settings.setValue("mdiMain/Height", 8700);
    };
    auto readSettings = [&] {
        QFile file(settingsFile);
        // An unreadable file gives an empty result, so the test requires the first reading to be
        // non-empty. Otherwise two failed readings would count as unchanged settings.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    auto run = [&](const QString &answer, QProcess &child) {
        child.start(QStringLiteral(KX_ABORT_CHILD), {settingsFolder, answer});
        // Waits up to two minutes. A failed check leaves only this lambda, and the test goes on to
        // look at the child's exit.
        QVERIFY(child.waitForFinished(120000));
    };

    writeSettings();
    const QByteArray before = readSettings();
    QVERIFY(!before.isEmpty());
    QProcess aborted;
    run("abort", aborted);
    // The child must have ended by exiting and not by crashing, yet with a code other than zero.
    QCOMPARE(aborted.exitStatus(), QProcess::NormalExit);
    QVERIFY(aborted.exitCode() != 0);
    QVERIFY(!aborted.readAllStandardOutput().contains("continued"));
    // Compared byte by byte: a program ended by Abort must not save its window position on the way
    // out.
    QCOMPARE(readSettings(), before);

    // The same program answered Ignore goes on and saves its moved window,
    // so the settings file would have told a save.
    QProcess ignored;
    // Runs second because it changes the settings file that the aborted run had to leave alone.
    run("ignore", ignored);
    QCOMPARE(ignored.exitCode(), 0);
    QVERIFY(ignored.readAllStandardOutput().contains("continued"));
    const QByteArray after = readSettings();
    QVERIFY(after != before);
    QSettings saved(settingsFile, QSettings::IniFormat);
    // 500 times 15 is 7500, which differs from the 9600 written at the start, so the value can
    // only come from the child's own save.
    QCOMPARE(saved.value("mdiMain/Width").toInt(), 500 * 15);
}

KX_TEST_MAIN(tst_frmKXErr)
#include "tst_frmKXErr.moc"
