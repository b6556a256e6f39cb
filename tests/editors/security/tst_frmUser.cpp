/*
 * Tests the frmUser pane for adding, editing, renaming and deleting users of KX_USER, with most
 * weight on two things: a password is never shown or blanked by surprise, and a rename or delete
 * takes the user's rows in KX_DBPRV and KX_TBLPRV along. The tests act through the main window and
 * the pane, queue answers for the questions they expect, and then compare rows, tree nodes and the
 * pane's pending action. Each starts with a session and an open users folder from init(). One test
 * puts real message boxes in place of the queued answers and has to restore the session's prompt
 * afterwards.
 */
#include "BuiltInTransaction.h"
#include "BulkRows.h"
#include "EditorTestSupport.h"
#include "PrivilegeHeading.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/AppInfo.h"
#include "core/KeyBatches.h"
#include "core/catalog/UserRecord.h"
#include "editors/security/SecurityKeys.h"
#include "editors/security/ShownPrivileges.h"
#include "editors/security/frmUser.h"
#include "gui/errors/MessageBoxPrompt.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

// Tests with a _data() partner run once for each of its rows, with init() and cleanup() around
// each run. That is why a test may change or remove CLERK without regard to the others.
class tst_frmUser : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void escapeAtTheBlankPasswordQuestionOfARenameSavesNothing();

    void displayNeverShowsThePassword();
    void addWithConfirmedPassword();
    void addRefusals_data();
    void addRefusals();
    void addWithoutPasswordAsksFirst_data();
    void addWithoutPasswordAsksFirst();
    void editRemarksKeepsThePasswordByteForByte();
    void editChangesThePassword();
    void renameCarriesThePrivilegesAndTheTree_data();
    void renameCarriesThePrivilegesAndTheTree();
    void renameGivenANewPasswordAfterTheQuestion();
    void nameTypedBackIsNoRename();
    void renameWhosePrivilegeFailsLeavesEverythingAsBefore();
    void deleteTakesThePrivilegesAlong();
    void manyPrivilegesHoldOnlyWhatTheTreeShows_data();
    void manyPrivilegesHoldOnlyWhatTheTreeShows();
    void undoInAddModeStartsTheAdditionAfresh();
    void adminIsNeitherDeletedNorRenamed();
    void reachedFromTheUsersFolderMenu();
    void statusLineNeverShowsAPassword();
    void userNameAndButtonsAreBold();

private:
    frmUser *pane() const { return editor_.Loaded<frmUser>("frmUser"); }
    void click(const QString &key) { editor_.Click(pane(), "tbrUser", key); }
    // Fills both boxes, since a commit compares them. Setting the text this way keeps its case, as
    // "Pa'ss-1" shows, whereas keys typed into the box come out in upper case.
    void typePassword(const QString &password, const QString &confirm)
    {
        pane()->SetText("USER_PASSWORD", password);
        pane()->txtConfirm()->setText(confirm);
    }
    QString usersFolder() const { return SecurityKeys::UsersFolder(editor_.dsn); }

    EditorSession editor_;
};

void tst_frmUser::init()
{
    QVERIFY(editor_.Start("USERS"));
    QVERIFY(editor_.Open(usersFolder()));
}

void tst_frmUser::cleanup() { editor_.Finish(); }

void tst_frmUser::displayNeverShowsThePassword()
{
    Store("Options", "Items", "0");
    QCOMPARE(editor_.Main().PaneDisplay("frmUser", {editor_.dsn, "CLERK"}), 0);
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("CLERK - User Properties"));
    QCOMPARE(pane()->Text("USER_NAME"), QStringLiteral("CLERK"));
    QCOMPARE(pane()->Text("REMARKS"), QStringLiteral("Enters orders"));
    // Blanks, one fewer than the column's 32 characters, whatever is stored.
    QCOMPARE(pane()->Text("USER_PASSWORD"), QString(31, QLatin1Char(' ')));
    QCOMPARE(pane()->txtConfirm()->text(), QString(31, QLatin1Char(' ')));
    // The confirmation takes as many characters as the column, so a password of full length can
    // still be confirmed.
    QCOMPARE(pane()->txtConfirm()->maxLength(), 32);
    // The cast is needed because echoMode() belongs to QLineEdit, while txtProperty() returns a
    // more general type.
    QCOMPARE(qobject_cast<QLineEdit *>(pane()->txtProperty(1))->echoMode(), QLineEdit::Password);
    QCOMPARE(pane()->txtConfirm()->echoMode(), QLineEdit::Password);
    // Covers the line edits under the pane by search, not by name, so the password would also be
    // found in a box this test does not mention.
    for (const QLineEdit *box : pane()->findChildren<QLineEdit *>())
        QVERIFY2(!box->text().contains("CLERK-PW"), qPrintable(box->objectName()));
    QVERIFY(!pane()->txtConfirm()->isEnabled());
    QVERIFY(!pane()->KeyChanged());
    QVERIFY(!editor_.Main().Toolbar("tbrUser")->findChild<QAction *>("Undo")->isEnabled());
}

