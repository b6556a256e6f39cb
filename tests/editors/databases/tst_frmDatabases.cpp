/*
 * Tests the grid in which a data source's databases are edited a row at a time. Edits collect in
 * the current row and are written when the cursor leaves it, so most tests fill cells and then
 * move to another row to set off the insert, update or rename. A refused or failed write must
 * leave the catalog as it was and keep the cursor on the pending row. Messages are answered from a
 * queue filled beforehand, and the outcome is read through a direct connection, past the pane.
 */
#include "BuiltInTransaction.h"
#include "BulkRows.h"
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/Connections.h"
#include "core/KeyBatches.h"
#include "editors/databases/frmDatabases.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

// The tests name grid columns by number: 0 name, 1 display name, 2 default directory, 3 driver, 4
// setup procedure, 5 connect string, 6 remarks. The table's own order differs, with the display
// name last, which matters when reading the expected rows.
class tst_frmDatabases : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void displayListsTheDatabasesAndABlankRow_data();
    void displayListsTheDatabasesAndABlankRow();
    void systemDatabaseRowOpensNoEditor();
    void newRowIsInserted_data();
    void newRowIsInserted();
    void changedCellsAreUpdatedByTheStoredName();
    void renameCarriesTheNameIntoTheDependentRows_data();
    void renameCarriesTheNameIntoTheDependentRows();
    void renameBuildsABatchAtATimeInItsTransaction();
    void failedRenameChangesNothing();
    void badRowWritesNothingAndSaysWhy_data();
    void badRowWritesNothingAndSaysWhy();
    void driverListIsReadAgainWhenItDropsDown();
    void aRowNamedAsTheSystemDatabaseKeepsItsDrivers();
    void upButtonChangesNothing();
    void scrollingEndsTheOpenEdit();

private:
    frmDatabases *pane() const { return editor_.Loaded<frmDatabases>("frmDatabases"); }
    FlexGrid *grid() const { return pane()->grd(); }
    QString folderKey() const { return CatalogKeys::DatabasesFolder(editor_.dsn); }
    QString dbKey(const QString &db) const { return CatalogKeys::Database(editor_.dsn, db); }
    // The count comes back as text, so callers compare it with "0". The database name is quoted
    // for SQL, as some hold apostrophes; the table name goes in as it stands.
    QString countIn(const QString &table, const QString &database)
    {
        return editor_.db->Value("SELECT COUNT(*) FROM " + table + " WHERE DATABASE_NAME = '" + Quoted(database) + "'");
    }

    EditorSession editor_;
};

void tst_frmDatabases::init()
{
    QVERIFY(editor_.Start("DBGRID"));
    QVERIFY(editor_.Open(folderKey()));
    editor_.Display("frmDatabases", {editor_.dsn});
}

void tst_frmDatabases::cleanup() { editor_.Finish(); }

void tst_frmDatabases::displayListsTheDatabasesAndABlankRow_data()
{
    QTest::addColumn<QString>("sysTables");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("without the system database") << "0" << QStringList{"MÜNCHEN", "O'HARA", "SALES"};
    QTest::newRow("with it, in name order") << "1" << QStringList{"KX", "MÜNCHEN", "O'HARA", "SALES"};
}

