/*
 * Qt tests of the grid in which the tables of a database are edited, checked by reading the KX_
 * tables of the catalog back. An edit goes from a cell's editor into the pending row and reaches
 * the catalog when the cursor moves to another row, so the tests edit, move and then query. Some
 * call the pane's handlers directly, others send real keys and clicks and need an active window
 * first. The pane for SALES is open when a test begins; a test that changes the catalog behind it
 * displays it again before looking.
 */
#include "BuiltInTransaction.h"
#include "BulkRows.h"
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"
#include "WaysIn.h"

#include "core/KeyBatches.h"
#include "editors/databases/frmCriteriaBuilder.h"
#include "editors/databases/frmDatabase.h"
#include "editors/databases/frmTables.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/ctlTextLookup.h"

#include <QAction>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

// Cells are addressed by column: 0 name, 1 display name, 2 type, 3 file name, 4 file
// specification, 5 number of columns, 6 criteria, 7 remarks. Row 0 holds the headings. The file
// name is edited in cboCell(1), the number of columns in ctlLUCell(0) and the criteria in
// ctlLUCell(1).
class tst_frmTables : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void displayListsTheTablesAndABlankRow();
    void systemDatabaseIsReadOnly();
    void fileListFollowsSysTables_data();
    void fileListFollowsSysTables();
    void newRowIsInserted_data();
    void newRowIsInserted();
    void changedCellsAreUpdatedByTheStoredName();
    void renameCarriesTheNameIntoColumnsAndPrivileges_data();
    void renameCarriesTheNameIntoColumnsAndPrivileges();
    void renameBuildsABatchAtATimeInItsTransaction();
    void badRowWritesNothingAndSaysWhy_data();
    void badRowWritesNothingAndSaysWhy();
    void columnCountLookup();
    void criteriaLookup_data();
    void criteriaLookup();
    void criteriaCellTakesAnyCharacter();
    void aPasteIntoTheCriteriaCellKeepsItsLines_data();
    void aPasteIntoTheCriteriaCellKeepsItsLines();
    void builtCriteriaMeetTheColumnSize_data();
    void builtCriteriaMeetTheColumnSize();
    void upShowsTheDatabase();
    void scrollingEndsTheOpenEdit();

private:
    frmTables *pane() const { return editor_.Loaded<frmTables>("frmTables"); }
    FlexGrid *grid() const { return pane()->grd(); }
    QString dbKey(const QString &db) const { return CatalogKeys::Database(editor_.dsn, db); }
    QString folderKey(const QString &db) const { return CatalogKeys::TablesFolder(editor_.dsn, db); }
    QString tableKey(const QString &db, const QString &table) const
    {
        return CatalogKeys::Table(editor_.dsn, db, table);
    }
    // The folder is opened in the tree before the pane is displayed, as tests look for the nodes
    // of its tables there. A failing QVERIFY leaves this helper alone, not the test that called
    // it.
    void display(const QString &database)
    {
        QVERIFY(editor_.Open(folderKey(database)));
        editor_.Display("frmTables", {editor_.dsn, database});
    }
    // Works for KX_TABLE, KX_COLUMN and KX_TBLPRV alike, since they name the database and the
    // table by the same two columns. The count comes back as text, which is why it is compared
    // with strings such as "0".
    QString countOf(const QString &table, const QString &database, const QString &name)
    {
        return editor_.db->Value("SELECT COUNT(*) FROM " + table + " WHERE DATABASE_NAME = '" + Quoted(database) +
                          "' AND TABLE_NAME = '" + Quoted(name) + "'");
    }

    EditorSession editor_;
};

// Runs before each test and each data row, so a rename or an insert in one does not show in the
// next.
void tst_frmTables::init()
{
    QVERIFY(editor_.Start("TAGRID"));
    display("SALES");
}

void tst_frmTables::cleanup() { editor_.Finish(); }

