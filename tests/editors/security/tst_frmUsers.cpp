/*
 * Drives the users pane through an editor session and checks both what the grid shows and what the
 * database stores. Edits gather on the current row, and moving the cursor to another row is what
 * commits them, so most tests edit cells, move away and then query KX_USER. Moving between columns
 * only closes the cell editor. Answers to prompts and errors are queued before that move, because
 * the question comes up while the move runs. Password cells show a mask throughout, and a typed
 * password is held apart from the grid until its row is saved.
 */
#include "BuiltInTransaction.h"
#include "BulkRows.h"
#include "EditorTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/KeyBatches.h"
#include "editors/security/SecurityKeys.h"
#include "editors/security/frmUsers.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/FlexGrid.h"

#include <QLineEdit>
#include <QScrollBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

class tst_frmUsers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyPasswordCellShowsTheMask();
    void newUserWithPassword();
    void newUserWithoutPasswordGetsTheNotice();
    void remarksOnlyKeepThePasswordByteForByte();
    void typedPasswordReplacesTheMaskAndIsForgotten();
    void unchangedMaskWritesNothing();
    void renameCarriesThePrivileges();
    void renameBuildsABatchAtATimeInItsTransaction();
    void nameTypedBackIsNoRename();
    void refusals_data();
    void refusals();
    void adminNameCellNeverOpens();
    void failedCommitStaysPending();
    void scrollingEndsTheOpenEdit();

private:
    // Looked up on each call, so no test holds a stale pointer after it displays the pane a second
    // time.
    frmUsers *pane() const { return editor_.Loaded<frmUsers>("frmUsers"); }
    FlexGrid *grid() const { return pane()->grd(); }
    // The last row takes a new user. Saving it adds another blank row below, so a test that needs
    // the saved row afterwards must copy this number before it edits.
    int blankRow() const { return grid()->Rows() - 1; }

    EditorSession editor_;
};

// Qt Test runs this before each test function and again for each data row, so both refusals get a
// session of their own.
void tst_frmUsers::init()
{
    QVERIFY(editor_.Start("USERSGRID"));
    QCOMPARE(editor_.Main().PaneDisplay("frmUsers", {editor_.dsn}), 0);
}

void tst_frmUsers::cleanup() { editor_.Finish(); }

void tst_frmUsers::everyPasswordCellShowsTheMask()
{
    QCOMPARE(Cells(grid(), 0), (QStringList{"User Name", "User Password", "Remarks"}));
    QCOMPARE(Cells(grid(), 1), (QStringList{"ADMIN", PasswordMask, "The catalog administrator"}));
    QCOMPARE(Cells(grid(), 2), (QStringList{"CLERK", PasswordMask, "Enters orders"}));
    // The blank row carries the mask too, so a mask does not tell whether a password is stored.
    QCOMPARE(Cells(grid(), blankRow()), (QStringList{"", PasswordMask, ""}));
    for (int row = 1; row < grid()->Rows(); ++row)
        QCOMPARE(grid()->TextMatrix(row, 1), PasswordMask);
    QCOMPARE(pane()->txtCell(1)->echoMode(), QLineEdit::Password);
}

void tst_frmUsers::newUserWithPassword()
{
    const int row = blankRow();
    // The apostrophes here and in the remarks must reach the table as single characters. Only the
    // SQL literal in the query below doubles them.
    QVERIFY(Edit(pane(), row, 0, "NEW'BIE"));
    QVERIFY(Edit(pane(), row, 1, "S3CRET-1"));
    QCOMPARE(pane()->CellEditor(), pane()->txtCell(1));
    QVERIFY(Edit(pane(), row, 2, "Starts 'Monday'"));
    // Row 1 is ADMIN. Any other row would do, as leaving the new one is what saves it.
    grid()->SetRow(1);

    QCOMPARE(editor_.Prompt().Questions().size(), 0);
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_USER WHERE USER_NAME = 'NEW''BIE'"),
             QStringList{"NEW'BIE|S3CRET-1|Starts 'Monday'"});
    QCOMPARE(grid()->TextMatrix(row, 1), PasswordMask);
    QCOMPARE(Cells(grid(), blankRow()), (QStringList{"", PasswordMask, ""}));
    QVERIFY(pane()->TypedSecret().isEmpty());
    QVERIFY(editor_.Tree()->Find(SecurityKeys::User(editor_.dsn, "NEW'BIE")));
}

void tst_frmUsers::newUserWithoutPasswordGetsTheNotice()
{
    QVERIFY(Edit(pane(), blankRow(), 0, "NEWBIE"));
    editor_.Prompt().Answer(Prompt::Ok);
    grid()->SetRow(1);
    QCOMPARE(editor_.Questions(), QStringList{PasswordNotice});
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_USER WHERE USER_NAME = 'NEWBIE'"), QStringList{"NEWBIE||"});
}