void tst_frmDatabases::displayListsTheDatabasesAndABlankRow()
{
    QFETCH(QString, sysTables);
    QFETCH(QStringList, names);
    Store("Options", "SysTables", sysTables);
    QCOMPARE(editor_.Main().PaneDisplay("frmDatabases", {editor_.dsn}), 0);

    QCOMPARE(pane()->findChild<QLabel *>("lblTitle(0)")->text(), editor_.dsn + " - Databases");
    // Two more than the names, for the heading and the blank row: three databases make five rows,
    // four make six.
    QCOMPARE(grid()->Rows(), int(names.size()) + 2);
    QStringList shown;
    // Row 0 is the heading and the last row the blank one, so both are left out.
    for (int row = 1; row < grid()->Rows() - 1; ++row)
        shown << grid()->TextMatrix(row, 0);
    QCOMPARE(shown, names);
    QCOMPARE(Cells(grid(), 0), (QStringList{"Database Name", "Display Name", "Default Directory", "Driver Name",
                                           "Setup Procedure", "Connect String", "Remarks"}));
    QCOMPARE(Cells(grid(), RowOf(grid(), "SALES")),
             (QStringList{"SALES", "SALES", "/data/sales", "DISAM", "", "", "The sales office's books"}));
    // The new row starts with the driver of the row above it.
    QCOMPARE(Cells(grid(), grid()->Rows() - 1), (QStringList{"", "", "", "DISAM", "", "", ""}));
    QCOMPARE(grid()->Row(), 1);
    QCOMPARE(grid()->Col(), 0);

    // Without any database shown the blank row has no driver to take.
    editor_.db->Exec("DELETE FROM KX_DB WHERE DATABASE_NAME <> 'KX'");
    Store("Options", "SysTables", "0");
    QCOMPARE(editor_.Main().PaneDisplay("frmDatabases", {editor_.dsn}), 0);
    QCOMPARE(grid()->Rows(), 2);
    // Seven empty strings, one for each column, the driver's included.
    QCOMPARE(Cells(grid(), 1), QStringList(7));
}

void tst_frmDatabases::systemDatabaseRowOpensNoEditor()
{
    Store("Options", "SysTables", "1");
    QCOMPARE(editor_.Main().PaneDisplay("frmDatabases", {editor_.dsn}), 0);
    const int kx = RowOf(grid(), "KX");
    // Edit gives false when no editor opens, which is what the system database's row has to bring
    // about.
    QVERIFY(!Edit(pane(), kx, 2, "/elsewhere"));
    // The handler takes the key code by reference, so it needs a variable and not a bare number.
    int backspace = 8;
    pane()->grd_KeyPress(backspace);
    QVERIFY(pane()->CellEditor()->isHidden());
    grid()->setFocus();
    // A real key press follows the direct call, since typing a letter is another way to open an
    // editor.
    QTest::keyClick(grid(), 'a');
    QVERIFY(pane()->CellEditor()->isHidden());
    QVERIFY(!pane()->RowChanged());

    // A database called kx is no system database. (The tree, whose names
    // ignore case, is not to list both.)
    editor_.db->Exec("INSERT INTO KX_DB VALUES ('kx', '', 'DISAM', '', '', '', '')");
    Store("Options", "SysTables", "0");
    QCOMPARE(editor_.Main().PaneDisplay("frmDatabases", {editor_.dsn}), 0);
    QVERIFY(Edit(pane(), RowOf(grid(), "kx"), 6, "editable"));
    // Editing a cell of SALES moves the cursor off the kx row, and that is what writes it. The
    // text is the one SALES already has, so this row brings no change of its own.
    QVERIFY(Edit(pane(), RowOf(grid(), "SALES"), 6, "The sales office's books"));
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_DB WHERE DATABASE_NAME = 'kx'"), QStringLiteral("editable"));
}

void tst_frmDatabases::newRowIsInserted_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "NEWDB";
    QTest::newRow("apostrophe and letters beyond ASCII") << "D'ÉTÉ";
}

void tst_frmDatabases::newRowIsInserted()
{
    QFETCH(QString, name);
    const int rows = grid()->Rows();
    // The last row is the blank one, where a new database is typed.
    const int row = rows - 1;
    QVERIFY(Edit(pane(), row, 0, name));
    QVERIFY(Edit(pane(), row, 1, name.toLower()));
    QVERIFY(Edit(pane(), row, 3, "RMS"));
    QVERIFY(Edit(pane(), row, 6, "It's new"));
    QVERIFY(pane()->KeyChanged());
    // Leaving the row sends the insert; up to here the edits are held in the grid.
    grid()->SetRow(1);

    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_DB WHERE DATABASE_NAME = '" + Quoted(name) + "'"),
             QStringList{name + "||RMS|||It's new|" + name.toLower()});
    // If there were 5 rows, the new database was typed in row 4; now there are 6, and the cursor
    // stands in the fresh blank row 5, not in row 1 where it was sent.
    QCOMPARE(grid()->Rows(), rows + 1);
    QCOMPARE(grid()->Row(), rows);
    // The next new row takes the driver just used.
    QCOMPARE(grid()->TextMatrix(rows, 3), QStringLiteral("RMS"));
    QVERIFY(!pane()->RowChanged());
    // The blank row has no stored name, and an empty one is what marks it as a row still to be
    // inserted.
    QVERIFY(pane()->OrigDatabaseName().isEmpty());
    QVERIFY(editor_.Tree()->Find(dbKey(name)));
}