void tst_frmTables::displayListsTheTablesAndABlankRow()
{
    QCOMPARE(pane()->findChild<QLabel *>("lblTitle(0)")->text(), QStringLiteral("SALES - Tables"));
    QCOMPARE(Cells(grid(), 0), (QStringList{"Table Name", "Display Name", "Table Type", "File Name",
                                           "File Specification", "Number Columns", "Criteria", "Remarks"}));
    // The headings, two tables and the blank row for a new table make four.
    QCOMPARE(grid()->Rows(), 4);
    QCOMPARE(Cells(grid(), 2), (QStringList{"ORDERS", "ORDERS", "TABLE", "ORDERS", "/data/sales/orders.dat", "4",
                                           "AMOUNT > 0", "Orders with an amount"}));
    QCOMPARE(grid()->TextMatrix(1, 0), QStringLiteral("CUSTOMERS"));
    // The blank row is not quite empty: it already proposes the type TABLE and a column count of
    // 0.
    QCOMPARE(Cells(grid(), 3), (QStringList{"", "", "TABLE", "", "", "0", "", ""}));
    QVERIFY(!pane()->ReadOnly());

    // A database whose name holds an apostrophe is read by its own name.
    display("O'HARA");
    QCOMPARE(pane()->findChild<QLabel *>("lblTitle(0)")->text(), QStringLiteral("O'HARA - Tables"));
    QCOMPARE(grid()->Rows(), 3);
    QCOMPARE(grid()->TextMatrix(1, 0), QStringLiteral("O'BRIEN'S LOG"));
}

void tst_frmTables::systemDatabaseIsReadOnly()
{
    QCOMPARE(editor_.Main().PaneDisplay("frmTables", {editor_.dsn, "KX"}), 0);
    QVERIFY(pane()->ReadOnly());
    const QString tables = editor_.db->Value("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME = 'KX'");
    // One row more than there are tables, for the headings; a read-only grid has no blank row at
    // its end.
    QCOMPARE(grid()->Rows(), tables.toInt() + 1);
    QVERIFY(!Edit(pane(), 1, 7, "x"));
    // Backspace (8), a typed letter and Enter (13) are tried in turn, and none of them may bring
    // up the cell editor. The codes are held in variables that are handed to the handler.
    int backspace = 8;
    pane()->grd_KeyPress(backspace);
    QVERIFY(pane()->CellEditor()->isHidden());
    grid()->setFocus();
    QTest::keyClick(grid(), 'a');
    QVERIFY(pane()->CellEditor()->isHidden());
    int enter = 13;
    pane()->grd_KeyPress(enter);
    QVERIFY(pane()->CellEditor()->isHidden());
    // The cursor still moves.
    grid()->SetRow(2);
    QCOMPARE(grid()->Row(), 2);

    // A database called kx is an ordinary one.
    editor_.db->Exec("INSERT INTO KX_DB VALUES ('kx', '', 'DISAM', '', '', '', '')");
    QCOMPARE(editor_.Main().PaneDisplay("frmTables", {editor_.dsn, "kx"}), 0);
    QVERIFY(!pane()->ReadOnly());
    QCOMPARE(grid()->Rows(), 2);
    QVERIFY(Edit(pane(), 1, 0, "T"));
    // Takes the typed name back, so that no half-filled row is left pending in the grid.
    Escape(pane());
}

void tst_frmTables::fileListFollowsSysTables_data()
{
    QTest::addColumn<QString>("sysTables");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("catalog files left out") << "0" << QStringList{"CUSTOMER", "O'BRIEN_LOG", "ORDERS"};
    // The three files of the shorter list are among these, mixed with the catalog's own in
    // alphabetical order.
    QTest::newRow("every file") << "2"
                                << QStringList{"CNTRL",  "COLUMN", "CUSTOMER", "DB",    "DBPRV",       "DRIVER",
                                               "FIELD",  "FILE",   "KEY",      "LOCDT", "O'BRIEN_LOG", "ORDERS",
                                               "SQLDT",  "TABLE",  "TBLPRV",   "USER"};
}

void tst_frmTables::fileListFollowsSysTables()
{
    QFETCH(QString, sysTables);
    QFETCH(QStringList, files);
    // The pane opened by init was filled under the earlier setting, so the option is stored first
    // and the pane displayed again.
    Store("Options", "SysTables", sysTables);
    display("SALES");
    QCOMPARE(Items(pane()->cboCell(1)), files);
    QCOMPARE(Items(pane()->cboCell(0)), QStringList{"TABLE"});
}

void tst_frmTables::newRowIsInserted_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "SALES" << "INVOICES";
    QTest::newRow("apostrophes and letters beyond ASCII") << "O'HARA" << "KÄSE'S";
}

