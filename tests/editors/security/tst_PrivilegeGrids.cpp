/*
 * Drives the two privilege grids, one for the rights on a database and one for the rights on a
 * single table, as a user would, and compares what the grid shows with what the database holds. A
 * test opens a pane, types into cells and then moves the cursor to another row, since leaving a
 * changed row is what writes it. After that it reads the table back with SQL and, where a message
 * is expected, the questions the prompt recorded. Answers to a prompt must be queued before the
 * step that raises it. The session object is shared by the tests, but it is started and finished
 * around each one.
 */
#include "EditorTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "editors/security/SecurityKeys.h"
#include "editors/security/frmDBPRVs.h"
#include "editors/security/frmTBLPRVs.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/FlexGrid.h"

#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

// The database and table privileges grids.
class tst_PrivilegeGrids : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this pair around each test function, and around each data row of the tests that
    // have a _data slot, so no test may count on rows left by another.
    void init();
    void cleanup();

    void databaseGridMasksPasswordsAndShowsRights();
    void databaseGridAddsARowWithItsPassword();
    void databaseGridLevelOnlyKeepsThePassword();
    void databaseGridChangeOfUser();
    void databaseGridDuplicateUser();
    void databaseGridNewRowWithoutLevelIsRefused();
    void tableGridAddsAndChangesRows();
    void tableGridPastedTextInARightCell();
    void tableGridOfTheSystemDatabaseIsReadOnly();
    void scrollingCarriesTheEditorWithItsCell_data();
    void scrollingCarriesTheEditorWithItsCell();
    void remarksCellCountsCharacters_data();
    void remarksCellCountsCharacters();

private:
    // The pane is looked up in the session on each call, so these two are of use only once the
    // form has been displayed.
    frmDBPRVs *databases() const { return editor_.Loaded<frmDBPRVs>("frmDBPRVs"); }
    frmTBLPRVs *tables() const { return editor_.Loaded<frmTBLPRVs>("frmTBLPRVs"); }

    // As a user reaches a grid: its folder open in the tree.
    int show(const QString &form, const QStringList &values, const QString &folder)
    {
        // A folder that does not open gives -2, which fails the callers that compare the result
        // with 0, and the pane is then not displayed at all.
        if (!editor_.Open(folder))
            return -2;
        return editor_.Main().PaneDisplay(form, values);
    }
    QString sales() const { return SecurityKeys::DatabasePrivilegesFolder(editor_.dsn, "SALES"); }
    QString orders() const { return SecurityKeys::TablePrivilegesFolder(editor_.dsn, "SALES", "ORDERS"); }

    EditorSession editor_;
};

void tst_PrivilegeGrids::init() { QVERIFY(editor_.Start("PRVGRID")); }

void tst_PrivilegeGrids::cleanup() { editor_.Finish(); }

void tst_PrivilegeGrids::databaseGridMasksPasswordsAndShowsRights()
{
    QCOMPARE(show("frmDBPRVs", {editor_.dsn, "SALES"}, sales()), 0);
    FlexGrid *grid = databases()->grd();
    QCOMPARE(Cells(grid, 0), (QStringList{"User Name", "Database Username", "Database Password", "Security Level",
                                          "Allow Select", "Allow Insert", "Allow Update", "Allow Delete", "Remarks"}));
    // The password column shows the mask and not the stored text, and the rights, stored as 1 and
    // 0, read Yes and No.
    QCOMPARE(Cells(grid, RowOf(grid, "CLERK")),
             (QStringList{"CLERK", "CLERK", PasswordMask, "TABLE", "Yes", "Yes", "Yes", "No", "Table rights below"}));
    // The new row takes the level of the row above and no rights.
    QCOMPARE(Cells(grid, grid->Rows() - 1),
             (QStringList{"", "", PasswordMask, Cells(grid, grid->Rows() - 2).at(3), "No", "No", "No", "No", ""}));
    // The users are read as a user cell opens.
    grid->SetRow(1);
    // Column 0 is the user, and its editor is a combo box. The list is compared only after the
    // double click, because that is when it is filled.
    grid->SetCol(0);
    databases()->grd_DblClick();
    QCOMPARE(databases()->CellEditor(), databases()->cboCell(0));
    QCOMPARE(Items(databases()->cboCell(0)), (QStringList{"ADMIN", "CLERK", "D'ARCY", "JÖRG"}));
    Escape(databases());
}