void tst_frmDatabases::changedCellsAreUpdatedByTheStoredName()
{
    const int row = RowOf(grid(), "O'HARA");
    // The dependent tables are listed in a fixed order, so that the later comparison can't fail
    // over row order alone.
    const QStringList tables = editor_.db->Rows("SELECT * FROM KX_TABLE ORDER BY DATABASE_NAME, TABLE_NAME");
    QVERIFY(Edit(pane(), row, 2, "/data/o'hara"));
    QVERIFY(Edit(pane(), row, 5, "UID=o'hara"));
    // The pane keeps the name the row had when read and finds the row by it; as the name cell
    // wasn't touched, the key counts as unchanged.
    QCOMPARE(pane()->OrigDatabaseName(), QStringLiteral("O'HARA"));
    QVERIFY(!pane()->KeyChanged());
    grid()->SetRow(OtherRow(row));

    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_DB WHERE DATABASE_NAME = 'O''HARA'"),
             QStringList{"O'HARA|/data/o'hara|DISAM||UID=o'hara|Database whose name holds an apostrophe|O'HARA"});
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_TABLE ORDER BY DATABASE_NAME, TABLE_NAME"), tables);
    QVERIFY(!pane()->RowChanged());
}

void tst_frmDatabases::renameCarriesTheNameIntoTheDependentRows_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("plain") << "SALES" << "SALES2";
    QTest::newRow("apostrophes and letters beyond ASCII") << "O'HARA" << "Ó'HÄRA";
}

// Unlike a bare move of the one row, nothing is left behind under the old
// name, where a new database of that name would find it.
void tst_frmDatabases::renameCarriesTheNameIntoTheDependentRows()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    const QStringList dependents{"KX_TABLE", "KX_COLUMN", "KX_DBPRV", "KX_TBLPRV"};
    QStringList before;
    for (const QString &table : dependents)
        before << countIn(table, from);
    const int row = RowOf(grid(), from);
    QVERIFY(Edit(pane(), row, 0, to));
    // The display name has to match the name or be empty. SALES would no longer match SALES2, so
    // it is cleared to let the rename pass.
    QVERIFY(Edit(pane(), row, 1, ""));
    QVERIFY(Edit(pane(), row, 6, "Renamed"));
    grid()->SetRow(OtherRow(row));

    QCOMPARE(countIn("KX_DB", from), QStringLiteral("0"));
    // Joining both columns gives one value to compare. In SQL a null would make the whole result
    // null, so this also shows that the cleared display name is stored as empty text.
    QCOMPARE(editor_.db->Value("SELECT DISPLAY_NAME || '|' || REMARKS FROM KX_DB WHERE DATABASE_NAME = '" +
                               Quoted(to) + "'"),
             QStringLiteral("|Renamed"));
    QStringList after, left;
    for (const QString &table : dependents) {
        after << countIn(table, to);
        left << countIn(table, from);
    }
    QCOMPARE(after, before);
    QCOMPARE(left, QStringList(4, "0"));
    QVERIFY(!pane()->RowChanged());
    QVERIFY(!editor_.Tree()->Find(dbKey(from)));
    QVERIFY(editor_.Tree()->Find(dbKey(to)));
}