void tst_frmTables::newRowIsInserted()
{
    QFETCH(QString, database);
    QFETCH(QString, name);
    display(database);
    const int rows = grid()->Rows();
    // The last row is the blank one; filling it is how a table is added.
    const int row = rows - 1;
    QVERIFY(Edit(pane(), row, 0, name));
    QVERIFY(Edit(pane(), row, 1, name.toLower()));
    QVERIFY(Edit(pane(), row, 3, "O'BRIEN_LOG"));
    // Shows which widget edits the file name. The cast is needed because QCOMPARE takes two values
    // of one type.
    QCOMPARE(pane()->CellEditor(), static_cast<QWidget *>(pane()->cboCell(1)));
    QVERIFY(Edit(pane(), row, 4, "/data/k'äse.dat"));
    QVERIFY(Edit(pane(), row, 5, "12"));
    QCOMPARE(pane()->CellEditor(), static_cast<QWidget *>(pane()->ctlLUCell(0)));
    QVERIFY(Edit(pane(), row, 7, "Jörg's"));
    // Leaving the row is what inserts it. Until then the catalog knows nothing of the new table.
    grid()->SetRow(1);

    // The catalog's column order is not the grid's: the display name comes last, and the empty
    // field before the remarks is the criteria, which were not filled in.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_TABLE WHERE DATABASE_NAME = '" + Quoted(database) +
                              "' AND TABLE_NAME = '" + Quoted(name) + "'"),
             QStringList{database + "|" + name + "|TABLE|O'BRIEN_LOG|/data/k'äse.dat|12||Jörg's|" + name.toLower()});
    QCOMPARE(grid()->Rows(), rows + 1);
    // The cursor was sent to row 1 but ends on the fresh blank row. In SALES, with 4 rows before,
    // row 3 becomes the new table and the cursor stands on row 4.
    QCOMPARE(grid()->Row(), rows);
    QCOMPARE(Cells(grid(), rows), (QStringList{"", "", "TABLE", "", "", "0", "", ""}));
    // The blank row has no stored name, which sets it apart from a row that is to be updated.
    QVERIFY(pane()->OrigTableName().isEmpty());
    QVERIFY(!pane()->RowChanged());
    QVERIFY(editor_.Tree()->Find(tableKey(database, name)));
}

// The name cell is left alone here, so the row is found in the catalog by the name it already has
// and its columns stay where they are.
void tst_frmTables::changedCellsAreUpdatedByTheStoredName()
{
    const int row = RowOf(grid(), "ORDERS");
    // Differs from the table's name in case alone, which the check on the display name allows. The
    // 32767 below is the highest count the cell accepts.
    QVERIFY(Edit(pane(), row, 1, "orders"));
    QVERIFY(Edit(pane(), row, 5, "32767"));
    QVERIFY(Edit(pane(), row, 7, "Bestellungen über 0"));
    QVERIFY(!pane()->KeyChanged());
    grid()->SetRow(OtherRow(row));

    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_TABLE WHERE TABLE_NAME = 'ORDERS'"),
             QStringList{"SALES|ORDERS|TABLE|ORDERS|/data/sales/orders.dat|32767|AMOUNT > 0|"
                         "Bestellungen über 0|orders"});
    QCOMPARE(countOf("KX_COLUMN", "SALES", "ORDERS"), QStringLiteral("4"));
    QVERIFY(!pane()->RowChanged());
}

void tst_frmTables::renameCarriesTheNameIntoColumnsAndPrivileges_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("plain") << "SALES" << "ORDERS" << "ORDERS2";
    // The new name differs from the old in accents and length, so both the quoting and the letters
    // beyond ASCII have to survive in the statements.
    QTest::newRow("apostrophes and letters beyond ASCII") << "O'HARA" << "O'BRIEN'S LOG" << "Ó'BRIÉN'S";
}