void tst_PrivilegeGrids::databaseGridAddsARowWithItsPassword()
{
    show("frmDBPRVs", {editor_.dsn, "SALES"}, sales());
    FlexGrid *grid = databases()->grd();
    // The last row of the grid is the blank entry for a new user, so typing there adds a row and
    // changes none.
    const int row = grid->Rows() - 1;
    QVERIFY(Edit(databases(), row, 0, "JÖRG"));
    QVERIFY(Edit(databases(), row, 2, "GEHEIM-2"));
    // The password cell in column 2 is edited in the text box with index 1, so grid columns and
    // editor indexes are not the same numbers.
    QCOMPARE(databases()->CellEditor(), databases()->txtCell(1));
    QVERIFY(Edit(databases(), row, 4, "Yes"));
    // Leaving the row writes it. A password was typed, so the notice seen when a user is changed
    // without one must not come up here.
    grid->SetRow(1);
    QCOMPARE(editor_.Prompt().Questions().size(), 0);
    // Read the expected row by column: the database username was left out and is empty, the
    // password is the typed text, only the first right is 1, and the level is the one the new row
    // took from the row above.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'JÖRG'"),
             QStringList{"JÖRG|SALES||GEHEIM-2|1|0|0|0|" + grid->TextMatrix(row, 3) + "|"});
    // Once written, the typed password is gone from the cell and from the pane, and the new user
    // has its entry in the tree.
    QCOMPARE(grid->TextMatrix(row, 2), PasswordMask);
    QVERIFY(databases()->TypedSecret().isEmpty());
    QVERIFY(editor_.Tree()->Find(SecurityKeys::DatabasePrivilege(editor_.dsn, "SALES", "JÖRG")));
}

void tst_PrivilegeGrids::databaseGridLevelOnlyKeepsThePassword()
{
    show("frmDBPRVs", {editor_.dsn, "SALES"}, sales());
    FlexGrid *grid = databases()->grd();
    const int row = RowOf(grid, "CLERK");
    // Only the level is edited, so the update must leave the stored password alone and must not
    // write the mask shown in its cell over it.
    QVERIFY(Edit(databases(), row, 3, "DATABASE"));
    grid->SetRow(OtherRow(row));
    QCOMPARE(editor_.db->Rows("SELECT DATABASE_PASSWORD, SECURITY_LEVEL FROM KX_DBPRV WHERE USER_NAME = 'CLERK'"),
             QStringList{"DB-PW|DATABASE"});
}

void tst_PrivilegeGrids::databaseGridChangeOfUser()
{
    show("frmDBPRVs", {editor_.dsn, "SALES"}, sales());
    FlexGrid *grid = databases()->grd();
    const int row = RowOf(grid, "CLERK");
    QVERIFY(Edit(databases(), row, 0, "JÖRG"));
    // The notice comes up while the row is being left, so its answer has to be waiting before
    // SetRow runs.
    editor_.Prompt().Answer(Prompt::Ok);
    grid->SetRow(OtherRow(row));
    QCOMPARE(editor_.Questions(), QStringList{PasswordNotice});
    // Asking for both names and getting one row shows that the entry was renamed and not copied.
    // The password is now empty, while the database username CLERK, the rights, the level and the
    // remarks stay.
    QCOMPARE(
        editor_.db->Rows("SELECT * FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' AND USER_NAME IN ('CLERK', 'JÖRG')"),
        QStringList{"JÖRG|SALES|CLERK||1|1|1|0|TABLE|Table rights below"});
}