// A database of tables, columns and privileges past two batches, renamed in
// the grid, on a data source whose driver builds every query's whole result
// before it hands over a row (the stand-in's default): its keys are read a
// batch at a time, before the row's change opens its transaction and in it,
// and no query, before it or in it, finds more than a batch.
void tst_frmDatabases::renameBuildsABatchAtATimeInItsTransaction()
{
    const int rows = 2 * KeyBatches::RowsPerBatch + 500;
    editor_.db->ExecScript(BulkRows::Database(rows));
    // The bulk rows were written behind the pane's back, so it is displayed again to list them.
    editor_.Display("frmDatabases", {editor_.dsn});
    const int row = RowOf(grid(), "BULK");
    QVERIFY(TypeOverCell(pane(), row, 0, "BULK2"));
    QVERIFY(TypeOverCell(pane(), row, 1, "BULK2"));
    // Typing writes nothing yet; the click on another row commits the rename, so that click is
    // what runs under the watcher.
    const BuiltInTransaction::Watched built = BuiltInTransaction::During(
        Connections().Item(editor_.dsn)->db(), editor_.Path(), [&] { ClickCell(pane(), OtherRow(row), 0); },
        BuiltInTransaction::Queries::Every);

    QCOMPARE(editor_.Responder().Errors().size(), 0);
    QVERIFY(!pane()->RowChanged());
    QVERIFY2(built.largest <= KeyBatches::RowsPerBatch, qPrintable(built.said));
    QStringList moved, left;
    for (const char *table : {"KX_TABLE", "KX_COLUMN", "KX_DBPRV", "KX_TBLPRV"}) {
        moved << countIn(table, "BULK2");
        left << countIn(table, "BULK");
    }
    // The order is that of the loop: the table privileges come last and are twice as many, two for
    // each table.
    QCOMPARE(moved, (QStringList{QString::number(rows), QString::number(rows), QString::number(rows),
                                 QString::number(2 * rows)}));
    QCOMPARE(left, QStringList(4, "0"));
}

// The rename and the update are one change: a cascade step the user
// ignores leaves every row as it was and the grid row pending.
void tst_frmDatabases::failedRenameChangesNothing()
{
    // Refusing the inserts into KX_TBLPRV makes one step of the cascade fail, so what the other
    // steps wrote has to be taken back.
    editor_.db->Exec("CREATE TRIGGER refuse BEFORE INSERT ON KX_TBLPRV BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList before = editor_.db->Dump();
    const int row = RowOf(grid(), "SALES");
    editor_.Responder().Answer(Prompt::Ignore);
    QVERIFY(Edit(pane(), row, 0, "SALES2"));
    QVERIFY(Edit(pane(), row, 1, ""));
    grid()->SetRow(OtherRow(row));

    QCOMPARE(editor_.Responder().Errors().size(), 1);
    // The part after the last dot is the routine's bare name, which pins the failure to the table
    // privileges and not to some other step.
    QCOMPARE(editor_.Responder().Errors().first().routine.section('.', -1), QStringLiteral("UpdateTBLPRV"));
    QCOMPARE(editor_.db->Dump(), before);
    // The cursor was sent to another row but must be back on SALES, whose edits are still pending
    // with the new name not yet written.
    QCOMPARE(grid()->Row(), row);
    QVERIFY(pane()->RowChanged());
    QVERIFY(pane()->KeyChanged());
    QVERIFY(editor_.Tree()->Find(dbKey("SALES")));
}

// An empty database name picks the blank row. The failing column may differ from the one typed in:
// a directory given to a nameless row is refused for column 0. SALE against SALES is a different
// name and not a difference of case, so it is refused at column 1.
void tst_frmDatabases::badRowWritesNothingAndSaysWhy_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("failingCol");
    QTest::newRow("new row without a name") << "" << 2 << "/x" << "Database Name cannot be blank" << 0;
    QTest::newRow("name of blanks") << "SALES" << 0 << "   " << "Database Name cannot be blank" << 0;
    QTest::newRow("name of another database")
        << "SALES" << 0 << "O'HARA" << "The Database Name 'O'HARA' has already been used in this Datasource." << 0;
    QTest::newRow("name of the system database")
        << "" << 0 << "KX" << "The Database Name 'KX' has already been used in this Datasource." << 0;
    QTest::newRow("display name of another name")
        << "SALES" << 1 << "SALE" << "The Display Name (if used) MUST match the Database Name (exclusive of case)."
        << 1;
}

void tst_frmDatabases::badRowWritesNothingAndSaysWhy()
{
    QFETCH(QString, database);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, failingCol);
    const int row = database.isEmpty() ? grid()->Rows() - 1 : RowOf(grid(), database);
    editor_.ExpectRefusal(pane(), row, col, text, message, failingCol);
}

