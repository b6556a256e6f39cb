/*
 * Drives the frmDBPRV pane inside a real main window and checks the outcome in three places: the
 * rows of KX_DBPRV and KX_TBLPRV, the questions put to the user, and the nodes of the explorer
 * tree. Around each test init() starts the shared session and opens the SALES privileges folder,
 * and cleanup() finishes it. A test brings the pane into a mode through the main window, changes
 * fields directly or by keystrokes, and then commits. Where a question is expected, its answer has
 * to be queued before the commit, because the question comes up during that call.
 */
#include "EditorTestSupport.h"
#include "PrivilegeHeading.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "editors/security/SecurityKeys.h"
#include "editors/security/frmDBPRV.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

// QtTest calls init() and cleanup() around each test function and around each row of a data
// function, so a row such as "mismatch" gets its own session start. The helpers below go through
// editor_ and are of use only between those two calls.
class tst_frmDBPRV : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void displayNeverShowsThePassword();
    void addWritesTheRightsFromTheCheckBoxes();
    void mirrorTextNeverReachesTheStatement();
    void addRefusals_data();
    void addRefusals();
    void editEachRight_data();
    void editEachRight();
    void changeOfUserMovesRowAndTablePrivileges();
    void changeOfUserGivenANewPasswordAfterTheQuestion();
    void deleteTakesTheOneRow();
    void undoInAddModeStartsTheAdditionAfresh();
    void privilegesHeadingStandsOverTheRights();
    void namesAndButtonsAreBold();

private:
    // Looked up by form name on each call; the tests keep no pane pointer of their own while the
    // main window changes mode or shows another pane.
    frmDBPRV *pane() const { return editor_.Loaded<frmDBPRV>("frmDBPRV"); }
    void click(const QString &key) { editor_.Click(pane(), "tbrDBPRV", key); }
    QString folder() const { return SecurityKeys::DatabasePrivilegesFolder(editor_.dsn, "SALES"); }

    EditorSession editor_;
};

void tst_frmDBPRV::init()
{
    // QVERIFY returns from init() when it fails, so the folder is not opened on a session that did
    // not start, and QtTest then skips the test function.
    QVERIFY(editor_.Start("DBPRV"));
    QVERIFY(editor_.Open(folder()));
}

void tst_frmDBPRV::cleanup() { editor_.Finish(); }

void tst_frmDBPRV::displayNeverShowsThePassword()
{
    Store("Options", "Items", "0");
    QCOMPARE(editor_.Main().PaneDisplay("frmDBPRV", {editor_.dsn, "SALES", "CLERK"}), 0);
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("CLERK - User Database Privileges"));
    // In view mode the list holds just the row's own user. The edit part further down expects the
    // list filled with the four users.
    QCOMPARE(Items(pane()->cboDropdown(0)), QStringList{"CLERK"});
    QCOMPARE(pane()->cboDropdown(0)->currentText(), QStringLiteral("CLERK"));
    QCOMPARE(pane()->cboDropdown(1)->currentText(), QStringLiteral("TABLE"));
    QCOMPARE(pane()->Text("DATABASE_USERNAME"), QStringLiteral("CLERK"));
    // The row's password is DB-PW, five characters, yet the box shows 31 blanks, so not even the
    // length of the stored value can be read from the pane.
    QCOMPARE(pane()->Text("DATABASE_PASSWORD"), QString(31, QLatin1Char(' ')));
    QCOMPARE(pane()->txtConfirm()->text(), QString(31, QLatin1Char(' ')));
    // Goes over the line edits found under the pane, not just the two password boxes, so the value
    // cannot turn up in some other field unnoticed. On failure the object name tells which box it
    // was.
    for (const QLineEdit *box : pane()->findChildren<QLineEdit *>())
        QVERIFY2(!box->text().contains("DB-PW"), qPrintable(box->objectName()));
    // CLERK's stored rights are 1|1|1|0 in the order select, insert, update, delete, hence boxes 0
    // and 2 are ticked and box 3 is not.
    QVERIFY(pane()->chkProperty(0)->isChecked());
    QVERIFY(pane()->chkProperty(2)->isChecked());
    QVERIFY(!pane()->chkProperty(3)->isChecked());
    QVERIFY(!pane()->chkProperty(0)->isEnabled());
    // Filling the pane from the row must not count as a change of user. It would otherwise look
    // like the pick in changeOfUserMovesRowAndTablePrivileges(), after which KeyChanged() is true.
    QVERIFY(!pane()->KeyChanged());

    editor_.Main().PaneEdit("frmDBPRV", {editor_.dsn, "SALES", "CLERK"});
    // Refilling the list must leave CLERK current and the key unchanged, which the next two checks
    // cover. D'ARCY and JÖRG bring a quote and a non-ASCII letter into the names.
    QCOMPARE(Items(pane()->cboDropdown(0)), (QStringList{"ADMIN", "CLERK", "D'ARCY", "JÖRG"}));
    QCOMPARE(pane()->cboDropdown(0)->currentText(), QStringLiteral("CLERK"));
    QVERIFY(!pane()->KeyChanged());
    QVERIFY(!pane()->txtProperty(0)->isEnabled());
    QVERIFY(pane()->chkProperty(0)->isEnabled());
}