void tst_frmUser::addWithConfirmedPassword()
{
    editor_.Main().PaneAddNew("frmUser", {editor_.dsn});
    QCOMPARE(pane()->lblTitle(0)->text(), "Add New User to " + editor_.dsn);
    QCOMPARE(pane()->PendingAction(), QStringLiteral("User Add"));
    QVERIFY(pane()->txtConfirm()->text().isEmpty());
    // Quotes in name, password and remarks have to come back unchanged in the row read below.
    pane()->SetText("USER_NAME", "O'NEIL");
    typePassword("Pa'ss-1", "Pa'ss-1");
    pane()->SetText("REMARKS", "Joins 'today'");
    pane()->cmdAction_Click();

    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_USER WHERE USER_NAME = 'O''NEIL'"),
             QStringList{"O'NEIL|Pa'ss-1|Joins 'today'"});
    QVERIFY(editor_.Tree()->Find(SecurityKeys::User(editor_.dsn, "O'NEIL")));
    // The new user gets its node, but the selection stays on the users folder, so the pane goes on
    // adding to the same place.
    QCOMPARE(editor_.Tree()->SelectedItem(), editor_.Tree()->Find(usersFolder()));
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Adding));
    // The boxes are emptied for the next user; a password left over here would otherwise be
    // offered to someone else.
    QVERIFY(pane()->Text("USER_NAME").isEmpty());
    QVERIFY(pane()->Text("USER_PASSWORD").isEmpty());
    QVERIFY(pane()->txtConfirm()->text().isEmpty());
}

// Each row has one thing wrong. The name and both passwords are otherwise acceptable, so the
// expected message can come from that one check.
void tst_frmUser::addRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "" << "x" << "x" << "Please enter a User Name.";
    QTest::newRow("name taken") << "D'ARCY" << "x" << "x"
                                << "A user called 'D'ARCY' already exits in the Datasource.\r\n"
                                   "Use a unique name to identify this user.";
    QTest::newRow("mismatch") << "NEWBIE" << "ONE" << "TWO"
                              << "Password and Confirmation do not match!  Please re-enter the password.";
    // The confirmation is one blank longer, four characters against three. Trimming it before the
    // comparison would make the two equal and let the user be added.
    QTest::newRow("confirmation compared untrimmed") << "NEWBIE" << "ONE" << "ONE "
                                                     << "Password and Confirmation do not match!  Please re-enter the password.";
}

void tst_frmUser::addRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    editor_.Main().PaneAddNew("frmUser", {editor_.dsn});
    pane()->SetText("USER_NAME", name);
    typePassword(password, confirm);
    // The last argument is the action that has to be pending still once the commit has been
    // refused.
    editor_.ExpectRefusedCommit(pane(), "tbrUser", message, "User Add");
}

// The stored column doubles as a marker: empty means that no row is expected, and "NEWBIE||" means
// a row with empty password and remarks.
void tst_frmUser::addWithoutPasswordAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("No adds the user with an empty password") << int(Prompt::No) << "NEWBIE||";
    QTest::newRow("Yes goes back to the password") << int(Prompt::Yes) << "";
}