// Nothing stays behind under the old name, where a new table of that name
// would find columns and rights it never had.
void tst_frmTables::renameCarriesTheNameIntoColumnsAndPrivileges()
{
    QFETCH(QString, database);
    QFETCH(QString, from);
    QFETCH(QString, to);
    display(database);
    // Gives the table a privilege of its own, so that the comparison of privileges below has at
    // least one row to follow.
    editor_.db->Exec("INSERT INTO KX_TBLPRV VALUES ('" + Quoted(database) + "', '" + Quoted(from) +
              "', 'JÖRG', 1, 0, 0, 0, '')");
    // Counted under the old name before the rename, to be found in the same number under the new
    // one.
    const QString columns = countOf("KX_COLUMN", database, from);
    const QString privileges = countOf("KX_TBLPRV", database, from);
    const int row = RowOf(grid(), from);
    QVERIFY(Edit(pane(), row, 0, to));
    // The display name has to follow, as it must match the table name apart from case; with the
    // old one left in place the row would be refused.
    QVERIFY(Edit(pane(), row, 1, to.toLower()));
    grid()->SetRow(grid()->Rows() - 1);

    QCOMPARE(countOf("KX_TABLE", database, from), QStringLiteral("0"));
    QCOMPARE(editor_.db->Value("SELECT DISPLAY_NAME FROM KX_TABLE WHERE TABLE_NAME = '" + Quoted(to) + "'"),
             to.toLower());
    QCOMPARE(countOf("KX_COLUMN", database, to), columns);
    QCOMPARE(countOf("KX_TBLPRV", database, to), privileges);
    QCOMPARE(countOf("KX_COLUMN", database, from), QStringLiteral("0"));
    QCOMPARE(countOf("KX_TBLPRV", database, from), QStringLiteral("0"));
    QVERIFY(!pane()->RowChanged());
    // The tree has to keep step with the catalog: the node under the old key goes and one under
    // the new key appears.
    QVERIFY(!editor_.Tree()->Find(tableKey(database, from)));
    QVERIFY(editor_.Tree()->Find(tableKey(database, to)));
}

// A table of columns and privileges past two batches, renamed in the grid:
// the keys of its rows are read before the row's change opens its
// transaction, inside which the stand-in driver builds a query's whole
// result, so that no query there finds more than a batch.
void tst_frmTables::renameBuildsABatchAtATimeInItsTransaction()
{
    // Two full batches and 500 rows more, so that reading everything in a single query would
    // exceed the limit checked below.
    const int rows = 2 * KeyBatches::RowsPerBatch + 500;
    editor_.db->ExecScript(BulkRows::TableAndUser(rows));
    display("SALES");
    const int row = RowOf(grid(), "BULK");
    QVERIFY(TypeOverCell(pane(), row, 0, "BULK2"));
    QVERIFY(TypeOverCell(pane(), row, 1, "BULK2"));
    // The click on another row commits the rename, so it has to happen inside the watched call;
    // the typing before it does not touch the catalog.
    const BuiltInTransaction::Watched built = BuiltInTransaction::During(
        Connections().Item(editor_.dsn)->db(), editor_.Path(), [&] { ClickCell(pane(), OtherRow(row), 0); });

    QCOMPARE(editor_.Responder().Errors().size(), 0);
    QVERIFY(!pane()->RowChanged());
    // The largest result built in the transaction may reach a batch but not pass it. If it does,
    // the watcher's own account is printed.
    QVERIFY2(built.largest <= KeyBatches::RowsPerBatch, qPrintable(built.said));
    QCOMPARE(countOf("KX_COLUMN", "SALES", "BULK2"), QString::number(rows));
    QCOMPARE(countOf("KX_TBLPRV", "SALES", "BULK2"), QString::number(rows));
    QCOMPARE(countOf("KX_COLUMN", "SALES", "BULK"), QStringLiteral("0"));
}

void tst_frmTables::badRowWritesNothingAndSaysWhy_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("col");
    // The text is typed into col, while failingCol is the cell the message is about. They differ
    // when the fault lies elsewhere: typing a file specification into a row without a name is
    // refused for column 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("failingCol");
    const QString range = "Number of Columns is out of range.\r\nPlease enter a value between 0 and 32767.";
    QTest::newRow("new row without a name") << "" << 4 << "/x" << "Table Name cannot be blank" << 0;
    QTest::newRow("name of another table")
        << "ORDERS" << 0 << "CUSTOMERS" << "This Database already contains a Table called 'CUSTOMERS'" << 0;
    // ORDER is merely the beginning of ORDERS, so a match on part of the name is not enough.
    QTest::newRow("display name of another name")
        << "ORDERS" << 1 << "ORDER"
        << "The Display Name (if used) MUST exactly match the Table Name (exclusive of case)." << 1;
    // The display name is empty here too, yet the file name is what is complained of, since a
    // display name may be left out.
    QTest::newRow("new row without a file")
        << "" << 0 << "NEWTABLE" << "Please select a File Name from the dropdown list" << 3;
    QTest::newRow("no file specification") << "ORDERS" << 4 << "" << "File Specification cannot be blank" << 4;
    // One above the upper bound. The rows that follow show that an empty text, a fraction, a
    // negative number and text after a number get the same message as a number too high.
    QTest::newRow("count above the bounds") << "ORDERS" << 5 << "32768" << range << 5;
    QTest::newRow("count empty") << "ORDERS" << 5 << "" << range << 5;
    QTest::newRow("count with a fraction") << "ORDERS" << 5 << "1.5" << range << 5;
    QTest::newRow("count negative") << "ORDERS" << 5 << "-1" << range << 5;
    QTest::newRow("count that is SQL") << "ORDERS" << 5 << "1; DELETE FROM KX_TABLE" << range << 5;
}

