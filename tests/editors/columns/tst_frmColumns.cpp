/*
 * Works the columns grid as a user would, cell by cell, and compares both the shown cells and the
 * rows of KX_COLUMN afterwards. The grid has a header in row 0, one row per ordinary column and,
 * unless it is read-only, a blank row at the end for a new one. Edits stay in the grid until the
 * cursor leaves the row, and that move checks and writes it. Tests therefore edit, move to another
 * row, and then look at the questions raised and at the catalog. Helpers fetch the pane from the
 * session on each call, and the catalog is also changed directly, after which the pane has to be
 * shown again.
 */
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "editors/columns/frmColumns.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/ctlTextLookup.h"
#include "shell/panes/modBoundControls.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

// The columns grid over a real catalog. CUSTOMERS of SALES has five
// ordinary columns and the special column ROWID under number 1; the test
// gives its file a field PHONE that no column maps yet.
class tst_frmColumns : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so the tests below all begin with
    // CUSTOMERS on display and its folder open in the tree.
    void init();
    void cleanup();

    void displayShowsTheOrdinaryColumns();
    void newRowTakesTheTypeDefaults();
    void typeGovernedCellsOpenNoEditor();
    void typeEditorOverAStoredRowKeepsItsValues_data();
    void typeEditorOverAStoredRowKeepsItsValues();
    void typeChosenOnTheWayIsWrittenOnlyWhenItStays_data();
    void typeChosenOnTheWayIsWrittenOnlyWhenItStays();
    void badRowWritesNothingAndSaysWhy_data();
    void badRowWritesNothingAndSaysWhy();
    void remarksOnlyIsOneUpdate();
    void renameOfColumnOneLeavesTheSpecialColumn_data();
    void renameOfColumnOneLeavesTheSpecialColumn();
    void nextNumberLookup_data();
    void nextNumberLookup();
    void typedKeysFollowTheirColumnsField_data();
    void typedKeysFollowTheirColumnsField();
    void systemDatabaseIsReadOnly();
    void upShowsTheTable();
    void apostrophesInEveryName();
    void noCrashWithoutADataSourceOrNames();
    void scrollingEndsTheOpenEdit();

private:
    frmColumns *pane() const { return editor_.Loaded<frmColumns>("frmColumns"); }
    FlexGrid *grid() const { return pane()->grd(); }
    QString tableKey(const QString &table) const { return CatalogKeys::Table(editor_.dsn, "SALES", table); }
    QString folderKey(const QString &table) const { return CatalogKeys::ColumnsFolder(editor_.dsn, "SALES", table); }
    void show(const QString &database, const QString &table)
    {
        editor_.Display("frmColumns", {editor_.dsn, database, table});
    }
    // The column's name stands in the second cell, after its number.
    int rowOf(const QString &column) const { return RowOf(grid(), column, 1); }
    QStringList cells(int row) const { return Cells(grid(), row); }
    // True when the cell lets an editor open, which tests use both ways: to begin an edit and to
    // prove that a cell is shut.
    bool open(int row, int col) { return OpenCell(pane(), row, col); }
    // Leaves the row uncommitted, so several edits can be made before one move writes them
    // together. On failure the message is the number of the cell, which tells calls with the same
    // row apart.
    void edit(int row, int col, const QString &text)
    {
        QVERIFY2(Edit(pane(), row, col, text), qPrintable(QString::number(col)));
    }
    // Packs a stored row of CUSTOMERS into one text. The seven flags from NULLABLE to
    // CASE_SENSITIVE stand together without bars, so "1010000" means nullable and updatable, with
    // the others off. In SQL a single NULL would make the whole text NULL, so a match also proves
    // that every listed column holds a value.
    QString stored(const QString &column)
    {
        return editor_.db->Value(
            "SELECT COLUMN_NUMBER || '|' || FIELD_NAME || '|' || SQL_TYPE_NAME || '|' || LENGTH || '|' || "
            "PRECISION || '|' || SCALE || '|' || NULLABLE || UNSIGNED_ATTRIBUTE || UPDATABLE || VISIBLE "
            "|| MONEY || AUTO_INCREMENT || CASE_SENSITIVE || '|' || SEARCHABLE || '|' || RADIX || '|' "
            "|| SETFILEPARAMETER || '|' || COLUMN_TYPE || '|' || DEFAULT_VALUE || '|' || REMARKS || '|' "
            "|| DISPLAY_NAME FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CUSTOMERS' "
            "AND COLUMN_NAME = '" + column + "'");
    }

    EditorSession editor_;
};