void tst_frmUser::addWithoutPasswordAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(QString, stored);
    editor_.Main().PaneAddNew("frmUser", {editor_.dsn});
    // The keys go to whatever has the focus, so this also depends on a new addition starting in
    // the name box.
    QTest::keyClicks(QApplication::focusWidget(), "newbie");
    editor_.Prompt().Answer(answer);
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);
    QCOMPARE(editor_.Questions(), QStringList{"The password will be re-set to blank unless you specify a new one.\r\n"
                                              "Do you wish to specify a new password now?"});
    QCOMPARE(editor_.Prompt().Questions().first().icon, Prompt::Question);
    // An empty text must become an empty list, because a list holding one empty string would stand
    // for one row and not for none.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_USER WHERE USER_NAME = 'NEWBIE'"),
             stored.isEmpty() ? QStringList() : QStringList{stored});
    if (stored.isEmpty()) {
        // After Yes the user continues in the password box, and nothing has been added; the rest
        // of the test applies to No.
        QCOMPARE(QApplication::focusWidget(), pane()->txtProperty(1));
        return;
    }
    // The pane waits for the next user, and what the person types next is
    // that user's name.
    QCOMPARE(pane()->PendingAction(), QStringLiteral("User Add"));
    QCOMPARE(QApplication::focusWidget(), pane()->txtProperty(0));
    // Typed without moving the focus first, to show that the next name lands in the right box; it
    // reads SECOND in upper case.
    QTest::keyClicks(QApplication::focusWidget(), "second");
    QCOMPARE(pane()->Text("USER_NAME"), QStringLiteral("SECOND"));
    QCOMPARE(pane()->PendingAction(), QStringLiteral("User Add"));
}

// Changing just the remarks must not write the blanks of the password box over the stored
// password, nor trim or re-encode it.
void tst_frmUser::editRemarksKeepsThePasswordByteForByte()
{
    // The value has blanks at both ends, an umlaut and a quote, so trimming, recoding or wrong
    // quoting would each alter it.
    editor_.db->Exec("UPDATE KX_USER SET USER_PASSWORD = ' pä''ss  ' WHERE USER_NAME = 'JÖRG'");
    // Compared as hex, the value is checked byte by byte, and a lost blank at the end cannot be
    // overlooked.
    const QString stored = editor_.db->Value("SELECT hex(USER_PASSWORD) FROM KX_USER WHERE USER_NAME = 'JÖRG'");
    editor_.Main().PaneEdit("frmUser", {editor_.dsn, "JÖRG"});
    QCOMPARE(pane()->PendingAction(), QStringLiteral("User Edit"));
    // Update stays disabled until something changes; the edit of the remarks two lines on enables
    // it.
    QVERIFY(!pane()->cmdAction()->isEnabled());
    pane()->SetText("REMARKS", "Moved to Köln");
    QVERIFY(pane()->cmdAction()->isEnabled());
    click("OK");

    QCOMPARE(editor_.db->Value("SELECT hex(USER_PASSWORD) FROM KX_USER WHERE USER_NAME = 'JÖRG'"), stored);
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_USER WHERE USER_NAME = 'JÖRG'"),
             QStringLiteral("Moved to Köln"));
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    QCOMPARE(pane()->Text("USER_PASSWORD"), QString(31, QLatin1Char(' ')));
}

void tst_frmUser::editChangesThePassword()
{
    editor_.Main().PaneEdit("frmUser", {editor_.dsn, "CLERK"});
    typePassword("NEW-PW_2", "NEW-PW_2");
    // Name unchanged and password confirmed, so OK saves without a question and none is queued
    // for.
    click("OK");
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_USER WHERE USER_NAME = 'CLERK'"),
             QStringList{"CLERK|NEW-PW_2|Enters orders"});
    // The typed password is gone from the pane once saved.
    QCOMPARE(pane()->Text("USER_PASSWORD"), QString(31, QLatin1Char(' ')));
    QCOMPARE(pane()->txtConfirm()->text(), QString(31, QLatin1Char(' ')));
}

// The two rows differ in whether a password comes with the rename. Without one the question is
// asked and its No stores an empty password; with FRESH there is nothing to ask.
void tst_frmUser::renameCarriesThePrivilegesAndTheTree_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("asked");
    QTest::newRow("without a password: the question, then an empty one") << "" << "" << true;
    QTest::newRow("with a new password") << "FRESH" << "FRESH" << false;
}