void tst_frmUsers::remarksOnlyKeepThePasswordByteForByte()
{
    // Comparing hex compares the stored bytes, so a password that was decoded and encoded again on
    // its way through the pane would show up even if it looked the same as text.
    const QString stored = editor_.db->Value("SELECT hex(USER_PASSWORD) FROM KX_USER WHERE USER_NAME = 'JÖRG'");
    const int row = RowOf(grid(), "JÖRG");
    QVERIFY(Edit(pane(), row, 2, "Now in Köln"));
    grid()->SetRow(1);
    QCOMPARE(editor_.db->Value("SELECT hex(USER_PASSWORD) FROM KX_USER WHERE USER_NAME = 'JÖRG'"), stored);
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_USER WHERE USER_NAME = 'JÖRG'"),
             QStringLiteral("Now in Köln"));
}

// The editor opens on the mask with all of it selected, so the first key
// replaces it; the typed password leaves the grid's cells and the editor
// once the row is saved.
void tst_frmUsers::typedPasswordReplacesTheMaskAndIsForgotten()
{
    const int row = RowOf(grid(), "CLERK");
    grid()->SetRow(row);
    grid()->SetCol(1);
    pane()->grd_DblClick();
    auto *editor = pane()->txtCell(1);
    QCOMPARE(pane()->CellEditor(), editor);
    QCOMPARE(editor->text(), PasswordMask);
    QCOMPARE(editor->selectedText(), PasswordMask);
    // Typed letters are turned to upper case, so "nEw-pw" is held and stored as "NEW-PW".
    QTest::keyClicks(editor, "nEw-pw");
    QCOMPARE(editor->text(), QStringLiteral("NEW-PW"));
    // Changing column closes the editor but leaves the row uncommitted. This is the one moment
    // when the password is held in TypedSecret while the cell and the editor are already back to
    // the mask.
    grid()->SetCol(2);
    QCOMPARE(grid()->TextMatrix(row, 1), PasswordMask);
    QCOMPARE(editor->text(), PasswordMask);
    QCOMPARE(pane()->TypedSecret(), QStringLiteral("NEW-PW"));
    grid()->SetRow(1);
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_USER WHERE USER_NAME = 'CLERK'"),
             QStringList{"CLERK|NEW-PW|Enters orders"});
    QVERIFY(pane()->TypedSecret().isEmpty());
    for (int r = 0; r < grid()->Rows(); ++r)
        QVERIFY(!Cells(grid(), r).join('|').contains("NEW-PW"));
}

void tst_frmUsers::unchangedMaskWritesNothing()
{
    const QStringList before = editor_.db->Dump();
    const int row = RowOf(grid(), "CLERK");
    // Entering the mask itself must count as no edit, or the mask characters would be stored as
    // the password.
    QVERIFY(Edit(pane(), row, 1, PasswordMask));
    grid()->SetCol(2);
    QVERIFY(!pane()->RowChanged());
    grid()->SetRow(1);
    QCOMPARE(editor_.db->Dump(), before);
}

void tst_frmUsers::renameCarriesThePrivileges()
{
    const int row = RowOf(grid(), "CLERK");
    QVERIFY(Edit(pane(), row, 0, "CLERK_2"));
    editor_.Prompt().Answer(Prompt::Ok);
    grid()->SetRow(1);
    QCOMPARE(editor_.Questions(), QStringList{PasswordNotice});
    // A rename without a retyped password empties the stored one, which is what the notice is
    // about. The pattern matches the old name as well, so a single row also proves that CLERK is
    // gone.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_USER WHERE USER_NAME LIKE 'CLERK%'"),
             QStringList{"CLERK_2||Enters orders"});
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK_2'"), QStringLiteral("1"));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK_2'"), QStringLiteral("2"));
    // The two counts are strings and are joined, not added: "0" and "0" give "00".
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'CLERK'") +
                 editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'CLERK'"),
             QStringLiteral("00"));
}

// A user of privileges past two batches, renamed in the grid: the keys of
// the privileges are read before the row's change opens its transaction,
// inside which the stand-in driver builds a query's whole result, so that
// no query there finds more than a batch.
void tst_frmUsers::renameBuildsABatchAtATimeInItsTransaction()
{
    // Were a batch 1000 rows, this would make 2500 for each privilege table, so a query that read
    // them all at once would exceed the limit checked below.
    const int rows = 2 * KeyBatches::RowsPerBatch + 500;
    editor_.db->ExecScript(BulkRows::TableAndUser(rows));
    // Displayed again so that the grid holds BULK, which was inserted after init loaded the pane.
    QCOMPARE(editor_.Main().PaneDisplay("frmUsers", {editor_.dsn}), 0);
    const int row = RowOf(grid(), "BULK");
    QVERIFY(TypeOverCell(pane(), row, 0, "BULK2"));
    editor_.Prompt().Answer(Prompt::Ok);
    // Clicking another row commits the rename, so the click has to happen inside the watched call.
    // The answer to the notice is already queued by then.
    const BuiltInTransaction::Watched built = BuiltInTransaction::During(
        Connections().Item(editor_.dsn)->db(), editor_.Path(), [&] { ClickCell(pane(), OtherRow(row), 0); });

    QCOMPARE(editor_.Responder().Errors().size(), 0);
    QCOMPARE(editor_.Questions(), QStringList{PasswordNotice});
    QVERIFY(!pane()->RowChanged());
    QVERIFY2(built.largest <= KeyBatches::RowsPerBatch, qPrintable(built.said));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_DBPRV WHERE USER_NAME = 'BULK2'"), QString::number(rows));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE USER_NAME = 'BULK2'"), QString::number(rows));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_USER WHERE USER_NAME = 'BULK'"), QStringLiteral("0"));
}