void tst_frmColumns::init()
{
    // The field is added in the callback of Start, well before the grid is first displayed, so
    // that PHONE is already among the fields it can offer.
    QVERIFY(editor_.Start("COLUMNS", [this] {
        editor_.db->Exec(
            "INSERT INTO KX_FIELD VALUES ('CUSTOMER', 6, 'PHONE', 'BINARY_INTEGER', 86, 4, 10, 0, 0, '', '', '')");
    }));
    // Opening the folder puts the columns into the tree, where a later test looks for the node of
    // a newly added one.
    QVERIFY(editor_.Open(folderKey("CUSTOMERS")));
    show("SALES", "CUSTOMERS");
}

void tst_frmColumns::cleanup() { editor_.Finish(); }

void tst_frmColumns::displayShowsTheOrdinaryColumns()
{
    // Seven rows are the header, five ordinary columns and the blank row. ROWID would make it
    // eight.
    QCOMPARE(grid()->Rows(), 7);
    QStringList names;
    for (int row = 1; row < 6; ++row)
        names << grid()->TextMatrix(row, 1);
    QCOMPARE(names, QStringList({"CUST_NO", "CUST_NAME", "CITY", "OPENED", "CREDIT"}));
    QCOMPARE(grid()->TextMatrix(0, 0), QStringLiteral("Column Number"));
    // The positions here are the column numbers used throughout the tests: 0 number, 1 name, 2
    // display name, 3 field, 4 SQL type, 5 length, 6 precision, 7 scale, 8 nullable, 9 unsigned,
    // 10 updatable, 11 visible, 12 money, 13 auto increment, 14 case sensitive, 15 searchable, 16
    // radix, 17 SetFileParameter, 18 default value and 19 remarks.
    QCOMPARE(cells(rowOf("CREDIT")), (QStringList{"5", "CREDIT", "CREDIT", "CREDIT", "DECIMAL", "4", "8", "2", "Yes",
                                                  "No", "Yes", "Yes", "Yes", "No", "No", "All except LIKE", "10", "0",
                                                  "0", "Credit limit"}));
    QCOMPARE(grid()->TextMatrix(rowOf("CITY"), 15), QStringLiteral("Searchable"));
    // The blank row is not empty: it already shows a scale of 0 and Yes for updatable and visible,
    // while length and precision wait for a type.
    QCOMPARE(cells(6), (QStringList{"", "", "", "", "", "", "", "0", "No", "No", "Yes", "Yes", "No", "No", "No",
                                    "All except LIKE", "0", "0", "", ""}));
    QVERIFY(!pane()->IsReadOnly());
    // The first combo box offers the fields of the table's file, here the five mapped ones and
    // PHONE; the second offers the SQL types.
    QCOMPARE(pane()->cboCell(0)->count(), 6);
    QVERIFY(pane()->cboCell(1)->findText("INTEGER") >= 0);
}

void tst_frmColumns::newRowTakesTheTypeDefaults()
{
    const int blank = grid()->Rows() - 1;
    QVERIFY(open(blank, 0));
    // The button proposes the number after the highest in use, so five columns give 6.
    pane()->ctlLUCell_ButtonClick();
    QCOMPARE(pane()->ctlLUCell(0)->Text(), QStringLiteral("6"));
    edit(blank, 1, "PHONE");
    edit(blank, 3, "PHONE");
    edit(blank, 4, "INTEGER");
    edit(blank, 11, "No");
    // Moves off the visible cell within the same row, which ends its edit without committing the
    // row.
    grid()->SetCol(17);
    // The type's values are in the row before it is committed; SCALE,
    // UPDATABLE and VISIBLE keep theirs.
    QCOMPARE(cells(blank).mid(5, 12), (QStringList{"4", "10", "0", "Yes", "No", "Yes", "No", "No", "No", "No",
                                                   "All except LIKE", "10"}));
    edit(blank, 19, "it's new");
    // Leaving the row inserts it. The text expected below ends in an empty default value, the
    // remarks and an empty display name; the 2 after the flags is the stored form of "All except
    // LIKE".
    grid()->SetRow(1);

    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(stored("PHONE"), QStringLiteral("6|PHONE|INTEGER|4|10|0|1010000|2|10|0|0||it's new|"));
    // The blank row 6 has become the stored PHONE and a new blank row 7 follows it, which makes
    // eight rows. The cursor ends on that new blank row and not on row 1, where the move was
    // headed.
    QCOMPARE(grid()->Rows(), blank + 2);
    QCOMPARE(grid()->Row(), blank + 1);
    QVERIFY(editor_.Tree()->Exists(NodeKey::Child(folderKey("CUSTOMERS"), "co", "PHONE")));
}