void tst_frmUser::renameCarriesThePrivilegesAndTheTree()
{
    QFETCH(QString, password);
    QFETCH(QString, stored);
    QFETCH(bool, asked);
    const QString sales = SecurityKeys::DatabasePrivilegesFolder(editor_.dsn, "SALES");
    // The privilege's node has to be in the tree before the rename, so that the checks at the end
    // can see it replaced under its new name.
    QVERIFY(editor_.Open(sales));
    editor_.Main().PaneEdit("frmUser", {editor_.dsn, "CLERK"});
    pane()->SetText("USER_NAME", "CLERK'S_AIDE");
    // In the first run this sets both boxes to empty text, which replaces the blanks shown for the
    // stored password.
    typePassword(password, password);
    if (asked)
        editor_.Prompt().Answer(Prompt::No);
    click("OK");

    QCOMPARE(editor_.Prompt().Questions().size(), asked ? 1 : 0);
    // The pattern matches the old and the new name, so a single row shows that the user was
    // renamed and not copied.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_USER WHERE USER_NAME LIKE 'CLERK%'"),
             QStringList{"CLERK'S_AIDE|" + stored + "|Enters orders"});
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK''S_AIDE'"), QStringLiteral("1"));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK''S_AIDE'"),
             QStringLiteral("2"));
    // The counts come back as text and + joins them, so "00" means that neither table has a row
    // left under the old name.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK'") +
                 editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK'"),
             QStringLiteral("00"));
    QVERIFY(editor_.Tree()->Find(SecurityKeys::User(editor_.dsn, "CLERK'S_AIDE")));
    QVERIFY(!editor_.Tree()->Find(SecurityKeys::User(editor_.dsn, "CLERK")));
    QVERIFY(editor_.Tree()->Find(SecurityKeys::DatabasePrivilege(editor_.dsn, "SALES", "CLERK'S_AIDE")));
    QVERIFY(!editor_.Tree()->Find(SecurityKeys::DatabasePrivilege(editor_.dsn, "SALES", "CLERK")));
    // The pane itself now stands on the renamed user.
    QCOMPARE(pane()->RowKey(), QStringLiteral("CLERK'S_AIDE"));
}

// The name typed over, Update, Yes to the question: the focus is in the
// password box with its blanks selected, so the password typed there and
// its confirmation typed after Tab are the whole new password.
void tst_frmUser::renameGivenANewPasswordAfterTheQuestion()
{
    editor_.Main().PaneEdit("frmUser", {editor_.dsn, "CLERK"});
    QLineEdit *name = qobject_cast<QLineEdit *>(pane()->txtProperty(0));
    // The click gives the box the focus, and End puts the cursor behind CLERK with nothing
    // selected, so "_b" is appended and reads CLERK_B.
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, "_b");
    QCOMPARE(name->text(), QStringLiteral("CLERK_B"));
    editor_.Prompt().Answer(Prompt::Yes);
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);
    QCOMPARE(editor_.Questions(), QStringList{UserRecord::BlankPasswordQuestion()});
    // Nothing has been saved at this point; the rename is still pending while the user types the
    // password.
    QCOMPARE(QApplication::focusWidget(), pane()->txtProperty(1));

    QTest::keyClicks(QApplication::focusWidget(), "new-pw");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pane()->txtConfirm());
    QTest::keyClicks(QApplication::focusWidget(), "new-pw");
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);

    // The count stays at one, so the second Update took the new password without asking again.
    QCOMPARE(editor_.Prompt().Questions().size(), 1);
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_USER WHERE USER_NAME LIKE 'CLERK%'"),
             QStringList{"CLERK_B|NEW-PW|Enters orders"});
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK_B'"), QStringLiteral("1"));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK_B'"), QStringLiteral("2"));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK'") +
                 editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK'"),
             QStringLiteral("00"));
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
}

void tst_frmUser::nameTypedBackIsNoRename()
{
    editor_.Main().PaneEdit("frmUser", {editor_.dsn, "CLERK"});
    pane()->SetText("USER_NAME", "CLERKX");
    pane()->SetText("USER_NAME", "CLERK");
    // KeyChanged() is true because the box was edited, although it again reads CLERK. The commit
    // therefore has to compare the names themselves; going by this flag alone, it would ask about
    // the password and could blank it.
    QVERIFY(pane()->KeyChanged());
    click("OK");
    QCOMPARE(editor_.Prompt().Questions().size(), 0);
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_USER WHERE USER_NAME = 'CLERK'"),
             QStringList{"CLERK|CLERK-PW|Enters orders"});
}