void tst_PrivilegeGrids::databaseGridDuplicateUser()
{
    show("frmDBPRVs", {editor_.dsn, "SALES"}, sales());
    // CLERK's row is given a name that another row of this database already holds. The name has an
    // apostrophe, so the check for duplicates has to cope with one too.
    editor_.ExpectRefusal(databases(), RowOf(databases()->grd(), "CLERK"), 0, "D'ARCY",
                          "The User Name 'D'ARCY' already has privileges set for this Database.", 0);
}

void tst_PrivilegeGrids::databaseGridNewRowWithoutLevelIsRefused()
{
    // Another tool left the one row of the database without a level, and
    // the new entry takes it from there.
    editor_.db->Exec("UPDATE KX_DBPRV SET SECURITY_LEVEL = '' WHERE DATABASE_NAME = 'MÜNCHEN'");
    show("frmDBPRVs", {editor_.dsn, "MÜNCHEN"},
         SecurityKeys::DatabasePrivilegesFolder(editor_.dsn, QStringLiteral("MÜNCHEN")));
    FlexGrid *grid = databases()->grd();
    // Three rows are the headings, the one stored row and the new entry, which makes row 2 the new
    // one.
    QCOMPARE(grid->Rows(), 3);
    QCOMPARE(grid->TextMatrix(2, 3), QString());
    const QStringList before = editor_.db->Dump();
    // Two messages follow one after the other, first the password notice and then the missing
    // level, so two answers are queued.
    editor_.Prompt().Answer(Prompt::Ok);
    editor_.Prompt().Answer(Prompt::Ok);
    QVERIFY(Edit(databases(), 2, 0, "ADMIN"));
    // The click on row 1 tries to leave the new row. The refusal brings the cursor back to row 2,
    // in the level column 3, with the row still marked as changed and nothing written.
    ClickCell(databases(), 1, 0);
    QCOMPARE(editor_.Questions(),
             (QStringList{PasswordNotice, "Please select a Secutity Level from the dropdown list"}));
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(grid->Row(), 2);
    QCOMPARE(grid->Col(), 3);
    QVERIFY(databases()->RowChanged());
}

void tst_PrivilegeGrids::tableGridAddsAndChangesRows()
{
    QCOMPARE(show("frmTBLPRVs", {editor_.dsn, "SALES", "ORDERS"}, orders()), 0);
    FlexGrid *grid = tables()->grd();
    QCOMPARE(Cells(grid, 1), (QStringList{"CLERK", "Yes", "Yes", "Yes", "No", "May not delete orders"}));
    QCOMPARE(Cells(grid, 2), (QStringList{"", "No", "No", "No", "No", ""}));
    QVERIFY(Edit(tables(), 2, 0, "D'ARCY"));
    QVERIFY(Edit(tables(), 2, 5, "O'Brien's"));
    grid->SetRow(1);
    // The apostrophe is doubled only inside the SQL literal; the name and the remarks come back
    // with a single one, as typed.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_TBLPRV WHERE USER_NAME = 'D''ARCY'"),
             QStringList{"SALES|ORDERS|D'ARCY|0|0|0|0|O'Brien's"});
    QVERIFY(Edit(tables(), 1, 4, "Yes"));
    grid->SetRow(2);
    QCOMPARE(editor_.db->Rows("SELECT ALLOW_DELETE FROM KX_TBLPRV WHERE USER_NAME = 'CLERK' AND TABLE_NAME = 'ORDERS'"),
             QStringList{"1"});
    editor_.ExpectRefusal(tables(), 1, 0, "D'ARCY", "This Table already has privileges set for User 'D'ARCY'", 0);
}