void tst_frmColumns::typeGovernedCellsOpenNoEditor()
{
    const int blank = grid()->Rows() - 1;
    // Before a type is chosen the governed cells stay shut.
    for (int col : {5, 6, 8, 9, 12, 13, 14, 15, 16})
        QVERIFY2(!open(blank, col), qPrintable(QString::number(col)));
    // Scale, updatable, visible and SetFileParameter do not depend on the type and open at once.
    for (int col : {7, 10, 11, 17})
        QVERIFY2(open(blank, col), qPrintable(QString::number(col)));
    int backspace = 8;
    grid()->SetCol(5);
    // Sent straight to the key handler, as a key press is another way into a cell besides opening
    // its editor. A shut cell must ignore it too.
    pane()->grd_KeyPress(backspace);
    QCOMPARE(grid()->TextMatrix(blank, 5), QString());

    // VARCHAR leaves the length empty instead of filling it in, so the user has to supply one and
    // the cell opens.
    edit(blank, 4, "VARCHAR");
    grid()->SetCol(5);
    QCOMPARE(grid()->TextMatrix(blank, 5), QString());
    QVERIFY(open(blank, 5));
    // A stored INTEGER row keeps its own values when the type editor opens
    // over it, and so does the catalog.
    editor_.db->Exec("UPDATE KX_COLUMN SET LENGTH = 3 WHERE COLUMN_NAME = 'CUST_NO'");
    show("SALES", "CUSTOMERS");
    const int row = rowOf("CUST_NO");
    QCOMPARE(grid()->TextMatrix(row, 5), QStringLiteral("3"));
    QVERIFY(open(row, 4));
    QCOMPARE(grid()->TextMatrix(row, 5), QStringLiteral("3"));
    // Leaving the row gives a wrongly changed cell its chance to be written; the catalog must
    // still hold 3 afterwards.
    grid()->SetRow(2);
    QCOMPARE(editor_.db->Value("SELECT LENGTH FROM KX_COLUMN WHERE COLUMN_NAME = 'CUST_NO'"), QStringLiteral("3"));
}

void tst_frmColumns::typeEditorOverAStoredRowKeepsItsValues_data()
{
    QTest::addColumn<QString>("column");
    // The assignments that are pasted into an UPDATE to make the row differ from its type.
    QTest::addColumn<QString>("stored");
    // The key typed on the type cell later on, which is the first letter of the stored type.
    QTest::addColumn<QString>("key");
    QTest::newRow("DECIMAL") << "CREDIT" << "LENGTH = 6, PRECISION = 12, SCALE = 2, NULLABLE = 0, MONEY = 1" << "D";
    QTest::newRow("INTEGER") << "CUST_NO" << "NULLABLE = 0, UNSIGNED_ATTRIBUTE = 1" << "I";
}