// The rename and the row's own UPDATE are one change: when the privileges
// cannot follow, the user keeps its name, password and privileges.
void tst_frmUser::renameWhosePrivilegeFailsLeavesEverythingAsBefore()
{
    // Makes the database refuse the new name's table privilege, so the rename breaks off while the
    // privileges are being carried over. The trigger is created before the dump, so it does not
    // count as a difference.
    editor_.db->Exec("CREATE TRIGGER refuse BEFORE INSERT ON KX_TBLPRV WHEN NEW.USER_NAME = 'CLERK2' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList before = editor_.db->Dump();
    editor_.Main().PaneEdit("frmUser", {editor_.dsn, "CLERK"});
    pane()->SetText("USER_NAME", "CLERK2");
    // With a password given, the blank-password question does not come up, and the refused insert
    // is the one obstacle left.
    typePassword("NEWPW", "NEWPW");
    // Queued for the error report that the failing statement raises during OK; the check below
    // expects exactly one such error.
    editor_.session->responder.Answer(ErrorResponder::Ignore);
    click("OK");
    QCOMPARE(editor_.session->responder.Errors().size(), 1);
    QCOMPARE(editor_.db->Dump(), before);
    // The pane is still editing, so what was typed is not thrown away by the failure.
    QCOMPARE(pane()->PendingAction(), QStringLiteral("User Edit"));
}

void tst_frmUser::deleteTakesThePrivilegesAlong()
{
    const QString orders = SecurityKeys::TablePrivilegesFolder(editor_.dsn, "SALES", "ORDERS");
    QVERIFY(editor_.Open(SecurityKeys::DatabasePrivilegesFolder(editor_.dsn, "SALES")));
    QVERIFY(editor_.Open(orders));
    // The three folders are opened so that the tree holds a node for the user and one for each
    // kind of privilege; each of these has to disappear.
    QVERIFY(editor_.Open(SecurityKeys::UsersFolder(editor_.dsn)));
    editor_.Prompt().Answer(Prompt::Yes);
    editor_.Main().PaneDelete("frmUser", {editor_.dsn, "CLERK"});
    QCOMPARE(editor_.Questions(), QStringList{"Are you sure you want to delete this user?"});
    // Three counts joined as text, one digit for each table, so "000" means that the user is gone
    // from the three of them.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_USER WHERE USER_NAME = 'CLERK'") +
                 editor_.db->Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK'") +
                 editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK'"),
             QStringLiteral("000"));
    QVERIFY(!editor_.Tree()->Find(SecurityKeys::User(editor_.dsn, "CLERK")));
    QVERIFY(!editor_.Tree()->Find(SecurityKeys::DatabasePrivilege(editor_.dsn, "SALES", "CLERK")));
    QVERIFY(!editor_.Tree()->Find(SecurityKeys::TablePrivilege(editor_.dsn, "SALES", "ORDERS", "CLERK")));
    // The folders stay open as they were, the users grid shows, and its
    // folder is selected.
    QVERIFY(editor_.Tree()->Find(SecurityKeys::Database(editor_.dsn, "SALES"))->isExpanded());
    QVERIFY(editor_.Tree()->Find(orders)->isExpanded());
    QCOMPARE(editor_.Main().ActivePane()->FormName(), QStringLiteral("frmUsers"));
    // Compares the whole selection, so a second selected item would fail the test too.
    QCOMPARE(editor_.Tree()->selectedItems(),
             QList<QTreeWidgetItem *>{editor_.Tree()->Find(SecurityKeys::UsersFolder(editor_.dsn))});
}

// Everything typed is gone, the confirmation too, and the pane waits for
// its first change as a new addition does.
void tst_frmUser::manyPrivilegesHoldOnlyWhatTheTreeShows_data()
{
    // Both runs share the same preparation; this flag chooses between the rename and the delete,
    // and sets what is expected at the end.
    QTest::addColumn<bool>("renamed");
    QTest::newRow("rename") << true;
    QTest::newRow("delete") << false;
}

