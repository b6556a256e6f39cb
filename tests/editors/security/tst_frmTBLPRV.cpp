/*
 * Tests the frmTBLPRV pane, which keeps one row of KX_TBLPRV for each user of a table, here SALES
 * and ORDERS. Each test opens the pane from the folder's menu or through the main window, changes
 * the user or the rights, commits, and compares the stored row and the tree with what it expects.
 * The session is started and its folder opened in init() and finished in cleanup(), so no test
 * relies on another having run.
 */
#include "EditorTestSupport.h"
#include "PrivilegeHeading.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "editors/security/SecurityKeys.h"
#include "editors/security/frmTBLPRV.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

// The key helpers fix the database and table, so a test names just the user.
class tst_frmTBLPRV : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addFromTheTablesPrivilegeFolderMenu();
    void refusals_data();
    void refusals();
    void editChangesTheRightsOnly();
    void changeOfUserMovesTheRow();
    void deleteTakesTheRow();
    void privilegesHeadingStandsOverTheRights();
    void namesAndButtonsAreBold();

private:
    frmTBLPRV *pane() const { return editor_.Loaded<frmTBLPRV>("frmTBLPRV"); }
    void click(const QString &key) { editor_.Click(pane(), "tbrTBLPRV", key); }
    // Picks from the list by name. A name that is not there gives index -1, which leaves the
    // drop-down without a selection.
    void choose(const QString &user)
    {
        pane()->cboDropdown(0)->setCurrentIndex(Items(pane()->cboDropdown(0)).indexOf(user));
    }
    QString folder() const { return SecurityKeys::TablePrivilegesFolder(editor_.dsn, "SALES", "ORDERS"); }
    QString node(const QString &user) const
    {
        return SecurityKeys::TablePrivilege(editor_.dsn, "SALES", "ORDERS", user);
    }

    EditorSession editor_;
};

void tst_frmTBLPRV::init()
{
    QVERIFY(editor_.Start("TBLPRV"));
    QVERIFY(editor_.Open(folder()));
}

void tst_frmTBLPRV::cleanup() { editor_.Finish(); }

// The way a user takes: the folder's menu opens the pane, and the new row
// shows under the folder.
void tst_frmTBLPRV::addFromTheTablesPrivilegeFolderMenu()
{
    // The menu command works on the main window's current item, so the folder has to be made
    // current before the command is looked up and triggered.
    editor_.Main().CurrentItem() = editor_.Main().NodeToDragItem(editor_.Tree()->Find(folder()));
    QAction *add = editor_.Main().Menus().Item("mnu_TBLPRVAddNew");
    // The pointer is tested first, so a command that is not found fails the check instead of
    // crashing.
    QVERIFY(add && add->isEnabled());
    add->trigger();
    QCOMPARE(editor_.Main().ActivePane()->FormName(), QStringLiteral("frmTBLPRV"));
    QCOMPARE(pane()->Text("DATABASE_NAME"), QStringLiteral("SALES"));
    QCOMPARE(pane()->Text("TABLE_NAME"), QStringLiteral("ORDERS"));
    QVERIFY(!pane()->txtProperty(1)->isEnabled());
    choose("D'ARCY");
    pane()->chkProperty(0)->click();
    pane()->SetText("REMARKS", "Reads 'all'");
    pane()->cmdAction_Click();
    // A table privilege has no password column, so a valid addition raises no question.
    QCOMPARE(editor_.Prompt().Questions().size(), 0);
    // The quote is doubled in the SQL literal only; the row holds D'ARCY with one. The ticked
    // first right gives 1|0|0|0.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_TBLPRV WHERE USER_NAME = 'D''ARCY'"),
             QStringList{"SALES|ORDERS|D'ARCY|1|0|0|0|Reads 'all'"});
    QVERIFY(editor_.Tree()->Find(node("D'ARCY")));
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Adding));
}

void tst_frmTBLPRV::refusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("message");
    QTest::newRow("no user") << "" << "Please enter select a Username.";
    QTest::newRow("user has a row") << "CLERK" << "This Table already has User privileges set for User 'CLERK'";
}