void tst_frmDBPRV::addWritesTheRightsFromTheCheckBoxes()
{
    editor_.Main().PaneAddNew("frmDBPRV", {editor_.dsn, "SALES"});
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("Add New User Privileges to SALES"));
    QCOMPARE(pane()->Text("DATABASE_NAME"), QStringLiteral("SALES"));
    // The user is found by name, not by a fixed position. If the name were not in the list,
    // indexOf would give -1, the combo box would have no selection, and the next check would fail.
    pane()->cboDropdown(0)->setCurrentIndex(Items(pane()->cboDropdown(0)).indexOf("JÖRG"));
    QCOMPARE(pane()->Text("USER_NAME"), QStringLiteral("JÖRG"));
    // Ticking the first and last right gives 1|0|0|1 in the row, while the two between stay 0, so
    // a right left out or written to a middle column would show.
    pane()->chkProperty(0)->click();
    pane()->chkProperty(3)->click();
    pane()->cboDropdown(1)->setCurrentIndex(0);
    // The quotes here and in the remarks have to arrive in the row exactly as given, neither
    // doubled nor ending the SQL literal early.
    pane()->SetText("DATABASE_USERNAME", "jo'erg");
    pane()->SetText("DATABASE_PASSWORD", "GE-HEIM");
    pane()->txtConfirm()->setText("GE-HEIM");
    pane()->SetText("REMARKS", "O'Brien's 'branch'");
    // No answer is queued: the password is given and its confirmation matches, so the addition is
    // expected to go through without a question.
    pane()->cmdAction_Click();

    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'JÖRG'"),
             QStringList{"JÖRG|SALES|jo'erg|GE-HEIM|1|0|0|1|DATABASE|O'Brien's 'branch'"});
    QVERIFY(editor_.Tree()->Find(SecurityKeys::DatabasePrivilege(editor_.dsn, "SALES", "JÖRG")));
    // After an addition the pane stays in add mode for the next user, with the ticked rights
    // cleared again. An edit ends in view mode instead, as editEachRight() checks.
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Adding));
    QVERIFY(!pane()->chkProperty(0)->isChecked());
}

// A mirror box holds what a check box shows; the statement takes the check
// box's yes or no, so no text of a box reaches it bare.
void tst_frmDBPRV::mirrorTextNeverReachesTheStatement()
{
    editor_.Main().PaneAddNew("frmDBPRV", {editor_.dsn, "SALES"});
    pane()->cboDropdown(0)->setCurrentIndex(Items(pane()->cboDropdown(0)).indexOf("JÖRG"));
    pane()->cboDropdown(1)->setCurrentIndex(1);
    // This text starts with 1 but is not plain "1", so the right ends up 0, while the "1" given to
    // ALLOW_INSERT ends up 1; the row reads 0|1. If the text ran as SQL, its DELETE would empty
    // KX_USER, which the count of 4 below would reveal.
    pane()->SetText("ALLOW_SELECT", "1, 1, 1, 1, 'x', 'y'); DELETE FROM KX_USER; --");
    pane()->SetText("ALLOW_INSERT", "1");
    // No password has been given, so the commit asks about a blank one. No lets the row be written
    // with an empty password.
    editor_.Prompt().Answer(Prompt::No);
    pane()->cmdAction_Click();
    QCOMPARE(
        editor_.db->Rows(
            "SELECT ALLOW_SELECT, ALLOW_INSERT FROM KX_DBPRV WHERE USER_NAME = 'JÖRG' AND DATABASE_NAME = 'SALES'"),
        QStringList{"0|1"});
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_USER"), QStringLiteral("4"));
}

// Each row breaks one condition and meets the others, so the message that comes back belongs to
// that condition alone. The last column is a list because it is compared with the whole list of
// questions asked, which also shows that nothing further was asked.
void tst_frmDBPRV::addRefusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QStringList>("asked");
    const QString question = "The password will be re-set to blank unless you specify a new one.\r\n"
                             "Do you wish to specify a new password now?";
    QTest::newRow("no user") << "" << "TABLE" << "X" << "X" << QStringList{"Please select a Username from the dropdown list."};
    QTest::newRow("user has a row") << "D'ARCY" << "TABLE" << "X" << "X"
                                    << QStringList{"User 'D'ARCY' already has Database Privileges set for this Database."};
    QTest::newRow("no level") << "JÖRG" << "" << "X" << "X"
                              << QStringList{"Please select a Secutity Level from the dropdown list"};
    QTest::newRow("mismatch") << "JÖRG" << "TABLE" << "X" << "Y"
                              << QStringList{"Password and Confirmation do not match!  Please re-enter the password."};
    QTest::newRow("no password, Yes") << "JÖRG" << "TABLE" << "" << "" << QStringList{question};
}