// A user of privileges past two batches, two of them shown in the tree: the
// rename and the delete keep the places of those two to carry into the
// tree, not one for every privilege, and the rename's change finds no more
// than a batch in a query inside its transaction, where the stand-in
// driver builds a query's whole result. The tree follows as it did.
void tst_frmUser::manyPrivilegesHoldOnlyWhatTheTreeShows()
{
    QFETCH(bool, renamed);
    // Two full batches and 500 more, so a loop over batches has to pass through full ones and end
    // on a partial one.
    const int rows = 2 * KeyBatches::RowsPerBatch + 500;
    // Besides the bulk rows the user gets one privilege on SALES and one on SALES, ORDERS. These
    // two sit in folders the test can open, and they bring each table to rows + 1 for this user.
    editor_.db->ExecScript(BulkRows::TableAndUser(rows) +
                           "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, ALLOW_SELECT) VALUES ('BULK', 'SALES', 1);"
                           "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME, ALLOW_SELECT) VALUES "
                           "('SALES', 'ORDERS', 'BULK', 1);");
    // Just these two folders are opened, so two of the user's many privileges have a node in the
    // tree.
    QVERIFY(editor_.Open(SecurityKeys::DatabasePrivilegesFolder(editor_.dsn, "SALES")));
    QVERIFY(editor_.Open(SecurityKeys::TablePrivilegesFolder(editor_.dsn, "SALES", "ORDERS")));
    const QStringList shown{SecurityKeys::DatabasePrivilege(editor_.dsn, "SALES", "BULK"),
                            SecurityKeys::TablePrivilege(editor_.dsn, "SALES", "ORDERS", "BULK")};
    for (const QString &key : shown)
        QVERIFY(editor_.Tree()->Find(key));
    Database &db = Connections().Item(editor_.dsn)->db();
    // The count is 2, as many as there are nodes on show, however many rows the user has in the
    // tables.
    QCOMPARE(ShownPrivileges::Read(db, "test", editor_.dsn, "BULK", "BULK").size(), 2);

    // Measured in the rename alone. In the delete run it stays 0, so the limit below says
    // something about the rename only.
    int largest = 0;
    QString said;
    if (renamed) {
        editor_.Main().PaneEdit("frmUser", {editor_.dsn, "BULK"});
        QVERIFY(TypeOverBox(pane(), "USER_NAME", "BULK2"));
        // No password is given with the new name, so the rename asks, and No lets it go on with an
        // empty one.
        editor_.Prompt().Answer(Prompt::No);
        // Has to exist before OK is clicked, as it observes what runs during that commit. Its
        // figures are copied out before the block ends, because the object goes with it.
        const BuiltInTransaction built(db, editor_.Path());
        click("OK");
        largest = built.Largest();
        said = built.Said();
    } else {
        editor_.Prompt().Answer(Prompt::Yes);
        editor_.Main().PaneDelete("frmUser", {editor_.dsn, "BULK"});
    }

    QCOMPARE(editor_.Responder().Errors().size(), 0);
    QVERIFY2(largest <= KeyBatches::RowsPerBatch, qPrintable(said));
    const QString name = renamed ? QStringLiteral("BULK2") : QStringLiteral("BULK");
    // A rename must keep the full number, the bulk rows and the one added for SALES; a delete must
    // leave none under the old name.
    const QString left = renamed ? QString::number(rows + 1) : QStringLiteral("0");
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = '" + name + "'"), left);
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = '" + name + "'"), left);
    for (const QString &key : shown)
        QVERIFY(!editor_.Tree()->Find(key));
    // The casts turn the found pointer into yes or no, so one line serves both runs: the node for
    // BULK2 must exist after the rename and must not exist after the delete.
    QCOMPARE(bool(editor_.Tree()->Find(SecurityKeys::DatabasePrivilege(editor_.dsn, "SALES", "BULK2"))), renamed);
    QCOMPARE(bool(editor_.Tree()->Find(SecurityKeys::TablePrivilege(editor_.dsn, "SALES", "ORDERS", "BULK2"))),
             renamed);
}