void tst_frmDatabases::driverListIsReadAgainWhenItDropsDown()
{
    // Entering the driver that the cell already has opens the drop-down without making a change.
    QVERIFY(Edit(pane(), RowOf(grid(), "SALES"), 3, "DISAM"));
    QComboBox *drivers = pane()->cboCell(0);
    QCOMPARE(pane()->CellEditor(), static_cast<QWidget *>(drivers));
    QCOMPARE(Items(drivers), (QStringList{"CISAM", "DISAM", "RMS"}));
    editor_.db->Exec("INSERT INTO KX_DRIVER VALUES ('ÖKO''S')");
    // Dropping the list down is what reads the drivers again; it is closed at once, as the entries
    // stay to be looked at.
    drivers->showPopup();
    drivers->hidePopup();
    QCOMPARE(Items(drivers), (QStringList{"CISAM", "DISAM", "RMS", "ÖKO'S"}));
    // Reading the list is no change of the cell.
    QCOMPARE(drivers->currentText(), QStringLiteral("DISAM"));
    Escape(pane());
    QVERIFY(!pane()->RowChanged());
}

// A row whose name is typed as the system database's is still an ordinary
// row until it is written: its drivers are every driver, not the system's
// alone, and the name is refused when the row is left.
void tst_frmDatabases::aRowNamedAsTheSystemDatabaseKeepsItsDrivers()
{
    const QStringList before = editor_.db->Dump();
    const int sales = RowOf(grid(), "SALES");
    QVERIFY(TypeOverCell(pane(), sales, 0, "KX"));
    ClickCell(pane(), sales, 3);
    // Return opens the editor on the driver cell while the typed name KX is still unwritten.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QComboBox *drivers = pane()->cboCell(0);
    QCOMPARE(pane()->CellEditor(), static_cast<QWidget *>(drivers));
    drivers->showPopup();
    drivers->hidePopup();
    QCOMPARE(Items(drivers), (QStringList{"CISAM", "DISAM", "RMS"}));
    QCOMPARE(drivers->currentText(), QStringLiteral("DISAM"));

    // Queued before the click, because leaving the row checks the name and shows the refusal
    // within that click.
    editor_.Prompt().Answer(Prompt::Ok);
    ClickCell(pane(), OtherRow(sales), 0);
    QCOMPARE(editor_.Questions().size(), 1);
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(grid()->Row(), sales);
    // The refusal opens an editor on the row, so the user can put the name right straight away.
    QVERIFY(!pane()->CellEditor()->isHidden());
}

// With an edit still pending, the button may neither write the row nor put another form in the
// pane's place.
void tst_frmDatabases::upButtonChangesNothing()
{
    const QStringList before = editor_.db->Dump();
    QVERIFY(Edit(pane(), RowOf(grid(), "SALES"), 6, "pending"));
    QAction *up = editor_.Main().Toolbar("tbrDatabases")->findChild<QAction *>("Up1");
    QVERIFY(up);
    pane()->tbr_ButtonClick(up);
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(editor_.Main().LoadedForm("frmDatabases"), static_cast<QWidget *>(pane()));
    QVERIFY(pane()->isVisible());
    // Drops the pending edit, so the session isn't ended with a changed row.
    Escape(pane());
}

// The wheel turned with an editor open in the last column moves the cursor
// on to the next row, which commits the edited row.
void tst_frmDatabases::scrollingEndsTheOpenEdit()
{
    // Forty more rows make the list long enough for the wheel to have somewhere to scroll.
    editor_.db->ExecScript(Repeated("INSERT INTO KX_DB (DATABASE_NAME, DISPLAY_NAME) VALUES ('ZZ_SCROLL_%1', 'ZZ_SCROLL_%1');", 40));
    editor_.Display("frmDatabases", {editor_.dsn});
    // The name in the first row is read from the grid, as it depends on which databases are listed
    // and how they sort.
    const QString database = grid()->TextMatrix(1, 0);
    ScrollAwayFromTypedCell(pane(), 1, 6, "Scrolled");
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_DB WHERE DATABASE_NAME = '" + Quoted(database) + "'"),
             QStringLiteral("Scrolled"));
    // The commit has to go through without a message, though no one asked for it by leaving the
    // cell by hand.
    QCOMPARE(editor_.Questions(), QStringList());
}

KX_TEST_MAIN(tst_frmDatabases)
#include "tst_frmDatabases.moc"