void tst_frmDBPRV::addRefusals()
{
    QFETCH(QString, user);
    QFETCH(QString, level);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QStringList, asked);
    editor_.Main().PaneAddNew("frmDBPRV", {editor_.dsn, "SALES"});
    // Set as text, not by index, so that a row can also leave the user or the level empty.
    pane()->cboDropdown(0)->setEditText(user);
    pane()->cboDropdown(1)->setEditText(level);
    pane()->SetText("DATABASE_PASSWORD", password);
    pane()->txtConfirm()->setText(confirm);
    // Taken after the pane is filled and just before the commit, so that any difference afterwards
    // would come from the refused commit.
    const QStringList before = editor_.db->Dump();
    // The refusals are messages acknowledged with Ok; the blank-password question wants Yes or No.
    // A password of "X" therefore queues Ok, and an empty one queues Yes, which sends the user
    // back to type a password.
    editor_.Prompt().Answer(password.isEmpty() ? Prompt::Yes : Prompt::Ok);
    click("OK");
    QCOMPARE(editor_.Questions(), asked);
    QCOMPARE(editor_.db->Dump(), before);
    // The addition is still pending, so the user can correct the entry and commit again.
    QCOMPARE(pane()->PendingAction(), QStringLiteral("User Add"));
}

// CLERK starts with 1|1|1|0 and each row flips one right: right 0 gives 0|1|1|0, and right 3, the
// one not granted, gives 1|1|1|1.
void tst_frmDBPRV::editEachRight_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("stored");
    QTest::newRow("select") << 0 << "0|1|1|0";
    QTest::newRow("insert") << 1 << "1|0|1|0";
    QTest::newRow("update") << 2 << "1|1|0|0";
    QTest::newRow("delete") << 3 << "1|1|1|1";
}

void tst_frmDBPRV::editEachRight()
{
    QFETCH(int, right);
    QFETCH(QString, stored);
    editor_.Main().PaneEdit("frmDBPRV", {editor_.dsn, "SALES", "CLERK"});
    pane()->chkProperty(right)->click();
    QVERIFY(pane()->cmdAction()->isEnabled());
    click("OK");
    // The user was not changed, so the blanks in the password box mean that the password stays,
    // and there is nothing to ask. The DB-PW at the end of the row below confirms it.
    QCOMPARE(editor_.Prompt().Questions().size(), 0);
    QCOMPARE(editor_.db->Rows(
                 "SELECT ALLOW_SELECT, ALLOW_INSERT, ALLOW_UPDATE, ALLOW_DELETE, DATABASE_PASSWORD FROM KX_DBPRV "
                 "WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK'"),
             QStringList{stored + "|DB-PW"});
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
}

// Answered No at the question, the moved row's password is emptied, as the
// question says.
void tst_frmDBPRV::changeOfUserMovesRowAndTablePrivileges()
{
    editor_.Main().PaneEdit("frmDBPRV", {editor_.dsn, "SALES", "CLERK"});
    pane()->cboDropdown(0)->setCurrentIndex(Items(pane()->cboDropdown(0)).indexOf("JÖRG"));
    QVERIFY(pane()->KeyChanged());
    editor_.Prompt().Answer(Prompt::No);
    click("OK");
    // Asking for both users and getting one row shows a move, not a copy. The fourth field is
    // empty because of the No, while DATABASE_USERNAME still reads CLERK: it is a column of its
    // own and does not follow USER_NAME.
    QCOMPARE(
        editor_.db->Rows("SELECT * FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' AND USER_NAME IN ('CLERK', 'JÖRG')"),
        QStringList{"JÖRG|SALES|CLERK||1|1|1|0|TABLE|Table rights below"});
    // These are the two table privileges that belonged to CLERK; they go over to the new user
    // together with the database row.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'JÖRG'"), QStringLiteral("2"));
    QVERIFY(editor_.Tree()->Find(SecurityKeys::DatabasePrivilege(editor_.dsn, "SALES", "JÖRG")));
    QVERIFY(!editor_.Tree()->Find(SecurityKeys::DatabasePrivilege(editor_.dsn, "SALES", "CLERK")));
    QCOMPARE(pane()->RowKey(), QStringLiteral("JÖRG"));
}