void tst_frmUser::undoInAddModeStartsTheAdditionAfresh()
{
    editor_.Main().PaneAddNew("frmUser", {editor_.dsn});
    // From the name box Tab leads to the password and then to the confirmation, the order in which
    // the keys below are typed.
    pane()->txtProperty(0)->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "newbie");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "pw");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "pw");
    QCOMPARE(pane()->txtConfirm()->text(), QStringLiteral("PW"));
    // The pointer is kept to compare the same button before and after: enabled by the typing,
    // disabled again once there is nothing to undo.
    QAction *undo = editor_.Button("tbrUser", "Undo");
    QVERIFY(undo->isEnabled());
    QVERIFY(pane()->cmdAction()->isEnabled());
    click("Undo");

    QVERIFY(pane()->Text("USER_NAME").isEmpty());
    QVERIFY(pane()->Text("USER_PASSWORD").isEmpty());
    QVERIFY(pane()->txtConfirm()->text().isEmpty());
    QCOMPARE(pane()->PendingAction(), QStringLiteral("User Add"));
    QVERIFY(!pane()->cmdAction()->isEnabled());
    QVERIFY(pane()->cmdAction()->isVisible());
    QCOMPARE(pane()->cmdAction()->text(), QStringLiteral("&Add"));
    QVERIFY(!undo->isEnabled());
    // The cleared name must not count as an edited key either.
    QVERIFY(!pane()->KeyChanged());
    // Undo has thrown the entry away without adding the user on the way.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_USER WHERE USER_NAME = 'NEWBIE'"), QStringLiteral("0"));
}

void tst_frmUser::adminIsNeitherDeletedNorRenamed()
{
    // Stands for the untouched state through the two refused kinds of deletion and the refused
    // rename; it is compared once, before the password is changed on purpose.
    const QStringList before = editor_.db->Dump();
    // From the menu: the warning, and the pane waits in delete mode.
    editor_.Prompt().Answer(Prompt::Ok);
    editor_.Main().PaneDelete("frmUser", {editor_.dsn, "ADMIN"});
    QCOMPARE(editor_.Questions(), QStringList{"You cannot delete User 'ADMIN'"});
    QCOMPARE(editor_.Prompt().Questions().first().icon, Prompt::Critical);
    QCOMPARE(pane()->PendingAction(), QStringLiteral("User Delete"));
    editor_.Prompt().Answer(Prompt::Ok);
    // The warning did not end delete mode, so OK tries the deletion again and has to be refused a
    // second time, with a different text.
    click("OK");
    QCOMPARE(editor_.Prompt().Questions().last().text, QStringLiteral("You cannot delete the ADMIN User!"));

    // From the toolbar in view mode.
    Store("Options", "Items", "0");
    editor_.Main().PaneDisplay("frmUser", {editor_.dsn, "ADMIN"});
    editor_.Prompt().Answer(Prompt::Ok);
    click("User Delete");
    QCOMPARE(editor_.Prompt().Questions().last().text, QStringLiteral("You cannot delete the ADMIN User!"));
    // Refused from view mode, the deletion leaves no action pending, unlike the one begun from the
    // menu.
    QCOMPARE(pane()->PendingAction(), QString());

    // A rename is refused, the name put back, and the next OK saves the
    // password without blanking anything.
    editor_.Main().PaneEdit("frmUser", {editor_.dsn, "ADMIN"});
    pane()->SetText("USER_NAME", "BOSS");
    editor_.Prompt().Answer(Prompt::Ok);
    click("OK");
    QCOMPARE(editor_.Prompt().Questions().last().text, QStringLiteral("You cannot change the name of the ADMIN user."));
    // The old name is back in the box while the edit goes on. The next OK is therefore no rename,
    // and the password is all that changes.
    QCOMPARE(pane()->Text("USER_NAME"), QStringLiteral("ADMIN"));
    QCOMPARE(pane()->PendingAction(), QStringLiteral("User Edit"));
    QCOMPARE(editor_.db->Dump(), before);
    typePassword("ROOT", "ROOT");
    click("OK");
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_USER WHERE USER_NAME = 'ADMIN'"),
             QStringList{"ADMIN|ROOT|The catalog administrator"});
    // Four messages in total: the two at the menu's deletion, the one from the toolbar and the
    // refused rename. The final save adds none.
    QCOMPARE(editor_.Prompt().Questions().size(), 4);
}