// A stored row whose values differ from its type's: the user passes through
// its type's cell with the editor open, then changes only its remarks, and
// the row's commit writes every other value as it was. Only a type the user
// chooses in the editor fills the cells the type governs.
void tst_frmColumns::typeEditorOverAStoredRowKeepsItsValues()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, key);
    const QString where =
        " WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CUSTOMERS' AND COLUMN_NAME = '" + column + "'";
    editor_.db->Exec("UPDATE KX_COLUMN SET " + stored + where);
    // Names every compared column except REMARKS, the one that is meant to change, so a before and
    // after comparison shows any other value the commit has touched.
    const QString allButRemarks =
        "SELECT DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, SQL_TYPE_NAME, LENGTH, PRECISION, "
        "SCALE, NULLABLE, UNSIGNED_ATTRIBUTE, UPDATABLE, VISIBLE, MONEY, AUTO_INCREMENT, CASE_SENSITIVE, SEARCHABLE, "
        "RADIX, DEFAULT_VALUE, SETFILEPARAMETER, COLUMN_TYPE, DISPLAY_NAME FROM KX_COLUMN" + where;
    const QStringList before = editor_.db->Rows(allButRemarks);
    // The update above went past the pane, so the grid has to be loaded again to show it.
    show("SALES", "CUSTOMERS");
    const int row = rowOf(column);
    const QStringList shown = cells(row);

    FocusCell(pane(), row, 4);
    // Enter opens the type's combo box on the type already stored. Opening alone is no choice, so
    // the cells must not change, nor may they when Tab moves on to the length.
    QTest::keyClick(grid(), Qt::Key_Return);
    QCOMPARE(pane()->CellEditor(), static_cast<QWidget *>(pane()->cboCell(1)));
    QVERIFY(!pane()->CellEditor()->isHidden());
    QCOMPARE(cells(row), shown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(grid()->Col(), 5);
    QCOMPARE(cells(row), shown);

    FocusCell(pane(), row, 19);
    // Enter opens the remarks with their text kept, so the typed " checked" is added at its end.
    // The second Enter, in the last column, also commits the row, which is why no move to another
    // row follows.
    QTest::keyClick(grid(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), " checked");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(editor_.db->Rows(allButRemarks), before);
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_COLUMN" + where), shown.at(19) + " checked");

    // A key typed on the type's cell chooses the first type it begins.
    const int again = rowOf(column);
    const QStringList beforeChoice = cells(again);
    FocusCell(pane(), again, 4);
    QTest::keyClick(grid(), key.at(0).toLatin1());
    // The first type with that letter need not be the stored one, so the test reads which was
    // chosen and takes the expected values from that type.
    const QString type = pane()->cboCell(1)->currentText();
    QVERIFY2(type.startsWith(key), qPrintable(type));
    const QStringList filled = cells(again);
    // Five of the filled cells, length, precision, nullable, unsigned and money, are compared with
    // the type's row in KX_SQLDT. The flags are turned into Yes and No in the SQL, because that is
    // how the grid shows them.
    QCOMPARE((QStringList{filled[5], filled[6], filled[8], filled[9], filled[12]}.join('|')),
             editor_.db->Value("SELECT LENGTH || '|' || PRECISION || '|' || CASE NULLABLE WHEN 0 THEN 'No' ELSE "
                               "'Yes' END || '|' || CASE UNSIGNED_ATTRIBUTE WHEN 0 THEN 'No' ELSE 'Yes' END || '|' "
                               "|| CASE MONEY WHEN 0 THEN 'No' ELSE 'Yes' END FROM KX_SQLDT WHERE SQL_TYPE_NAME = '" +
                               type + "'"));
    // Esc drops the choice and what it filled.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(pane()->CellEditor()->isHidden());
    QCOMPARE(cells(again), beforeChoice);
}

void tst_frmColumns::typeChosenOnTheWayIsWrittenOnlyWhenItStays_data()
{
    // The arrow keys pressed in CREDIT's open SQL type editor.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("moved"); // places in the list the type ends from DECIMAL
    // Down and Up cancel out, so the editor ends on DECIMAL although another type was chosen in
    // between. The next row does the same over two steps.
    QTest::newRow("chosen and chosen back") << QList<int>{Qt::Key_Down, Qt::Key_Up} << 0;
    QTest::newRow("chosen back from further") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up} << 0;
    QTest::newRow("another type chosen") << QList<int>{Qt::Key_Down} << 1;
}