// Takes the same steps for both rows: the message must be the one question asked, and the dump
// must be the same before and after.
void tst_frmTBLPRV::refusals()
{
    QFETCH(QString, user);
    QFETCH(QString, message);
    editor_.Main().PaneAddNew("frmTBLPRV", {editor_.dsn, "SALES", "ORDERS"});
    pane()->cboDropdown(0)->setEditText(user);
    const QStringList before = editor_.db->Dump();
    editor_.Prompt().Answer(Prompt::Ok);
    click("OK");
    QCOMPARE(editor_.Questions(), QStringList{message});
    QCOMPARE(editor_.db->Dump(), before);
}

void tst_frmTBLPRV::editChangesTheRightsOnly()
{
    editor_.Main().PaneEdit("frmTBLPRV", {editor_.dsn, "SALES", "ORDERS", "CLERK"});
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("CLERK - Edit User Privileges"));
    QVERIFY(pane()->chkProperty(1)->isChecked());
    // CLERK holds 1|1|1|0 on ORDERS. Clearing insert and ticking delete gives 1|0|1|1, with user
    // and remarks as they were.
    pane()->chkProperty(1)->click();
    pane()->chkProperty(3)->click();
    click("OK");
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_TBLPRV WHERE USER_NAME = 'CLERK' AND TABLE_NAME = 'ORDERS'"),
             QStringList{"SALES|ORDERS|CLERK|1|0|1|1|May not delete orders"});
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
}

void tst_frmTBLPRV::changeOfUserMovesTheRow()
{
    editor_.Main().PaneEdit("frmTBLPRV", {editor_.dsn, "SALES", "ORDERS", "CLERK"});
    choose("JÖRG");
    pane()->chkProperty(0)->click();
    click("OK");
    // Selected by table, not by user, so a leftover CLERK row would appear as a second entry. The
    // rights go from 1|1|1|0 to 0|1|1|0 through the one click, and the remarks move along.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_TBLPRV WHERE TABLE_NAME = 'ORDERS'"),
             QStringList{"SALES|ORDERS|JÖRG|0|1|1|0|May not delete orders"});
    QVERIFY(editor_.Tree()->Find(node("JÖRG")));
    QVERIFY(!editor_.Tree()->Find(node("CLERK")));
}

void tst_frmTBLPRV::deleteTakesTheRow()
{
    // No does not drop the deletion. The pane stays with "User Delete" pending, and OK on its
    // toolbar then carries it out; no second answer is queued for that.
    editor_.Prompt().Answer(Prompt::No);
    editor_.Main().PaneDelete("frmTBLPRV", {editor_.dsn, "SALES", "ORDERS", "CLERK"});
    QCOMPARE(editor_.Questions(), QStringList{"Are you sure you want to delete this users table privileges?"});
    QCOMPARE(pane()->PendingAction(), QStringLiteral("User Delete"));
    click("OK");
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE TABLE_NAME = 'ORDERS'"), QStringLiteral("0"));
    QVERIFY(!editor_.Tree()->Find(node("CLERK")));
    // With its row gone, the pane gives way to the list of table privileges.
    QCOMPARE(editor_.Main().ActivePane()->FormName(), QStringLiteral("frmTBLPRVs"));
}

void tst_frmTBLPRV::privilegesHeadingStandsOverTheRights()
{
    editor_.Main().PaneEdit("frmTBLPRV", {editor_.dsn, "SALES", "ORDERS", "CLERK"});
    ExpectPrivilegesHeading(pane());
}

void tst_frmTBLPRV::namesAndButtonsAreBold()
{
    editor_.Main().PaneEdit("frmTBLPRV", {editor_.dsn, "SALES", "ORDERS", "CLERK"});
    // The shortcut mark & is part of the label text that is looked for.
    ExpectBoldType(pane(), {"Database Name:", "Table Name:", "User &Name:"});
}

KX_TEST_MAIN(tst_frmTBLPRV)
#include "tst_frmTBLPRV.moc"