void tst_frmUser::reachedFromTheUsersFolderMenu()
{
    QTreeWidgetItem *folder = Open(editor_.Tree(), usersFolder());
    QVERIFY(folder);
    // The menu command takes its target from the current item, so the folder has to be set before
    // the command is fetched.
    editor_.Main().CurrentItem() = editor_.Main().NodeToDragItem(folder);
    QAction *add = editor_.Main().Menus().Item("mnu_UserAddNew");
    QVERIFY(add && add->isEnabled());
    add->trigger();
    QCOMPARE(editor_.Main().ActivePane()->FormName(), QStringLiteral("frmUser"));
    pane()->SetText("USER_NAME", "FROM_MENU");
    typePassword("PW", "PW");
    pane()->cmdAction_Click();
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_USER WHERE USER_NAME = 'FROM_MENU'"), QStringLiteral("1"));
    QVERIFY(editor_.Tree()->Find(SecurityKeys::User(editor_.dsn, "FROM_MENU")));
    // After the addition the pane is still in front with its toolbar showing, ready for another
    // user.
    QCOMPARE(editor_.Main().ActivePane()->FormName(), QStringLiteral("frmUser"));
    QVERIFY(!editor_.Main().Toolbar("tbrUser")->isHidden());
}

// A password saved by the pane is masked in whatever text comes to the
// status line afterwards, as are the forms that carry one.
void tst_frmUser::statusLineNeverShowsAPassword()
{
    editor_.Main().PaneEdit("frmUser", {editor_.dsn, "CLERK"});
    typePassword("ST4TUS-PW", "ST4TUS-PW");
    click("OK");
    editor_.Main().Status("Connected with ST4TUS-PW");
    QCOMPARE(editor_.Main().StatusText(), QStringLiteral("Connected with ********"));
    // DB-PW was not entered in this test; it is masked because it follows PWD= in a connection
    // string. The other parts, UID included, stay readable.
    editor_.Main().Status("DSN=SALES;UID=clerk;PWD=DB-PW;");
    QCOMPARE(editor_.Main().StatusText(), QStringLiteral("DSN=SALES;UID=clerk;PWD=********;"));
}

// Esc at the blank-password question of a rename is no answer (No would
// save the user with a blank password): the real question stays open, and
// the user's Yes then leaves the pane editing, nothing saved.
void tst_frmUser::escapeAtTheBlankPasswordQuestionOfARenameSavesNothing()
{
    const QStringList before = editor_.db->Dump();
    editor_.Main().PaneEdit("frmUser", {editor_.dsn, "CLERK"});
    pane()->SetText("USER_NAME", "CLERK2");
    MessageBoxPrompt boxes;
    // Swaps the queued answers for real message boxes, as the point here is how a box reacts to
    // the Escape key.
    Prompt::Install(&boxes);
    QString asked;
    bool openAfterEscape = false;
    // OK blocks inside the modal box, so the handling has to be queued beforehand and runs from
    // the box's own event loop. Capturing by reference works because OK returns while these locals
    // still exist.
    QTimer::singleShot(0, [&] {
        // A QPointer turns null if Escape closes and destroys the box, so the tests of box further
        // down do not touch a deleted object.
        QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Without a box nothing is recorded: asked stays empty, and the comparison after the
        // commit fails.
        if (!box)
            return;
        asked = box->text();
        QWidget *focus = QApplication::focusWidget();
        // Sent to the focused widget inside the box, as a real key would be, or to the box itself
        // if the focus is elsewhere.
        QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box.data(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        // Still open means three things together: the box exists, it is visible, and no button
        // counts as clicked.
        openAfterEscape = box && box->isVisible() && !box->clickedButton();
        // Ends the modal loop; if the box were left open, the click on OK below would not return.
        if (box && box->isVisible())
            box->button(QMessageBox::Yes)->click();
    });
    click("OK");
    // Restored before the first check, because a failing QCOMPARE returns at once and would leave
    // the prompt pointing at the local boxes after its end.
    Prompt::Install(&editor_.Prompt());

    // The question is written with \r\n but read back from the box with \n, so the breaks are
    // brought into line first.
    QCOMPARE(asked, UserRecord::BlankPasswordQuestion().replace("\r\n", "\n"));
    QVERIFY(openAfterEscape);
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(pane()->PendingAction(), QStringLiteral("User Edit"));
}

void tst_frmUser::userNameAndButtonsAreBold()
{
    // Opened for viewing, so the type is checked without starting an edit that would have to be
    // ended.
    QCOMPARE(editor_.Main().PaneDisplay("frmUser", {editor_.dsn, "CLERK"}), 0);
    ExpectBoldType(pane(), {"&User Name:"});
}

KX_TEST_MAIN(tst_frmUser)
#include "tst_frmUser.moc"