void tst_frmTables::badRowWritesNothingAndSaysWhy()
{
    QFETCH(QString, table);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, failingCol);
    // An empty table name in the data means the blank row at the end of the grid.
    const int row = table.isEmpty() ? grid()->Rows() - 1 : RowOf(grid(), table);
    editor_.ExpectRefusal(pane(), row, col, text, message, failingCol);
}

void tst_frmTables::columnCountLookup()
{
    // The new row has no columns to count.
    const int blank = grid()->Rows() - 1;
    // The 7 is there to be replaced: the lookup writes 0 over it, rather than leaving what was
    // typed.
    QVERIFY(Edit(pane(), blank, 5, "7"));
    pane()->ctlLUCell_ButtonClick(0);
    QCOMPARE(pane()->ctlLUCell(0)->Text(), QStringLiteral("0"));
    Escape(pane());

    // A renamed but not yet committed row counts under its stored name,
    // special columns included.
    const int row = RowOf(grid(), "CUSTOMERS");
    QVERIFY(Edit(pane(), row, 0, "CLIENTS"));
    // Changed along with the name so that the row can be committed at the end of the test.
    QVERIFY(Edit(pane(), row, 1, "clients"));
    QVERIFY(Edit(pane(), row, 5, "1"));
    pane()->ctlLUCell_ButtonClick(0);
    // The columns are still filed under CUSTOMERS at this point. Counting under CLIENTS would find
    // none, so the 6 proves that the stored name was used.
    QCOMPARE(pane()->ctlLUCell(0)->Text(), QStringLiteral("6"));
    // A looked-up count is a change like a typed one; otherwise leaving the row would not store
    // it, as the query below expects.
    QVERIFY(pane()->CellChanged());
    grid()->SetRow(OtherRow(row));
    QCOMPARE(editor_.db->Value("SELECT NUMBER_COLUMNS FROM KX_TABLE WHERE TABLE_NAME = 'CLIENTS'"),
             QStringLiteral("6"));
}

void tst_frmTables::criteriaLookup_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("stored");
    QTest::newRow("built") << "AMOUNT > 0" << true << "AMOUNT > 0 OR ";
    // The OR is set apart from a word that ends the criteria, and only then.
    const QString crlf = QStringLiteral("AMOUNT > 0\r\nAND CUST_NO = 1");
    QTest::newRow("built after lines ending in a word") << crlf << true << crlf + " OR ";
    QTest::newRow("built after a tab") << crlf + "\t" << true << crlf + "\tOR ";
    QTest::newRow("cancelled") << "AMOUNT > 0" << false << "AMOUNT > 0";
    // Criteria written by the table's pane, or by other tools, that the
    // cell would not take typed: Cancel leaves them as they stand.
    const QString twoLines = QStringLiteral("AMOUNT > 0\nOR CUST_NO = 1");
    QTest::newRow("cancelled over two lines") << twoLines << false << twoLines;
    // 10 characters, 250 blanks and 14 characters make 274, which is 20 more than the 254 the
    // column holds.
    const QString beyond = "AMOUNT > 0" + QString(250, QLatin1Char(' ')) + "OR CUST_NO = 1";
    QTest::newRow("cancelled over more than the column holds") << beyond << false << beyond;
}