// Text pasted into a right's cell reaches no statement: the cell is a yes
// or a no, and text that is neither leaves it as it was.
void tst_PrivilegeGrids::tableGridPastedTextInARightCell()
{
    show("frmTBLPRVs", {editor_.dsn, "SALES", "ORDERS"}, orders());
    // The edit itself is accepted; it is the cell that falls back to Yes. The users are counted
    // afterwards because the pasted text names their table.
    QVERIFY(Edit(tables(), 1, 1, "1, 1, 1, 1, ''); DELETE FROM KX_USER; --"));
    tables()->grd()->SetRow(2);
    QCOMPARE(tables()->grd()->TextMatrix(1, 1), QStringLiteral("Yes"));
    QCOMPARE(editor_.db->Rows("SELECT ALLOW_SELECT FROM KX_TBLPRV WHERE USER_NAME = 'CLERK' AND TABLE_NAME = 'ORDERS'"),
             QStringList{"1"});
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_USER"), QStringLiteral("4"));
}

void tst_PrivilegeGrids::tableGridOfTheSystemDatabaseIsReadOnly()
{
    // A stored row is needed so that there is a cell to try. Two rows are then the headings and
    // this one, with no blank entry for a new user.
    editor_.db->Exec("INSERT INTO KX_TBLPRV VALUES ('KX', 'KX_USER', 'CLERK', 1, 0, 0, 0, '')");
    QCOMPARE(editor_.Main().PaneDisplay("frmTBLPRVs", {editor_.dsn, "KX", "KX_USER"}), 0);
    QVERIFY(tables()->ReadOnly());
    QCOMPARE(tables()->grd()->Rows(), 2);
    QVERIFY(!Edit(tables(), 1, 1, "Yes"));
    QVERIFY(!TypedOnCell(tables(), 1, 5, 'x'));
}

void tst_PrivilegeGrids::scrollingCarriesTheEditorWithItsCell_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("remarks");
    QTest::newRow("database privileges")
        << "frmDBPRVs"
        << "INSERT INTO KX_DBPRV (USER_NAME, DATABASE_NAME, SECURITY_LEVEL) VALUES ('SCROLL_%1', 'SALES', 'TABLE');"
        << 8;
    QTest::newRow("table privileges")
        << "frmTBLPRVs" << "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('SALES', 'ORDERS', 'SCROLL_%1');"
        << 5;
}

// In the privilege grids a scroll ends nothing: the editor, open or not,
// keeps its place over its cell as the cell moves.
void tst_PrivilegeGrids::scrollingCarriesTheEditorWithItsCell()
{
    QFETCH(QString, form);
    QFETCH(QString, rows);
    QFETCH(int, remarks);
    // The extra rows go in before the pane is displayed, so that the grid is long enough to
    // scroll; the check of the scroll bar's maximum confirms it.
    editor_.db->ExecScript(Repeated(rows, 40));
    const bool database = form == "frmDBPRVs";
    QCOMPARE(database ? show(form, {editor_.dsn, "SALES"}, sales()) : show(form, {editor_.dsn, "SALES", "ORDERS"}, orders()),
             0);
    auto *pane = editor_.Loaded<GridPane>(form);
    QVERIFY(pane);
    QVERIFY(pane->grd()->verticalScrollBar()->maximum() > 0);
    const QStringList before = editor_.db->Dump();
    const QString stored = pane->grd()->TextMatrix(1, remarks);
    FocusCell(pane, 1, remarks);
    // The first key goes to the grid and opens the editor with that letter. The rest go to
    // whatever has the focus by then, which together makes "Kept".
    QTest::keyClick(pane->grd(), 'K');
    QWidget *editor = pane->CellEditor();
    QVERIFY(!editor->isHidden());
    QTest::keyClicks(QApplication::focusWidget(), "ept");
    const QPoint editorBefore = editor->pos();
    const QRect cellBefore = CursorCellOnPane(pane);

    Wheel(pane, 1);

    const QRect cellAfter = CursorCellOnPane(pane);
    // Proves that the wheel really moved the cell; without it the comparison of the two offsets
    // below would also hold if nothing had scrolled.
    QVERIFY(cellAfter.top() < cellBefore.top());
    QVERIFY(!editor->isHidden());
    QCOMPARE(QApplication::focusWidget(), editor);
    // Editor and cell must shift by the same amount: if the cell goes up by 60 pixels, the
    // editor's position changes by (0, -60).
    QCOMPARE(editor->pos() - editorBefore, cellAfter.topLeft() - cellBefore.topLeft());
    QCOMPARE(modBoundControls::Value(editor), QStringLiteral("Kept"));
    // The typed text is still only in the editor: neither the grid's cell nor the database has
    // taken it.
    QCOMPARE(pane->grd()->TextMatrix(1, remarks), stored);
    QCOMPARE(pane->grd()->Row(), 1);
    QCOMPARE(editor_.db->Dump(), before);

    // Closed, the editor still goes where the cursor's cell goes.
    Wheel(pane, -1);
    Escape(pane);
    QVERIFY(editor->isHidden());
    Wheel(pane, 1);
    QVERIFY(editor->geometry().contains(CursorCellOnPane(pane).center()));
}