// CREDIT is stored as DECIMAL with values other than the type's. The user
// clicks its SQL type cell, opens the editor with Enter, goes through the
// list with the arrow keys and clicks another row. A type chosen on the way
// fills the cells it governs; when the editor ends on the type it opened
// with, the row goes back to its stored values and nothing is written, and
// a later change of the remarks alone writes them as they are. A type that
// stays is written with its values.
void tst_frmColumns::typeChosenOnTheWayIsWrittenOnlyWhenItStays()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, moved);
    const QString where = " WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CUSTOMERS' AND COLUMN_NAME = 'CREDIT'";
    // KX_SQLDT and KX_COLUMN use the same names for these nine columns, so one SELECT with a
    // different table at its end reads both the type's values and the stored ones.
    const QString governed = "SELECT LENGTH, PRECISION, NULLABLE, UNSIGNED_ATTRIBUTE, MONEY, AUTO_INCREMENT, "
                             "CASE_SENSITIVE, SEARCHABLE, RADIX FROM ";
    const QString before = stored("CREDIT");
    const QStringList catalog = editor_.db->Dump();
    const int row = rowOf("CREDIT");
    const QStringList shown = cells(row);
    QCOMPARE(shown.at(4), QStringLiteral("DECIMAL"));
    // The expected type is found by its place in the list and not by name, so the test does not
    // depend on which type follows DECIMAL.
    const QString type = pane()->cboCell(1)->itemText(pane()->cboCell(1)->findText("DECIMAL") + moved);
    // Needed for the test to mean anything: if the stored values equalled the type's, a row that
    // was never restored would look just like a restored one.
    QVERIFY(editor_.db->Rows(governed + "KX_SQLDT WHERE SQL_TYPE_NAME = 'DECIMAL'") !=
            editor_.db->Rows(governed + "KX_COLUMN" + where));

    ClickCell(pane(), row, 4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(pane()->CellEditor(), static_cast<QWidget *>(pane()->cboCell(1)));
    for (int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(pane()->cboCell(1)->currentText(), type);
    // A click on another row both closes the combo box and leaves the row, so it decides whether
    // anything is written.
    ClickCell(pane(), OtherRow(row), 4);

    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(grid()->Row(), OtherRow(row));
    // With a type that stayed, all nine governed columns of CREDIT must now equal those of the
    // type. The rest of the test concerns an unchanged type only.
    if (moved != 0) {
        QCOMPARE(editor_.db->Value("SELECT SQL_TYPE_NAME FROM KX_COLUMN" + where), type);
        QCOMPARE(editor_.db->Rows(governed + "KX_COLUMN" + where),
                 editor_.db->Rows(governed + "KX_SQLDT WHERE SQL_TYPE_NAME = '" + type + "'"));
        return;
    }
    QCOMPARE(cells(row), shown);
    // The whole catalog is compared, not just the row, so a write to another table would show as
    // well.
    QCOMPARE(editor_.db->Dump(), catalog);

    // A later edit of the same row must start from the restored values; a type's value left behind
    // unseen would be written now.
    ClickCell(pane(), row, 19);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), " checked");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(editor_.Questions(), QStringList());
    // The bars around the remarks tie the replacement to that whole field, so every other field
    // has to match the text read at the start.
    QCOMPARE(stored("CREDIT"), QString(before).replace("|Credit limit|", "|Credit limit checked|"));
}

void tst_frmColumns::badRowWritesNothingAndSaysWhy_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The cell on which the cursor must land after the refusal, so that the user stands where the
    // correction is due.
    QTest::addColumn<int>("failingCol");
    const QString crlf = "\r\n";
    const QString number = "Column Number is out of range." + crlf + "Please enter a value between 1 and 32767.";
    // 0 and 32768 lie directly outside the range from 1 to 32767. An empty cell and 2.5 are
    // refused with the same message, as neither is a whole number.
    QTest::newRow("number 0") << "CITY" << 0 << "0" << number << 0;
    QTest::newRow("number 32768") << "CITY" << 0 << "32768" << number << 0;
    QTest::newRow("number empty") << "CITY" << 0 << "" << number << 0;
    QTest::newRow("number not whole") << "CITY" << 0 << "2.5" << number << 0;
    // Number 2 belongs to CUST_NAME, an ordinary column of the same table.
    QTest::newRow("number of another column") << "CITY" << 0 << "2"
                                              << "This Table already contains a column with a " + crlf +
                                                     "Column Number of 2"
                                              << 0;
    QTest::newRow("no name") << "CITY" << 1 << "" << "Column Name cannot be blank" << 1;
    QTest::newRow("name of another column") << "CITY" << 1 << "CUST_NAME"
                                            << "This Table already contains a Column called 'CUST_NAME'" << 1;
    // ROWID does not appear in the grid, so the names shown there are not enough for this check;
    // special columns share the same set of names.
    QTest::newRow("name of the special column") << "CITY" << 1 << "ROWID"
                                                << "This Table already contains a Column called 'ROWID'" << 1;
    QTest::newRow("reserved name") << "CITY" << 1 << "INDEX_NAME" << "That is a reserved Column Name" << 1;
    // The display name may differ from the column name only in case, or be empty. City would pass
    // beside CITY, TOWN does not.
    QTest::newRow("display name") << "CITY" << 2 << "TOWN"
                                   << "The Display Name (if used) MUST exactly match the Column Name (exclusive of "
                                      "case)."
                                   << 2;
    QTest::newRow("field already mapped") << "CITY" << 3 << "CUST_NO"
                                          << "The Field 'CUST_NO' is already used" + crlf +
                                                 "by Column 'CUST_NO' in this Table."
                                          << 3;
    QTest::newRow("length of CHAR") << "CITY" << 5 << "255"
                                    << "Length is out of range." + crlf + "Please enter a value between 0 and 254."
                                    << 5;
    // Text that is not a number gets the range message as well, although its leading digit alone
    // would lie within the range.
    QTest::newRow("precision with letters") << "CITY" << 6 << "3x"
                                            << "Precision is out of range." + crlf +
                                                   "Please enter a value between 0 and 254."
                                            << 6;
    QTest::newRow("scale") << "CITY" << 7 << "32768"
                           << "Scale is out of range." + crlf + "Please enter a value between 0 and 32767." << 7;
    QTest::newRow("radix") << "CITY" << 16 << "65536"
                           << "Radix is out of range." + crlf + "Please enter a value between 0 and 65535." << 16;
    // Here 0 would be valid, but an empty cell is not taken for 0.
    QTest::newRow("set file parameter") << "CITY" << 17 << ""
                                        << "SetFileParameter is out of range." + crlf +
                                               "Please enter a value between 0 and 65535."
                                        << 17;
}