// The cell's "..." opens the builder on the row's criteria; OK puts what
// was built in the cell, Cancel leaves the cell and the row as they were.
void tst_frmTables::criteriaLookup()
{
    QFETCH(QString, held);
    QFETCH(bool, accept);
    // The question about the missing name is asked while the button's handler runs, so its answer
    // has to be waiting.
    QFETCH(QString, stored);
    // Without a name there is no table to build for.
    editor_.Prompt().Answer(Prompt::Ok);
    QVERIFY(Edit(pane(), grid()->Rows() - 1, 6, ""));
    pane()->ctlLUCell_ButtonClick(1);
    QCOMPARE(editor_.Questions(), QStringList{"Please enter a Table Name before adding criteria."});
    Escape(pane());

    // Written straight into the catalog, past the checks of the cell, and then displayed again so
    // that the grid holds it.
    editor_.db->Exec("UPDATE KX_TABLE SET CRITERIA = '" + Quoted(held) + "' WHERE TABLE_NAME = 'ORDERS'");
    display("SALES");
    editor_.Main().show();
    QVERIFY(QTest::qWaitForWindowActive(&editor_.Main()));
    const int row = RowOf(grid(), "ORDERS");
    ClickCell(pane(), row, 6);
    // Return opens the editor of the current cell. The lookup then has to show the stored text
    // unchanged, even where it has two lines or is too long.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ctlTextLookup *lookup = pane()->ctlLUCell(1);
    QVERIFY(!lookup->isHidden());
    QCOMPARE(lookup->Text(), held);
    // The click on the lookup's button does not return until the builder closes, so the answer is
    // queued first and runs in the builder's own event loop.
    QTimer::singleShot(0, this, [accept] {
        auto *builder = qobject_cast<frmCriteriaBuilder *>(QApplication::activeModalWidget());
        QVERIFY(builder);
        // This button adds the OR. It is pressed before Cancel as well, so that there is something
        // for Cancel to discard.
        QTest::mouseClick(builder->cmdComp(7), Qt::LeftButton);
        QTest::mouseClick(builder->findChild<QPushButton *>(accept ? "cmdOK" : "cmdCancel"), Qt::LeftButton);
    });
    QTest::mouseClick(lookup->findChild<QPushButton *>("cmd"), Qt::LeftButton);
    QCOMPARE(lookup->Text(), stored);
    // After Cancel the cell must not count as changed: a commit of the unchanged text would run
    // into the checks that the overlong criteria cannot pass.
    QCOMPARE(pane()->CellChanged(), accept);
    ClickCell(pane(), OtherRow(row), 0);
    QCOMPARE(pane()->RowChanged(), false);
    // The comparison is made on the stored bytes, where a lost CR, tab or final blank shows.
    QCOMPARE(editor_.db->Bytes("SELECT CRITERIA FROM KX_TABLE WHERE TABLE_NAME = 'ORDERS'"), stored.toUtf8());
}

// Criteria are SQL: typed into their cell, they keep their blanks, case
// and signs as the criteria builder's box does.
void tst_frmTables::criteriaCellTakesAnyCharacter()
{
    const int row = RowOf(grid(), "ORDERS");
    ClickCell(pane(), row, 6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!pane()->CellEditor()->isHidden());
    // End drops the selection and sets the caret behind the text, so that the keys that follow
    // append to it and do not type over it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), " or 1=1");
    // The first Return ends the edit of the cell; the click on another row then writes the row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ClickCell(pane(), OtherRow(row), 0);
    QCOMPARE(editor_.db->Value("SELECT CRITERIA FROM KX_TABLE WHERE TABLE_NAME = 'ORDERS'"),
             QStringLiteral("AMOUNT > 0 or 1=1"));
    QCOMPARE(editor_.Questions(), QStringList());
}

void tst_frmTables::aPasteIntoTheCriteriaCellKeepsItsLines_data()
{
    QTest::addColumn<int>("col");
    // What ORDERS holds in the cell's column.
    QTest::addColumn<QString>("held");
    // How the person pastes: the cell's own text cut and pasted back, or
    // copied and pasted into CUSTOMERS' cell; or the clipboard's text
    // pasted over the cell's.
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("clipboard");
    // What the row pasted into stores.
    QTest::addColumn<QString>("stored");
    const int criteria = 6;
    const QString lines = QStringLiteral("CUST_NO > 0\nAND CUST_NO < 9");
    const QString crlf = QStringLiteral("CUST_NO > 0\r\nAND CUST_NO < 9");
    const QString tab = QStringLiteral("CUST_NO > 0\tAND CUST_NO < 9");
    QTest::newRow("a line feed cut and pasted back") << criteria << lines << "cut" << QString() << lines;
    QTest::newRow("CR LF cut and pasted back") << criteria << crlf << "cut" << QString() << crlf;
    QTest::newRow("a tab cut and pasted back") << criteria << tab << "cut" << QString() << tab;
    QTest::newRow("lines copied into another row") << criteria << lines << "copy" << QString() << lines;
    // A line break takes room in the column's 254 characters as any
    // character does.
    const QString xs(250, QLatin1Char('X'));
    // 250 letters, the line break and ABC fill the 254 characters, so DEF is cut off.
    QTest::newRow("lines pasted past the column")
        << criteria << lines << "paste" << xs + "\nABCDEF" << xs + QStringLiteral("\nABC");
    // A cell of one line keeps refusing what parts lines.
    QTest::newRow("remarks, a line feed cut and pasted back")
        << criteria + 1 << lines << "cut" << QString() << QStringLiteral("CUST_NO > 0AND CUST_NO < 9");
}