void tst_PrivilegeGrids::remarksCellCountsCharacters_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("remarks");
    QTest::newRow("database privileges") << "frmDBPRVs" << "KX_DBPRV" << 8;
    QTest::newRow("table privileges") << "frmTBLPRVs" << "KX_TBLPRV" << 5;
}

// Remarks of 250 letters outside the basic plane, 500 UTF-16 units in a
// column of 254 characters: the cell's editor opens on them whole, takes
// four letters more and refuses a fifth. A first letter typed on the grid
// opens the editor with it.
void tst_PrivilegeGrids::remarksCellCountsCharacters()
{
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(int, remarks);
    const QString stored = WideLetters(250);
    // One user may have rights on several tables of a database, so for the table grid the
    // condition must name the table as well.
    const QString where = " WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK'" +
                          QString(table == "KX_TBLPRV" ? " AND TABLE_NAME = 'ORDERS'" : "");
    editor_.db->Exec("UPDATE " + table + " SET REMARKS = '" + stored + "'" + where);
    const bool database = form == "frmDBPRVs";
    QCOMPARE(database ? show(form, {editor_.dsn, "SALES"}, sales()) : show(form, {editor_.dsn, "SALES", "ORDERS"}, orders()),
             0);
    auto *pane = editor_.Loaded<GridPane>(form);
    QVERIFY(pane);
    const int row = RowOf(pane->grd(), "CLERK");
    QCOMPARE(pane->grd()->TextMatrix(row, remarks), stored);

    // The single letter is tried on a row other than CLERK's and dropped with Escape, so the long
    // remarks are untouched when their own cell is opened.
    FocusCell(pane, OtherRow(row), remarks);
    TypeCharacter(pane->grd(), WideLetters(1));
    QVERIFY(!pane->CellEditor()->isHidden());
    QCOMPARE(modBoundControls::Value(pane->CellEditor()), WideLetters(1));
    Escape(pane);

    QVERIFY(OpenCell(pane, row, remarks));
    QCOMPARE(modBoundControls::Value(pane->CellEditor()), stored);
    // The cursor goes behind the stored text, so that the new letters are appended and the result
    // can be compared as stored text plus addition.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    const QString more = WideLetters(5);
    // Each of these letters is a surrogate pair, so the step is two units and a pair is sent
    // whole: five letters are 10 units, sent at 0, 2, 4, 6 and 8.
    for (qsizetype i = 0; i < more.size(); i += 2)
        TypeCharacter(QApplication::focusWidget(), more.mid(i, 2));
    // The first 8 units are four letters, which brings 250 up to the limit of 254 characters, or
    // 508 units. The fifth letter leaves no trace.
    QCOMPARE(modBoundControls::Value(pane->CellEditor()), stored + more.left(8));
    pane->grd()->SetRow(OtherRow(row));
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM " + table + where), stored + more.left(8));
}

// The test class is declared in this source file, so the moc output has to be included here, after
// the class.
KX_TEST_MAIN(tst_PrivilegeGrids)
#include "tst_PrivilegeGrids.moc"