void tst_frmColumns::badRowWritesNothingAndSaysWhy()
{
    QFETCH(QString, column);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, failingCol);
    const int row = rowOf(column);
    const QStringList before = editor_.db->Dump();
    edit(row, col, text);
    editor_.Prompt().Answer(Prompt::Ok);
    // Any other row will do to trigger the commit; row 2 is used when the edited row is itself row
    // 1.
    grid()->SetRow(row == 1 ? 2 : 1);
    QCOMPARE(editor_.Questions(), QStringList{message});
    QCOMPARE(editor_.db->Dump(), before);
    // The refusal brings the cursor back, and the row still counts as changed, so the typed text
    // is not lost and the next attempt to leave checks it again.
    QCOMPARE(grid()->Row(), row);
    QCOMPARE(grid()->Col(), failingCol);
    QVERIFY(pane()->RowChanged());
    // Every further try to leave says it again.
    editor_.Prompt().Reset();
    editor_.Prompt().Answer(Prompt::Ok);
    grid()->SetRow(row == 1 ? 2 : 1);
    QCOMPARE(editor_.Questions(), QStringList{message});
    QCOMPARE(editor_.db->Dump(), before);
}

void tst_frmColumns::remarksOnlyIsOneUpdate()
{
    const int row = rowOf("CITY");
    const QString before = stored("CITY");
    edit(row, 19, "O'Brien's town");
    // Types the default value that is already stored, so only the remarks really change. The
    // apostrophe and the umlaut show that both texts reach the catalog unaltered.
    edit(row, 18, "Zürich");
    grid()->SetRow(1);
    QCOMPARE(editor_.Questions(), QStringList());
    QString expected = before;
    // The two bars after Zürich enclose the empty remarks; the new text goes between them and the
    // rest of the row stays equal.
    expected.replace("|Zürich||", "|Zürich|O'Brien's town|");
    QCOMPARE(stored("CITY"), expected);
    // Searchable 3 is shown by its text and written back as 3.
    QVERIFY(stored("CITY").contains("|3|0|0|"));
}

void tst_frmColumns::renameOfColumnOneLeavesTheSpecialColumn_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::newRow("rename") << 1 << "CUSTOMER_NO" << "CUSTOMER_NO" << "1";
    QTest::newRow("renumber") << 0 << "9" << "CUST_NO" << "9";
}

void tst_frmColumns::renameOfColumnOneLeavesTheSpecialColumn()
{
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, number);
    // CUST_NO and ROWID both have number 1. An update that found its row by table and number alone
    // would change the special column too.
    const QString special = "SELECT * FROM KX_COLUMN WHERE COLUMN_TYPE <> 0";
    const QStringList specials = editor_.db->Rows(special);
    const int row = rowOf("CUST_NO");
    edit(row, col, text);
    // The display name must match the column name, so the old one would make the rename fail; an
    // empty one is accepted in either case.
    edit(row, 2, "");
    grid()->SetRow(2);
    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(editor_.db->Rows(special), specials);
    // The row is found by its field, as that is the one of its names that neither the rename nor
    // the renumbering changes.
    QCOMPARE(editor_.db->Rows("SELECT COLUMN_NUMBER, COLUMN_NAME, REMARKS FROM KX_COLUMN WHERE FIELD_NAME = 'CUST_NO' "
                              "AND TABLE_NAME = 'CUSTOMERS' AND COLUMN_TYPE = 0"),
             QStringList{number + "|" + name + "|Customer number"});
    // Five ordinary columns and ROWID: the edit must replace the row and neither add a copy nor
    // drop one.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'CUSTOMERS'"), QStringLiteral("6"));
}