// The person double-clicks the cell, selects its text with Ctrl+A and
// pastes with Ctrl+V, then clicks another row: the criteria keep their
// line breaks and tabs as the clipboard holds them.
void tst_frmTables::aPasteIntoTheCriteriaCellKeepsItsLines()
{
    QFETCH(int, col);
    QFETCH(QString, held);
    QFETCH(QString, way);
    QFETCH(QString, clipboard);
    QFETCH(QString, stored);
    // The text goes into the statement as it stands, so the data rows may not hold an apostrophe.
    // Both columns get the same text, and col decides which of them is pasted into.
    editor_.db->Exec("UPDATE KX_TABLE SET CRITERIA = '" + held + "', REMARKS = '" + held +
                     "' WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'");
    display("SALES");
    editor_.Main().show();
    QVERIFY(QTest::qWaitForWindowActive(&editor_.Main()));
    QString target = QStringLiteral("ORDERS");
    // The copy is taken from the cell of ORDERS, whose editor is then left with Escape so that the
    // row stays unchanged. Only after that does the target become CUSTOMERS.
    if (way == "copy") {
        QVERIFY(DoubleClickCell(pane(), RowOf(grid(), target), col));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        target = QStringLiteral("CUSTOMERS");
    } else if (way == "paste") {
        QGuiApplication::clipboard()->setText(clipboard);
    }
    const int row = RowOf(grid(), target);
    QVERIFY(DoubleClickCell(pane(), row, col));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // After a cut the paste goes into an empty editor; in the other ways it replaces the selected
    // text.
    if (way == "cut")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    ClickCell(pane(), OtherRow(row), 0);
    QVERIFY(!pane()->RowChanged());
    const QString column = col == 6 ? QStringLiteral("CRITERIA") : QStringLiteral("REMARKS");
    QCOMPARE(editor_.db->Bytes("SELECT " + column + " FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = '" +
                               target + "'"),
             stored.toUtf8());
    // When the target was CUSTOMERS, ORDERS must still hold its first text, as copying may not
    // change the source.
    QCOMPARE(editor_.db->Bytes("SELECT " + column +
                               " FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'"),
             (target == "ORDERS" ? stored : held).toUtf8());
    QCOMPARE(editor_.Questions(), QStringList());
    // The clipboard outlives the test, so it is emptied lest the next one paste what this one left
    // there.
    QGuiApplication::clipboard()->clear();
}

void tst_frmTables::builtCriteriaMeetTheColumnSize_data()
{
    QTest::addColumn<QString>("appended");
    QTest::addColumn<QString>("stored");
    // The cell holds "AMOUNT > 0"; the column holds 254 characters.
    const QString start = QStringLiteral("AMOUNT > 0 AND ");
    // The start has 15 characters, which leaves room for 239 letters. With 238 letters the text is
    // 253 long, so a Z fits at 254 but its mark would be number 255. With 237 it is 252 long, so e
    // and its mark take 253 and 254, and the blank and OR after them are cut off.
    const QString xs = QString(300, QLatin1Char('X'));
    QTest::newRow("longer than the column") << " AND " + xs << (start + xs).left(254);
    // Z and its stroke are one letter as a person sees it: at the column's
    // last place there is room for the Z alone, and neither goes in.
    QTest::newRow("a letter and its mark at the column's end")
        << " AND " + xs.left(238) + QStringLiteral("Z\u0336") << start + xs.left(238);
    // The text stands as written: a mark that could compose with its
    // letter stays a character of its own, and both go in where both fit.
    QTest::newRow("a letter whose mark composes with it")
        << " AND " + xs.left(237) + QStringLiteral("e\u0301 OR") << start + xs.left(237) + QStringLiteral("e\u0301");
    QTest::newRow("within the column") << " OR 1=1" << "AMOUNT > 0 OR 1=1";
    QTest::newRow("a line break and a tab") << "\nOR CUST_NO = 1\tAND 1=1" << "AMOUNT > 0\nOR CUST_NO = 1\tAND 1=1";
    // The line break takes the place of the blank, so the first 15 characters are used up as
    // before and 239 letters follow.
    QTest::newRow("lines beyond the column") << " AND\n" + xs << ("AMOUNT > 0 AND\n" + xs).left(254);
}