void tst_frmUsers::nameTypedBackIsNoRename()
{
    const int row = RowOf(grid(), "CLERK");
    QVERIFY(Edit(pane(), row, 0, "CLERK_2"));
    // Both edits happen before the row is left, so the name counts as changed only if it differs
    // from the stored one at commit. The password surviving as CLERK-PW, with no notice, shows
    // that no rename took place.
    QVERIFY(Edit(pane(), row, 0, "CLERK"));
    QVERIFY(Edit(pane(), row, 2, "Same name"));
    grid()->SetRow(1);
    QCOMPARE(editor_.Prompt().Questions().size(), 0);
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_USER WHERE USER_NAME = 'CLERK'"),
             QStringList{"CLERK|CLERK-PW|Same name"});
}

void tst_frmUsers::refusals_data()
{
    // Each data row gives the user whose name cell is edited, the name typed there and the message
    // expected.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank name") << "CLERK" << "" << "User Name cannot be blank";
    QTest::newRow("name taken") << "CLERK" << "D'ARCY" << "This Datasource already contains a User called 'D'ARCY'";
}

void tst_frmUsers::refusals()
{
    QFETCH(QString, user);
    QFETCH(QString, name);
    QFETCH(QString, message);
    editor_.ExpectRefusal(pane(), RowOf(grid(), user), 0, name, message, 0);
}

void tst_frmUsers::adminNameCellNeverOpens()
{
    grid()->SetRow(1);
    grid()->SetCol(0);
    // Both ways of opening a cell are tried, the double click here and a typed key below. Only the
    // name is locked, as the password edit that follows is saved.
    pane()->grd_DblClick();
    QVERIFY(pane()->CellEditor()->isHidden());
    QVERIFY(!TypedOnCell(pane(), 1, 0, 'X'));
    QVERIFY(Edit(pane(), 1, 1, "ROOT"));
    grid()->SetRow(2);
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_USER WHERE USER_NAME = 'ADMIN'"),
             QStringList{"ADMIN|ROOT|The catalog administrator"});
}

// A commit the user ignored is not shown as saved: the row stays pending
// and nothing of the rename stands.
void tst_frmUsers::failedCommitStaysPending()
{
    editor_.db->Exec("CREATE TRIGGER refuse BEFORE UPDATE ON KX_USER BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Taken once the trigger exists, so any difference later comes from the commit.
    const QStringList before = editor_.db->Dump();
    const int row = RowOf(grid(), "CLERK");
    QVERIFY(Edit(pane(), row, 0, "CLERK_2"));
    // With a password typed the notice is not due, so only the error needs an answer.
    QVERIFY(Edit(pane(), row, 1, "PW"));
    editor_.session->responder.Answer(ErrorResponder::Ignore);
    grid()->SetRow(1);
    QCOMPARE(editor_.session->responder.Errors().size(), 1);
    QCOMPARE(editor_.db->Dump(), before);
    QVERIFY(pane()->RowChanged());
    QCOMPARE(grid()->Row(), row);
}

// The wheel turned with an editor open moves the cursor on, which writes
// the edit back: from the last column the row is committed.
void tst_frmUsers::scrollingEndsTheOpenEdit()
{
    // Forty more users make the grid taller than its view. Without a scroll range the wheel would
    // have nothing to move.
    editor_.db->ExecScript(Repeated("INSERT INTO KX_USER (USER_NAME) VALUES ('SCROLL_%1');", 40));
    QCOMPARE(editor_.Main().PaneDisplay("frmUsers", {editor_.dsn}), 0);
    QVERIFY(grid()->verticalScrollBar()->maximum() > 0);
    const int row = RowOf(grid(), "CLERK");
    FocusCell(pane(), row, 2);
    // The key that opens the editor is also its first character. The rest goes to the widget that
    // now has the focus, giving "S" and "crolled".
    QTest::keyClick(grid(), 'S');
    QVERIFY(!pane()->CellEditor()->isHidden());
    QTest::keyClicks(QApplication::focusWidget(), "crolled");

    Wheel(pane(), 1);

    QVERIFY(pane()->CellEditor()->isHidden());
    QVERIFY(grid()->verticalScrollBar()->value() > 0);
    QCOMPARE(grid()->TextMatrix(row, 2), QStringLiteral("Scrolled"));
    // Column 2 is the last, so moving on from it lands in the next row, and that change of row
    // commits the remark.
    QCOMPARE(grid()->Row(), row + 1);
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_USER WHERE USER_NAME = 'CLERK'"), QStringLiteral("Scrolled"));
    QVERIFY(!pane()->RowChanged());
}

KX_TEST_MAIN(tst_frmUsers)
#include "tst_frmUsers.moc"