void tst_frmColumns::nextNumberLookup_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("next");
    // ORDERS has four ordinary columns, so the next number is 5. An empty setup leaves the catalog
    // as loaded.
    QTest::newRow("after the ordinary columns") << "ORDERS" << "" << "5";
    QTest::newRow("no column") << "ORDERS" << "DELETE FROM KX_COLUMN WHERE TABLE_NAME = 'ORDERS'" << "1";
    // The special column counts for the next number: with ROWID alone at 1 the proposal is 2, and
    // only a table with no column at all starts at 1.
    QTest::newRow("only a special column")
        << "ORDERS"
        << "DELETE FROM KX_COLUMN WHERE TABLE_NAME = 'ORDERS'; INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, "
           "COLUMN_NUMBER, COLUMN_NAME, COLUMN_TYPE) VALUES ('SALES', 'ORDERS', 1, 'ROWID', 6)"
        << "2";
}

void tst_frmColumns::nextNumberLookup()
{
    QFETCH(QString, table);
    QFETCH(QString, setup);
    QFETCH(QString, next);
    if (!setup.isEmpty())
        editor_.db->ExecScript(setup);
    // Shown after the setup, so that the grid matches the changed catalog.
    show("SALES", table);
    QVERIFY(open(grid()->Rows() - 1, 0));
    pane()->ctlLUCell_ButtonClick();
    QCOMPARE(pane()->ctlLUCell(0)->Text(), next);
    // The proposed number has to count as an edit, as if the user had typed it, or leaving the
    // cell would drop it.
    QVERIFY(pane()->CellChanged());
}

void tst_frmColumns::typedKeysFollowTheirColumnsField_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("key");
    // What the editor holds after the key; empty means that the key is refused.
    QTest::addColumn<QString>("shown");
    QTest::newRow("number letter refused") << 0 << "x" << "";
    QTest::newRow("number digit") << 0 << "7" << "7";
    // Column names turn letters into upper case and a space into an underscore, while display
    // name, default value and remarks keep what is typed.
    QTest::newRow("name letter upper-cased") << 1 << "q" << "Q";
    QTest::newRow("name space") << 1 << " " << "_";
    QTest::newRow("display name keeps the case") << 2 << "q" << "q";
    QTest::newRow("scale letter refused") << 7 << "x" << "";
    QTest::newRow("file parameter letter refused") << 17 << "x" << "";
    QTest::newRow("default value space") << 18 << " " << " ";
    QTest::newRow("remarks as typed") << 19 << "q" << "q";
}

// Each column's editor filters by the KX_COLUMN field its header names, on
// a grid shown again after a first display as much as on the first.
void tst_frmColumns::typedKeysFollowTheirColumnsField()
{
    QFETCH(int, col);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    // init has already displayed this table once, so this second display is the one that shows
    // whether the filters are still tied to the right cells.
    show("SALES", "CUSTOMERS");
    const std::optional<QString> typed =
        EditorTestSupport::TypedOnCell(pane(), rowOf("CITY"), col, key.at(0).toLatin1());
    // A key its box refuses opens no editor: the cell stays as it was.
    QCOMPARE(typed.has_value(), !shown.isEmpty());
    QCOMPARE(typed.value_or(QString()), shown);
}

void tst_frmColumns::systemDatabaseIsReadOnly()
{
    show("KX", "KX_FILE");
    QVERIFY(pane()->IsReadOnly());
    // The header and six columns. A read-only grid has no blank row, so row 6 is the last stored
    // column, REMARKS.
    QCOMPARE(grid()->Rows(), 7);
    QCOMPARE(grid()->TextMatrix(6, 1), QStringLiteral("REMARKS"));
    // A sample with the number, the name, the scale and the remarks; none of them may open for
    // editing.
    for (int col : {0, 1, 7, 19})
        QVERIFY(!open(2, col));
    // A database kx in lower case is an ordinary one.
    show("kx", "T");
    QVERIFY(!pane()->IsReadOnly());
    // Only the header and the blank row: the names are compared with regard to case, so kx is a
    // database without any columns here, but one that can be edited.
    QCOMPARE(grid()->Rows(), 2);
}