// What is pasted into the criteria builder's box is held to the column's
// size there, a letter with its marks going in whole or not at all, its
// lines and tabs as they are; OK puts what the box shows into the cell,
// and it is stored so when the row is left.
void tst_frmTables::builtCriteriaMeetTheColumnSize()
{
    QFETCH(QString, appended);
    QFETCH(QString, stored);
    editor_.Main().show();
    QVERIFY(QTest::qWaitForWindowActive(&editor_.Main()));
    const int row = RowOf(grid(), "ORDERS");
    ClickCell(pane(), row, 6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ctlTextLookup *lookup = pane()->ctlLUCell(1);
    QVERIFY(!lookup->isHidden());
    QString built;
    // Capturing by reference holds here because the click below returns only after the builder has
    // closed, while built is still alive.
    QTimer::singleShot(0, this, [&] {
        auto *builder = qobject_cast<frmCriteriaBuilder *>(QApplication::activeModalWidget());
        QVERIFY(builder);
        QVERIFY(QTest::qWaitForWindowActive(builder));
        // The click puts the caret into the builder's box, where the keys go.
        QWidget *box = builder->txtCriteria();
        WaysIn::ClickToEnd(box);
        // Ctrl+End goes to the end of the whole text, where End alone would stop at the end of a
        // line. The paste then appends.
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(appended);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // Read before OK is pressed, while the builder is still open, so that the text in its box
        // can be compared with what arrives in the cell.
        built = builder->txtCriteria()->toPlainText();
        QTest::mouseClick(builder->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    });
    QTest::mouseClick(lookup->findChild<QPushButton *>("cmd"), Qt::LeftButton);
    // The same text is followed along its way: the builder's box, the cell's editor, the grid
    // after the row is left, and the catalog.
    QCOMPARE(built, stored);
    QCOMPARE(lookup->Text(), stored);
    ClickCell(pane(), OtherRow(row), 0);
    QCOMPARE(grid()->TextMatrix(row, 6), stored);
    QCOMPARE(pane()->RowChanged(), false);
    QCOMPARE(editor_.db->Value("SELECT CRITERIA FROM KX_TABLE WHERE TABLE_NAME = 'ORDERS'"), stored);
    QCOMPARE(editor_.Questions(), QStringList());
}

void tst_frmTables::upShowsTheDatabase()
{
    // A dump of the whole catalog before the edit, to show at the end that going up has written
    // nothing.
    const QStringList before = editor_.db->Dump();
    // Leaves a changed cell behind. Unlike a move to another row, going up to the database does
    // not commit it.
    QVERIFY(Edit(pane(), RowOf(grid(), "ORDERS"), 7, "left pending"));
    QAction *up = editor_.Main().Toolbar("tbrTables")->findChild<QAction *>("Up1");
    QVERIFY(up);
    pane()->tbr_ButtonClick(up);
    auto *database = qobject_cast<frmDatabase *>(editor_.Main().LoadedForm("frmDatabase"));
    QVERIFY(database);
    QVERIFY(database->isVisible());
    QCOMPARE(database->RowKey(), QStringLiteral("SALES"));
    // The tree follows the pane: its current item has to be the node of the database, not the
    // folder of tables left behind.
    QCOMPARE(editor_.Tree()->currentItem(), editor_.Tree()->Find(dbKey("SALES")));
    QCOMPARE(editor_.db->Dump(), before);
}

// The wheel turned with an editor open in the last column moves the cursor
// on to the next row, which commits the edited row.
void tst_frmTables::scrollingEndsTheOpenEdit()
{
    // Forty more tables make the grid longer than its window, so that the wheel has something to
    // scroll. They are added behind the pane, which is therefore displayed again.
    editor_.db->ExecScript(Repeated(
        "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, DISPLAY_NAME) VALUES ('SALES', 'ZZ_SCROLL_%1', 'ZZ_SCROLL_%1');", 40));
    display("SALES");
    // The name is noted before scrolling, since the cursor will have moved on and the stored
    // remark is looked up by the table's name.
    const QString table = grid()->TextMatrix(1, 0);
    ScrollAwayFromTypedCell(pane(), 1, 7, "Scrolled");
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = '" +
                               Quoted(table) + "'"),
             QStringLiteral("Scrolled"));
    QCOMPARE(editor_.Questions(), QStringList());
}

KX_TEST_MAIN(tst_frmTables)
#include "tst_frmTables.moc"