// Another user picked by typing on the drop-down, Update, Yes to the question: the
// password typed where the focus then is replaces the blanks, and its
// confirmation typed after Tab matches it.
void tst_frmDBPRV::changeOfUserGivenANewPasswordAfterTheQuestion()
{
    editor_.Main().PaneEdit("frmDBPRV", {editor_.dsn, "SALES", "CLERK"});
    // Alt+N is the shortcut of the label "User &Name:", which hands the focus to the drop-down.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), pane()->cboDropdown(0));
    // JÖRG is the one name in the list that starts with J, so a single key picks it.
    QTest::keyClick(QApplication::focusWidget(), 'j');
    QCOMPARE(pane()->Text("USER_NAME"), QStringLiteral("JÖRG"));
    editor_.Prompt().Answer(Prompt::Yes);
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);
    QCOMPARE(editor_.Prompt().Questions().size(), 1);
    // Yes saves nothing yet; it puts the focus in the password box, where the user goes on typing.
    QCOMPARE(QApplication::focusWidget(), pane()->txtProperty(3));

    QTest::keyClicks(QApplication::focusWidget(), "pw-new");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pane()->txtConfirm());
    QTest::keyClicks(QApplication::focusWidget(), "pw-new");
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);

    // Still one question in total: the second Update finds a password and does not ask again.
    // Typed in lower case, the password is stored as PW-NEW.
    QCOMPARE(editor_.Prompt().Questions().size(), 1);
    QCOMPARE(
        editor_.db->Rows("SELECT * FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' AND USER_NAME IN ('CLERK', 'JÖRG')"),
        QStringList{"JÖRG|SALES|CLERK|PW-NEW|1|1|1|0|TABLE|Table rights below"});
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'JÖRG'"), QStringLiteral("2"));
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
}

void tst_frmDBPRV::deleteTakesTheOneRow()
{
    // Queued first because PaneDelete() itself puts the question before it returns.
    editor_.Prompt().Answer(Prompt::Yes);
    editor_.Main().PaneDelete("frmDBPRV", {editor_.dsn, "SALES", "CLERK"});
    QCOMPARE(editor_.Questions(), QStringList{"Are you sure you wish to delete this users database privileges?"});
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK'"), QStringLiteral("0"));
    // Unlike a change of user, deleting the database row leaves the user's two table privileges
    // where they are.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK'"), QStringLiteral("2"));
    QVERIFY(!editor_.Tree()->Find(SecurityKeys::DatabasePrivilege(editor_.dsn, "SALES", "CLERK")));
    QCOMPARE(editor_.Main().ActivePane()->FormName(), QStringLiteral("frmDBPRVs"));
}

// Everything chosen and typed is gone, the confirmation too, and the pane
// waits for its first change as a new addition does.
void tst_frmDBPRV::undoInAddModeStartsTheAdditionAfresh()
{
    editor_.Main().PaneAddNew("frmDBPRV", {editor_.dsn, "SALES"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), 'j');
    QCOMPARE(pane()->Text("USER_NAME"), QStringLiteral("JÖRG"));
    // Alt+P leads to the password box and Tab from there to the confirmation, so both are filled
    // the way a user fills them. The check below reads PW for the typed "pw".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), "pw");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "pw");
    QCOMPARE(pane()->txtConfirm()->text(), QStringLiteral("PW"));
    QVERIFY(pane()->cmdAction()->isEnabled());
    click("Undo");

    QVERIFY(pane()->Text("USER_NAME").isEmpty());
    QVERIFY(pane()->cboDropdown(0)->currentText().isEmpty());
    QVERIFY(pane()->Text("DATABASE_PASSWORD").isEmpty());
    QVERIFY(pane()->txtConfirm()->text().isEmpty());
    // The database was given to PaneAddNew(), not typed, so Undo keeps it while it clears the
    // user's own entries.
    QCOMPARE(pane()->Text("DATABASE_NAME"), QStringLiteral("SALES"));
    QCOMPARE(pane()->PendingAction(), QStringLiteral("User Add"));
    QVERIFY(!pane()->cmdAction()->isEnabled());
    QCOMPARE(pane()->cmdAction()->text(), QStringLiteral("&Add"));
    QVERIFY(!editor_.Button("tbrDBPRV", "Undo")->isEnabled());
}

void tst_frmDBPRV::privilegesHeadingStandsOverTheRights()
{
    editor_.Main().PaneEdit("frmDBPRV", {editor_.dsn, "SALES", "CLERK"});
    ExpectPrivilegesHeading(pane());
}

void tst_frmDBPRV::namesAndButtonsAreBold()
{
    editor_.Main().PaneEdit("frmDBPRV", {editor_.dsn, "SALES", "CLERK"});
    // The texts carry their & because the label's text includes the shortcut mark.
    ExpectBoldType(pane(), {"Database Name:", "User &Name:"});
}

// The Q_OBJECT class is declared in this .cpp file, so its moc code has to be included at the end
// of the same file, after the class is known.
KX_TEST_MAIN(tst_frmDBPRV)
#include "tst_frmDBPRV.moc"