void tst_frmColumns::upShowsTheTable()
{
    QToolBar *band = editor_.Main().Toolbar(QStringLiteral("tbrColumns"));
    QAction *up = band->findChild<QAction *>(QStringLiteral("Up1"));
    QVERIFY(up);
    // An editor left open in the row commits nothing by itself.
    edit(1, 18, "pending");
    // Taken after the edit, so the comparison shows whether leaving by the Up button writes the
    // pending default value.
    const QStringList before = editor_.db->Dump();
    pane()->tbr_ButtonClick(up);
    QCOMPARE(editor_.db->Dump(), before);
    QWidget *table = editor_.Main().LoadedForm(QStringLiteral("frmTable"));
    QVERIFY(table && table->isVisible());
    // The tree follows the pane: its current node moves from the columns folder up to the table.
    QCOMPARE(editor_.Tree()->currentItem(), editor_.Tree()->Find(tableKey("CUSTOMERS")));
}

void tst_frmColumns::apostrophesInEveryName()
{
    show("O'HARA", "O'BRIEN'S LOG");
    // The header, two columns and the blank row. If the names were not quoted for SQL, the queries
    // behind the grid and behind the field list would fail or find nothing.
    QCOMPARE(grid()->Rows(), 4);
    QCOMPARE(pane()->cboCell(0)->count(), 2);
    edit(2, 1, "MR O'BRIEN'S WORDS");
    // The old display name would no longer match the new column name and the row would be refused.
    edit(2, 2, "");
    edit(2, 19, "it's new");
    grid()->SetRow(1);
    QCOMPARE(editor_.Questions(), QStringList());
    // Row 2 was renamed in place: it keeps its number 2 and its field MESSAGE.
    QCOMPARE(editor_.db->Rows("SELECT COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, REMARKS FROM KX_COLUMN "
                              "WHERE DATABASE_NAME = 'O''HARA' ORDER BY COLUMN_NUMBER"),
             QStringList({"1|LOGGED_AT|LOGGED_AT|", "2|MR O'BRIEN'S WORDS|MESSAGE|it's new"}));
}

void tst_frmColumns::noCrashWithoutADataSourceOrNames()
{
    const QStringList before = editor_.db->Dump();
    // Created outside the main window and never shown with a table, so the handlers below have
    // neither a data source nor a current row to work on.
    frmColumns alone;
    QCOMPARE(alone.Display({}), -1);
    // The table is missing. Display answers -1 to too few values, just as it does to none.
    QCOMPARE(alone.Display({editor_.dsn, "SALES"}), -1);
    alone.ctlLUCell_ButtonClick();
    // Called without an action, which a toolbar click would otherwise supply.
    alone.tbr_ButtonClick(nullptr);
    alone.grd_DblClick();
    alone.grd_EnterCell();
    QVERIFY(alone.CellEditor()->isHidden());
    QCOMPARE(editor_.db->Dump(), before);
}

// The wheel turned with an editor open in the last column moves the cursor
// on to the next row, which commits the edited row.
void tst_frmColumns::scrollingEndsTheOpenEdit()
{
    // Forty more columns make the list long enough for the wheel to have something to scroll.
    editor_.db->ExecScript(Repeated("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, "
                                    "COLUMN_TYPE) VALUES ('SALES', 'CUSTOMERS', 1%1, 'ZZ_SCROLL_%1', 0);",
                                    40));
    show("SALES", "CUSTOMERS");
    // The name is read from the grid and not assumed, because the check below must look for the
    // very row that is edited.
    const QString column = grid()->TextMatrix(1, 1);
    ScrollAwayFromTypedCell(pane(), 1, 19, "Scrolled");
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND "
                               "TABLE_NAME = 'CUSTOMERS' AND COLUMN_NAME = '" + Quoted(column) + "'"),
             QStringLiteral("Scrolled"));
    // The commit brought on by the wheel must pass the same checks as any other, without a
    // message.
    QCOMPARE(editor_.Questions(), QStringList());
}

KX_TEST_MAIN(tst_frmColumns)
#include "tst_frmColumns.moc"
