/*
 * Drives the grid that lists a data source's files and lets the user edit them in place. An edit
 * moves in two steps: leaving a cell's editor writes its text into the grid, and leaving the row
 * writes the row to the catalog, so tests type, check what is pending, then move the cursor to
 * another row and compare the database. A row that is refused keeps the cursor and stays pending.
 * Column numbers run through all the tests: 0 name, 1 open string, 2 record size, 3 organisation,
 * 4 record type, 5 remarks. The init slot starts the session and displays the pane the helpers
 * rely on.
 */
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/Connections.h"
#include "core/FileFieldsMove.h"
#include "core/dao/StatementObserver.h"
#include "editors/files/frmFiles.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/ctlTextLookup.h"
#include "shell/panes/modBoundControls.h"

#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

// The tests mix real keys and clicks with direct calls such as SetRow and grd_KeyPress. The real
// ones also cover where the keyboard focus goes, which the direct calls pass by.
class tst_frmFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void displayListsTheFilesAndABlankRow_data();
    void displayListsTheFilesAndABlankRow();
    void newRowIsInsertedWhenTheCursorLeavesIt_data();
    void newRowIsInsertedWhenTheCursorLeavesIt();
    void changedCellsOfAStoredFileAreUpdated();
    void renameCarriesTheNameIntoFieldsAndTables_data();
    void renameCarriesTheNameIntoFieldsAndTables();
    void renameReadsTheFieldNamesBeforeItsChangeOpens();
    void renameRefusedHalfWayLeavesNothingOfIt_data();
    void renameRefusedHalfWayLeavesNothingOfIt();
    void movesWithinThePendingRowCommitNothing();
    void tabOnTheLastCellCommitsTheRow();
    void badRowWritesNothingAndSaysWhy_data();
    void badRowWritesNothingAndSaysWhy();
    void systemFileNameRefusedIsMendedInPlace_data();
    void systemFileNameRefusedIsMendedInPlace();
    void failedCommitStaysPending();
    void keysOnTheGridAndInTheEditor();
    void tabInAnEditorKeepsTheKeyboardInTheGrid_data();
    void tabInAnEditorKeepsTheKeyboardInTheGrid();
    void escapeInAnEditorDropsTheEditAndMovesOn_data();
    void escapeInAnEditorDropsTheEditAndMovesOn();
    void dropDownListOpenedWithTheMouseKeepsTheEditor();
    void typedKeysFollowTheirColumnsField_data();
    void typedKeysFollowTheirColumnsField();
    void openStringTakesAPathTypedAndPasted();
    void systemFileRowsAreReadOnly();
    void recordSizeButton();
    void scrollingEndsTheOpenEdit_data();
    void scrollingEndsTheOpenEdit();
    void scrollingPastARefusedRowKeepsItsEditorOverItsCell();

private:
    frmFiles *pane() const { return editor_.Loaded<frmFiles>("frmFiles"); }
    // Fetched anew on each call, because one test starts a second session and the grid of the
    // first is then no longer the one to use.
    FlexGrid *grid() const { return pane()->grd(); }
    QString folderKey() const { return CatalogKeys::FilesFolder(editor_.dsn); }
    // Rows are looked up by name because the order of the files may be the data source's own; row
    // 0 is the header.
    int rowOf(const QString &file) const { return RowOf(grid(), file); }
    // A QVERIFY that fails in a helper returns from the helper alone: the failure is recorded, but
    // the calling test runs on.
    void edit(int row, int col, const QString &text) { QVERIFY(Edit(pane(), row, col, text)); }
    // Opens the cell's editor with Enter, as the user does from the keyboard.
    QWidget *openByEnter(int row, int col)
    {
        FocusCell(pane(), row, col);
        QTest::keyClick(grid(), Qt::Key_Return);
        // The focus widget is returned, not the cell editor, because further keys must go to
        // whatever holds the keyboard inside it.
        return pane()->CellEditor()->isHidden() ? nullptr : QApplication::focusWidget();
    }
    // Types on the cell, which opens its editor with the first key, and on
    // into the editor; the editor, or nullptr when none opened.
    QWidget *typeOn(int row, int col, const QString &text)
    {
        FocusCell(pane(), row, col);
        // The first key goes to the grid, which opens the editor with it; the rest must go to the
        // editor, since that has the focus by then. The first character has to be one that Latin-1
        // can express.
        QTest::keyClick(grid(), text.at(0).toLatin1());
        // With no editor open, the remaining characters would land on the grid, so typing stops
        // here and the caller learns of it by the null result.
        if (pane()->CellEditor()->isHidden())
            return nullptr;
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        return QApplication::focusWidget();
    }

    // More files than the grid shows at once, displayed.
    void displayManyFiles()
    {
        // Forty further rows with only a name each. They are written past the pane, so it has to
        // be displayed again to show them.
        editor_.db->ExecScript(Repeated("INSERT INTO KX_FILE (FILE_NAME) VALUES ('SCROLL_%1');", 40));
        QCOMPARE(editor_.Main().PaneDisplay("frmFiles", {editor_.dsn}), 0);
        // The tests that scroll need somewhere to scroll to; this fails early if all the rows fit.
        QVERIFY(grid()->verticalScrollBar()->maximum() > 0);
    }

    EditorSession editor_;
};

// The Files folder is opened in the tree before the pane is displayed, so tests can look for the
// nodes of new and renamed files below it.
void tst_frmFiles::init()
{
    QVERIFY(editor_.Start("GRID"));
    QVERIFY(editor_.Open(folderKey()));
    editor_.Display("frmFiles", {editor_.dsn});
}

void tst_frmFiles::cleanup() { editor_.Finish(); }

// Without the system files the pane asks for no order, so that query has none either; with them
// the list is sorted by name.
void tst_frmFiles::displayListsTheFilesAndABlankRow_data()
{
    QTest::addColumn<QString>("sysTables");
    QTest::addColumn<QString>("query");
    QTest::newRow("without the system files")
        << "0" << "SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME NOT IN ('CNTRL','COLUMN','DB','DBPRV','DRIVER','FIELD',"
                  "'FILE','KEY','LOCDT','SQLDT','TABLE','TBLPRV','USER')";
    QTest::newRow("every file by name") << "1" << "SELECT FILE_NAME FROM KX_FILE ORDER BY FILE_NAME ASC";
}

void tst_frmFiles::displayListsTheFilesAndABlankRow()
{
    QFETCH(QString, sysTables);
    QFETCH(QString, query);
    // The pane was already displayed in init under the earlier setting, so the option is stored
    // first and the pane displayed once more.
    Store("Options", "SysTables", sysTables);
    QCOMPARE(editor_.Main().PaneDisplay("frmFiles", {editor_.dsn}), 0);

    QStringList files = editor_.db->Rows(query);
    // Two rows more than there are files: the header at 0 and the blank row for a new file at the
    // end.
    QCOMPARE(grid()->Rows(), int(files.size()) + 2);
    QStringList shown;
    // Stops before the blank row, so that shown holds the names of stored files alone.
    for (int row = 1; row < grid()->Rows() - 1; ++row)
        shown << grid()->TextMatrix(row, 0);
    // Without an order the data source's own order counts, whatever it is.
    if (!query.contains("ORDER BY")) {
        files.sort();
        shown.sort();
    }
    QCOMPARE(shown, files);
    QCOMPARE(grid()->TextMatrix(0, 2), QStringLiteral("Record Size"));
    const int blank = grid()->Rows() - 1;
    QStringList cells;
    for (int col = 0; col < grid()->Cols(); ++col)
        cells << grid()->TextMatrix(blank, col);
    // The blank row already carries its defaults, 0, INDEXED and FIXED, so a user who types just a
    // name still gets a complete record.
    QCOMPARE(cells, (QStringList{"", "", "0", "INDEXED", "FIXED", ""}));
    QCOMPARE(grid()->Row(), 1);
    QCOMPARE(grid()->Col(), 0);
    QCOMPARE(pane()->EditRow(), 0);
}

void tst_frmFiles::newRowIsInsertedWhenTheCursorLeavesIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "NEWFILE";
    QTest::newRow("apostrophe and letters beyond ASCII") << "ÄRGER'S_LOG";
}

// Fills the blank row and leaves it, which inserts the file, gives it a tree node and puts a new
// blank row below it.
void tst_frmFiles::newRowIsInsertedWhenTheCursorLeavesIt()
{
    QFETCH(QString, name);
    const int rows = grid()->Rows();
    // The cells are filled out of order, with remarks before organisation. All three moves stay in
    // the row, so nothing is written until the cursor leaves it.
    edit(rows - 1, 0, name);
    edit(rows - 1, 5, "It's new");
    edit(rows - 1, 3, "RELATIVE");
    QVERIFY(pane()->RowChanged());
    QVERIFY(pane()->KeyChanged());
    grid()->SetRow(1);

    QString quoted = name;
    quoted.replace("'", "''");
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = '" + quoted + "'"),
             QStringList{name + "||0|RELATIVE|FIXED|It's new"});
    QCOMPARE(grid()->Rows(), rows + 1);
    // Row 1 was asked for, but after an insert the cursor goes to the new blank row. With 10 rows
    // before, the file typed in row 9 stays there, the grid has 11 rows, and the cursor stands in
    // row 10.
    QCOMPARE(grid()->Row(), rows);
    QCOMPARE(grid()->Col(), 0);
    // The fresh row starts from the defaults and does not carry over the RELATIVE chosen for the
    // file before it.
    QCOMPARE(grid()->TextMatrix(rows, 3), QStringLiteral("INDEXED"));
    QVERIFY(!pane()->RowChanged());
    QVERIFY(pane()->OrigFileName().isEmpty());
    QVERIFY(editor_.Tree()->Find(NodeKey::Child(folderKey(), "fi", name)));
}

// Edits two cells of a stored file and leaves the row. Only those cells change in the catalog, and
// an update, unlike an insert, adds no row to the grid.
void tst_frmFiles::changedCellsOfAStoredFileAreUpdated()
{
    const int row = rowOf("ORDERS");
    const int rows = grid()->Rows();
    edit(row, 1, "/moved/orders.dat");
    edit(row, 2, "65535");
    // The target must be a different row, or nothing would be left: row 2 when the file is in row
    // 1, otherwise row 1.
    grid()->SetRow(row == 1 ? 2 : 1);

    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = 'ORDERS'"),
             QStringList{"ORDERS|/moved/orders.dat|65535|INDEXED|FIXED|Order headers"});
    QCOMPARE(grid()->Rows(), rows);
    QVERIFY(!pane()->RowChanged());
}

// The stored text is the whole row after the rename, in which only the name differs; fields and
// tables are the numbers of rows that must move with it.
void tst_frmFiles::renameCarriesTheNameIntoFieldsAndTables_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("tables");
    QTest::newRow("plain") << "ORDERS" << "ORDERS2" << "ORDERS2|/data/sales/orders.dat|22|INDEXED|FIXED|Order headers"
                           << 4 << 1;
    QTest::newRow("from a name with an apostrophe")
        << "O'BRIEN_LOG" << "OBRIEN_AUDIT"
        << "OBRIEN_AUDIT|/data/audit/obrien.log|48|SEQUENTIAL|VARIABLE|Mr O'Brien's audit trail" << 2 << 1;
}

// A rename typed into the grid carries the new name into the file's fields
// and the tables that present it, as the file's record pane does: nothing
// is left under the old name for a new file of that name to take, and the
// tree shows the renamed file with its fields.
void tst_frmFiles::renameCarriesTheNameIntoFieldsAndTables()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, stored);
    QFETCH(int, fields);
    QFETCH(int, tables);
    // The old file's fields are opened in the tree first, so the rename meets a branch that has
    // already been filled.
    QVERIFY(editor_.Open(CatalogKeys::FieldsFolder(editor_.dsn, from)));
    const int row = rowOf(from);
    QVERIFY(TypeOverCell(pane(), row, 0, to));
    QCOMPARE(grid()->TextMatrix(row, 0), to);
    // The click takes the cursor to another row, which is what commits the rename; until then only
    // the grid shows the new name.
    ClickCell(pane(), OtherRow(row), 0);

    const QString old = "'" + Quoted(from) + "'";
    const QString renamed = "'" + Quoted(to) + "'";
    // Old and new name are both counted in each table, so rows that were copied but not removed
    // would show as well as rows left behind.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME = " + old), QStringLiteral("0"));
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = " + renamed), QStringList{stored});
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = " + old), QStringLiteral("0"));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = " + renamed), QString::number(fields));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TABLE WHERE FILE_NAME = " + old), QStringLiteral("0"));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TABLE WHERE FILE_NAME = " + renamed), QString::number(tables));
    QVERIFY(!pane()->RowChanged());
    QVERIFY(pane()->OrigFileName().isEmpty());
    QCOMPARE(editor_.Responder().Errors().size(), 0);

    QVERIFY(!editor_.Tree()->Find(CatalogKeys::File(editor_.dsn, from)));
    QVERIFY(editor_.Tree()->Find(CatalogKeys::File(editor_.dsn, to)));
    // Opens the fields folder under the new key and counts its entries, as finding the file's node
    // alone would not show that its fields hang below it.
    QTreeWidgetItem *folder = TreeTestSupport::Open(editor_.Tree(), CatalogKeys::FieldsFolder(editor_.dsn, to));
    QVERIFY(folder);
    QCOMPARE(folder->childCount(), fields);
}

// A rename typed into the grid reads the names of the file's fields before
// the row's change opens its transaction, as the record pane does.
void tst_frmFiles::renameReadsTheFieldNamesBeforeItsChangeOpens()
{
    QVERIFY(editor_.Open(CatalogKeys::FieldsFolder(editor_.dsn, "ORDERS")));
    const int row = rowOf("ORDERS");
    // The new name is typed before the watcher is set, so what is recorded belongs to the commit
    // and not to the typing.
    QVERIFY(TypeOverCell(pane(), row, 0, "ORDERS2"));
    const Database &db = Connections().Item(editor_.dsn)->db();
    // The query is built for the old name, since the fields still stand under it when they are
    // read.
    const QString names = FileFieldsMove::NamesQuery(QStringLiteral("ORDERS"));
    QList<bool> inTransaction;
    StatementObserver::Watch([&](const QString &sql) {
        if (sql == names)
            inTransaction << db.InTransaction();
    });
    ClickCell(pane(), OtherRow(row), 0);
    // Takes the watcher off before the local list it writes to goes out of scope.
    StatementObserver::Watch({});

    QCOMPARE(inTransaction, QList<bool>{false});
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'ORDERS2'"), QStringLiteral("4"));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'ORDERS'"), QStringLiteral("0"));
    QCOMPARE(editor_.Responder().Errors().size(), 0);
}

// Both rows expect the same outcome, so undoing a half-done rename may not depend on the data
// source offering savepoints.
void tst_frmFiles::renameRefusedHalfWayLeavesNothingOfIt_data()
{
    QTest::addColumn<bool>("savepoints");
    QTest::newRow("with savepoints") << true;
    QTest::newRow("without savepoints") << false;
}

// The data source refuses the third of the file's fields as it takes the
// new name, when the file's row and its table have taken it already. After
// Ignore nothing of the rename stands, and the row stays pending under the
// name typed.
void tst_frmFiles::renameRefusedHalfWayLeavesNothingOfIt()
{
    QFETCH(bool, savepoints);
    // The session from init is replaced by one without savepoints, after which the folder and the
    // pane have to be brought up again just as init does.
    if (!savepoints) {
        editor_.Finish();
        QVERIFY(editor_.StartWithoutSavepoints("GRIDNOSAVEPOINTS"));
        QVERIFY(editor_.Open(folderKey()));
        editor_.Display("frmFiles", {editor_.dsn});
    }
    // In SQLite, FAIL stops the statement but keeps what was already changed, so the rows that
    // have taken the new name by then go back only if the commit is rolled back.
    editor_.db->Exec("CREATE TRIGGER refuse BEFORE INSERT ON KX_FIELD WHEN NEW.FILE_NAME = 'ORDERS2' "
                     "AND NEW.FIELD_NUMBER = 3 BEGIN SELECT RAISE(FAIL, 'refused'); END");
    editor_.ExpectRefusedRename(pane(), rowOf("ORDERS"), "ORDERS2", "refused");
    // The original name is kept beside the typed one, so another attempt still knows which stored
    // file it renames.
    QCOMPARE(pane()->OrigFileName(), QStringLiteral("ORDERS"));
    QVERIFY(editor_.Tree()->Find(CatalogKeys::File(editor_.dsn, "ORDERS")));
    QVERIFY(!editor_.Tree()->Find(CatalogKeys::File(editor_.dsn, "ORDERS2")));
}

// Changes the name and the open string and moves between cells. The database must stay untouched
// until the row is left, and then one commit does both the rename and the update.
void tst_frmFiles::movesWithinThePendingRowCommitNothing()
{
    const int row = rowOf("ORDERS");
    const QStringList before = editor_.db->Dump();
    edit(row, 0, "ORDERS2");
    edit(row, 1, "/x");
    grid()->SetCol(4);
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(grid()->TextMatrix(row, 0), QStringLiteral("ORDERS2"));
    // The cell already shows the new name, so the stored one is held separately; the rename needs
    // it to find the file.
    QCOMPARE(pane()->OrigFileName(), QStringLiteral("ORDERS"));

    // Leaving the row renames it and writes its other cells.
    grid()->SetRow(row == 1 ? 2 : 1);
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME = 'ORDERS'"), QStringLiteral("0"));
    // The open string is found under the new name, so the row's other cells were not written to
    // the name it had before.
    QCOMPARE(editor_.db->Value("SELECT OPEN_STRING FROM KX_FILE WHERE FILE_NAME = 'ORDERS2'"), QStringLiteral("/x"));
}

// Tab on the remarks, the last column, has no further cell in the row to go to, so it leaves the
// row and thereby commits it.
void tst_frmFiles::tabOnTheLastCellCommitsTheRow()
{
    const int rows = grid()->Rows();
    const QStringList before = editor_.db->Dump();
    // An editor opened and left unchanged writes nothing back.
    edit(1, 5, grid()->TextMatrix(1, 5));
    // Leaving the row after an edit that changed nothing must not write; the dump on both sides
    // proves it.
    grid()->SetRow(2);
    QVERIFY(!pane()->RowChanged());
    QCOMPARE(editor_.db->Dump(), before);

    edit(rows - 1, 0, "TABBED");
    grid()->SetCol(5);
    // The handler takes the key code by reference and sets it to 0 once it has dealt with the key,
    // so a variable is passed and then checked.
    int tab = 9;
    pane()->grd_KeyPress(tab);
    QCOMPARE(tab, 0);
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME = 'TABBED'"), QStringLiteral("1"));
    QCOMPARE(grid()->Rows(), rows + 1);
    QCOMPARE(grid()->Row(), rows);
    QCOMPARE(grid()->Col(), 0);
}

// An empty file name stands for the blank row. The failing column is given apart from the edited
// one, because the two can differ.
void tst_frmFiles::badRowWritesNothingAndSaysWhy_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("failingCol");
    const QString range = "Record Size out of range.\r\nPlease enter a value between 0 and 65535.";
    // The open string in column 1 is typed, but the missing name in column 0 is what is refused,
    // so the cursor has to end up there.
    QTest::newRow("new row without a name") << "" << 1 << "/x" << "Filename cannot be blank" << 0;
    QTest::newRow("name of another file") << "CUSTOMER" << 0 << "ORDERS"
                                          << "This Datasource already contains a File called 'ORDERS'" << 0;
    QTest::newRow("size above the bounds") << "CUSTOMER" << 2 << "65536" << range << 2;
    // Clearing the size is not taken as 0, although 0 would be within the range.
    QTest::newRow("size empty") << "CUSTOMER" << 2 << "" << range << 2;
    QTest::newRow("size with letters") << "CUSTOMER" << 2 << "12x" << range << 2;
    QTest::newRow("size negative") << "CUSTOMER" << 2 << "-1" << range << 2;
}

// Enters one bad value and tries to leave the row. One message is expected, nothing is written,
// and the cursor returns to the cell at fault with its editor open and the row still pending.
void tst_frmFiles::badRowWritesNothingAndSaysWhy()
{
    QFETCH(QString, file);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, failingCol);
    const int row = file.isEmpty() ? grid()->Rows() - 1 : rowOf(file);
    const int rows = grid()->Rows();
    const QStringList before = editor_.db->Dump();
    // Queued before the move, because the message appears while SetRow is still running.
    editor_.Prompt().Answer(Prompt::Ok);
    edit(row, col, text);
    grid()->SetRow(row == 1 ? 2 : 1);

    QCOMPARE(editor_.Questions(), QStringList{message});
    QCOMPARE(editor_.Prompt().Questions().first().icon, Prompt::Information);
    QCOMPARE(editor_.db->Dump(), before);
    // No new blank row may appear, since one is added only after a successful insert.
    QCOMPARE(grid()->Rows(), rows);
    QCOMPARE(grid()->Row(), row);
    QCOMPARE(grid()->Col(), failingCol);
    QVERIFY(pane()->RowChanged());
    QVERIFY(!pane()->CellEditor()->isHidden());
}

// Covers both ways a system file's name can get into a row: over the name of a stored file, and
// into the blank row.
void tst_frmFiles::systemFileNameRefusedIsMendedInPlace_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mended");
    QTest::addColumn<QString>("stored");
    QTest::newRow("rename of a stored file")
        << "ORDERS" << "ORDERS2" << "ORDERS2|/data/sales/orders.dat|22|INDEXED|FIXED|Order headers";
    QTest::newRow("new row") << "" << "NEWFILE" << "NEWFILE||0|INDEXED|FIXED|";
}

// The name of one of the catalog's own files, typed into a row, is refused
// as taken; the row stays the user's, so that its name is mended where it
// was refused, and leaving the row then writes it. Only what a row holds in
// the catalog makes it read-only.
void tst_frmFiles::systemFileNameRefusedIsMendedInPlace()
{
    QFETCH(QString, file);
    QFETCH(QString, mended);
    QFETCH(QString, stored);
    const int row = file.isEmpty() ? grid()->Rows() - 1 : rowOf(file);
    // Built before anything is typed: the rows of the other files as they stand, plus the row
    // wanted at the end. Both lists are sorted before they are compared, since the query names no
    // order.
    QStringList expected = editor_.db->Rows("SELECT * FROM KX_FILE WHERE FILE_NAME <> '" + Quoted(file) + "'");
    expected << stored;
    expected.sort();
    const QStringList before = editor_.db->Dump();
    // A blank name cell is typed into directly and closed with Return; a stored name has to be
    // typed over.
    if (file.isEmpty()) {
        QVERIFY(typeOn(row, 0, "FILE"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        QVERIFY(TypeOverCell(pane(), row, 0, "FILE"));
    }
    editor_.Prompt().Answer(Prompt::Ok);
    ClickCell(pane(), OtherRow(row), 0);

    QCOMPARE(editor_.Questions(), QStringList{"This Datasource already contains a File called 'FILE'"});
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(grid()->Row(), row);
    QCOMPARE(grid()->Col(), 0);
    QVERIFY(!pane()->CellEditor()->isHidden());
    QWidget *box = QApplication::focusWidget();
    // The name box must have the keyboard again and still show FILE, so the user can go on typing
    // at once.
    QCOMPARE(box, static_cast<QWidget *>(pane()->txtCell()));
    QCOMPARE(pane()->txtCell()->text(), QStringLiteral("FILE"));

    // Selecting everything first makes the mended name replace the refused one instead of being
    // added to it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, mended);
    QTest::keyClick(box, Qt::Key_Return);
    ClickCell(pane(), OtherRow(row), 0);

    // Still the one question from the first attempt, so the second commit went through without a
    // message.
    QCOMPARE(editor_.Questions().size(), 1);
    QStringList files = editor_.db->Rows("SELECT * FROM KX_FILE");
    files.sort();
    QCOMPARE(files, expected);
    QCOMPARE(grid()->TextMatrix(row, 0), mended);
    QVERIFY(!pane()->RowChanged());
    QVERIFY(editor_.Tree()->Find(CatalogKeys::File(editor_.dsn, mended)));
}

// A commit whose statement fails and is ignored rolls back and leaves the
// row pending, with no new blank row: it is not shown as saved.
void tst_frmFiles::failedCommitStaysPending()
{
    // Refuses only a file called BAD, so the insert fails in the data source after the pane's own
    // checks have let the row pass.
    editor_.db->Exec("CREATE TRIGGER refuse BEFORE INSERT ON KX_FILE WHEN NEW.FILE_NAME = 'BAD' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const int rows = grid()->Rows();
    const QStringList before = editor_.db->Dump();
    editor_.Responder().Answer(Prompt::Ignore);
    edit(rows - 1, 0, "BAD");
    grid()->SetRow(1);

    QCOMPARE(editor_.Responder().Errors().size(), 1);
    // The error is reported under EnterCell: the commit runs as part of the cursor's move into
    // another cell, not on a command of its own.
    QCOMPARE(editor_.Responder().Errors().first().routine, QStringLiteral("frmFiles.EnterCell"));
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(grid()->Rows(), rows);
    // The cursor is back on the unsaved row although row 1 was asked for, and the row keeps its
    // changes for another try.
    QCOMPARE(grid()->Row(), rows - 1);
    QVERIFY(pane()->RowChanged());
    QVERIFY(pane()->KeyChanged());
    QVERIFY(!editor_.Tree()->Find(NodeKey::Child(folderKey(), "fi", "BAD")));
}

// Walks through the keys that open or drop an edit: a plain character, Esc, Delete, and a letter
// typed on a name that is already full.
void tst_frmFiles::keysOnTheGridAndInTheEditor()
{
    const int row = rowOf("ORDERS");
    FocusCell(pane(), row, 5);

    // A full stop is typed like any other character.
    QTest::keyClick(grid(), '.');
    QVERIFY(!pane()->CellEditor()->isHidden());
    QCOMPARE(modBoundControls::Value(pane()->CellEditor()), QStringLiteral("."));
    // Esc drops the edit; the cell keeps its text.
    int escape = 27;
    // Called directly with the code for Esc, which comes back as 0 once the key has been handled.
    pane()->Cell_Keypress(escape);
    QCOMPARE(escape, 0);
    QVERIFY(!pane()->CellChanged());
    // Moving to another cell would normally write the editor's text back; after Esc the old text
    // must still be there.
    grid()->SetCol(4);
    QCOMPARE(grid()->TextMatrix(row, 5), QStringLiteral("Order headers"));
    QVERIFY(!pane()->RowChanged());

    // The Delete key opens the editor emptied.
    grid()->SetCol(5);
    // The editor that was just dropped had the keyboard, so the grid is given it again before the
    // next key is sent.
    grid()->setFocus();
    PressDelete(grid());
    QVERIFY(!pane()->CellEditor()->isHidden());
    QCOMPARE(modBoundControls::Value(pane()->CellEditor()), QString());

    // Typing in a name cell goes through the name rule, also on a name
    // as long as its column allows.
    editor_.db->Exec("UPDATE KX_FILE SET FILE_NAME = '" + QString(32, 'L') + "' WHERE FILE_NAME = 'ORDERS'");
    QCOMPARE(editor_.Main().PaneDisplay("frmFiles", {editor_.dsn}), 0);
    grid()->SetRow(rowOf(QString(32, 'L')));
    grid()->SetCol(0);
    grid()->setFocus();
    // The first key replaces the cell's text and is not added to it. The 32 letters already fill
    // the column, so an added one would have no room; the result is a single Q.
    QTest::keyClick(grid(), 'q');
    QCOMPARE(modBoundControls::Value(pane()->CellEditor()), QStringLiteral("Q"));
    QVERIFY(pane()->CellEditor() == pane()->txtCell());
    // Drops the open edit, so the test does not end with a letter typed over the name.
    Escape(pane());
}

// The last column of the data is where the cursor must land: one cell to the right for Tab, one to
// the left for Shift+Tab. In the drop-downs one letter is enough, r giving RELATIVE and s giving
// SEQUENTIAL.
void tst_frmFiles::tabInAnEditorKeepsTheKeyboardInTheGrid_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("lands");
    QTest::newRow("text, Tab") << 1 << "/new/place.dat" << false << "/new/place.dat" << 2;
    QTest::newRow("text, Shift+Tab") << 1 << "/x" << true << "/x" << 0;
    QTest::newRow("lookup, Tab") << 2 << "12" << false << "12" << 3;
    QTest::newRow("drop-down, Tab") << 3 << "r" << false << "RELATIVE" << 4;
    QTest::newRow("drop-down, Shift+Tab") << 3 << "s" << true << "SEQUENTIAL" << 2;
}

// Tab and Shift+Tab leave the editor for the next or previous cell, the
// typed text written back; the keyboard stays with the grid, so the next
// Tab moves the grid's cursor again.
void tst_frmFiles::tabInAnEditorKeepsTheKeyboardInTheGrid()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(bool, backwards);
    QFETCH(QString, written);
    QFETCH(int, lands);
    const int row = rowOf("ORDERS");
    QVERIFY(typeOn(row, col, typed));
    // Qt delivers Shift+Tab as the separate key Backtab, so the backwards case has to send that
    // one.
    if (backwards)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

    QVERIFY(pane()->CellEditor()->isHidden());
    QCOMPARE(grid()->Row(), row);
    QCOMPARE(grid()->Col(), lands);
    QCOMPARE(grid()->TextMatrix(row, col), written);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Proves that the grid really reacts to the keyboard. After Shift+Tab from column 1 the cursor
    // is in 0, and this further Tab takes it back to 1.
    QCOMPARE(grid()->Col(), lands + 1);
    // The text has reached the grid but the row was not left, so it is pending and not yet saved.
    QVERIFY(pane()->RowChanged());
}

// One column for each kind of editor: the text box, the lookup and the drop-down.
void tst_frmFiles::escapeInAnEditorDropsTheEditAndMovesOn_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::newRow("text") << 1 << "/typed/over.dat";
    QTest::newRow("lookup") << 2 << "77";
    QTest::newRow("drop-down") << 3 << "r";
}

// Types into a cell and presses Esc. The cell keeps its old text, the cursor still moves on by
// one, and leaving the row afterwards finds nothing to write.
void tst_frmFiles::escapeInAnEditorDropsTheEditAndMovesOn()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    const int row = rowOf("ORDERS");
    const QString before = grid()->TextMatrix(row, col);
    const QStringList stored = editor_.db->Dump();
    QVERIFY(typeOn(row, col, typed));
    QVERIFY(pane()->CellChanged());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    QVERIFY(pane()->CellEditor()->isHidden());
    QVERIFY(!pane()->CellChanged());
    QCOMPARE(grid()->Row(), row);
    QCOMPARE(grid()->Col(), col + 1);
    QCOMPARE(grid()->TextMatrix(row, col), before);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid()));
    grid()->SetRow(row == 1 ? 2 : 1);
    QCOMPARE(editor_.db->Dump(), stored);
}

// The arrow of a drop-down editor opens its list and a click on an entry
// chooses it: the editor stays open on its cell until the user leaves it.
void tst_frmFiles::dropDownListOpenedWithTheMouseKeepsTheEditor()
{
    const int row = rowOf("ORDERS");
    QVERIFY(openByEnter(row, 3));
    QComboBox *combo = pane()->cboCell(0);
    QCOMPARE(pane()->CellEditor(), static_cast<QWidget *>(combo));
    // Clicks 6 pixels in from the right edge at half height, where the arrow is. A click further
    // left would land in the text part.
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
    QAbstractItemView *list = combo->view();
    // The list may need some turns of the event loop to appear, so the check is repeated for a
    // while instead of made once.
    QTRY_VERIFY(list->isVisible());
    QVERIFY(!combo->isHidden());
    QCOMPARE(grid()->Col(), 3);

    // A release that follows the opening press at once is no choice; a
    // user's click on an entry comes later.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex entry = list->model()->index(combo->findText("SEQUENTIAL"), 0);
    // Brings the entry into view first, because the click below is aimed at its visible rectangle.
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    QTRY_VERIFY(!list->isVisible());
    QVERIFY(!combo->isHidden());
    QCOMPARE(combo->currentText(), QStringLiteral("SEQUENTIAL"));
    QCOMPARE(grid()->Col(), 3);
    // The choice is still in the editor alone; the cell keeps INDEXED until the editor is left
    // with Return.
    QCOMPARE(grid()->TextMatrix(row, 3), QStringLiteral("INDEXED"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(grid()->Col(), 4);
    QCOMPARE(grid()->TextMatrix(row, 3), QStringLiteral("SEQUENTIAL"));
    grid()->SetRow(row == 1 ? 2 : 1);
    QCOMPARE(editor_.db->Value("SELECT FILE_ORGANISATION FROM KX_FILE WHERE FILE_NAME = 'ORDERS'"),
             QStringLiteral("SEQUENTIAL"));
}

// An empty expected text means that the key is refused. The same letter q is tried in three
// columns: the name turns it into a capital, while open string and remarks keep it as typed.
void tst_frmFiles::typedKeysFollowTheirColumnsField_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("name letter upper-cased") << 0 << "q" << "Q";
    QTest::newRow("open string keeps a space") << 1 << " " << " ";
    QTest::newRow("open string takes a slash") << 1 << "/" << "/";
    QTest::newRow("open string keeps a lower-case letter") << 1 << "q" << "q";
    QTest::newRow("record size letter refused") << 2 << "x" << "";
    QTest::newRow("record size digit") << 2 << "7" << "7";
    QTest::newRow("remarks as typed") << 5 << "q" << "q";
}

// Each column's editor filters by the KX_FILE field its header names, on a
// grid shown again after a first display as much as on the first.
void tst_frmFiles::typedKeysFollowTheirColumnsField()
{
    QFETCH(int, col);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    // The pane was displayed in init already, so this is the second display that the test is
    // about.
    QCOMPARE(editor_.Main().PaneDisplay("frmFiles", {editor_.dsn}), 0);
    // The result is empty when no editor opened, which is different from an editor that opened
    // without text.
    const std::optional<QString> typed =
        EditorTestSupport::TypedOnCell(pane(), rowOf("ORDERS"), col, key.at(0).toLatin1());
    // A key its box refuses opens no editor: the cell stays as it was.
    QCOMPARE(typed.has_value(), !shown.isEmpty());
    QCOMPARE(typed.value_or(QString()), shown);
}

// The open string is the record file's path: typed on the grid, then
// pasted over, it reaches the catalog exactly as the user gave it.
void tst_frmFiles::openStringTakesAPathTypedAndPasted()
{
    const int row = rowOf("CUSTOMER");
    grid()->SetRow(row);
    grid()->SetCol(1);
    grid()->setFocus();
    // The slash opens the editor and must also be its first character, so the rest is typed
    // without it.
    QTest::keyClick(grid(), '/');
    QCOMPARE(pane()->CellEditor(), static_cast<QWidget *>(pane()->txtCell()));
    QTest::keyClicks(pane()->txtCell(), "data/sales/Invoice.dat");
    QCOMPARE(pane()->txtCell()->text(), QStringLiteral("/data/sales/Invoice.dat"));

    pane()->txtCell()->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("/data/sales/invoice.dat"));
    QTest::keyClick(pane()->txtCell(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(pane()->txtCell()->text(), QStringLiteral("/data/sales/invoice.dat"));

    grid()->SetRow(row == 1 ? 2 : 1);
    QCOMPARE(editor_.db->Value("SELECT OPEN_STRING FROM KX_FILE WHERE FILE_NAME = 'CUSTOMER'"),
             QStringLiteral("/data/sales/invoice.dat"));
}

// Tries a double click and a Backspace, code 8, on the row of a system file. Neither may open an
// editor or mark the cell as changed.
void tst_frmFiles::systemFileRowsAreReadOnly()
{
    // System files are listed only with this option on, and the pane must be displayed again to
    // pick it up.
    Store("Options", "SysTables", "1");
    QCOMPARE(editor_.Main().PaneDisplay("frmFiles", {editor_.dsn}), 0);
    grid()->SetRow(rowOf("FILE"));
    grid()->SetCol(1);
    pane()->grd_DblClick();
    QVERIFY(pane()->CellEditor()->isHidden());
    int backspace = 8;
    pane()->grd_KeyPress(backspace);
    QVERIFY(pane()->CellEditor()->isHidden());
    QVERIFY(!pane()->CellChanged());
}

// Runs the lookup button of the size column first on the blank row, which has no fields to add up,
// then on CUSTOMER, where the result must reach the catalog.
void tst_frmFiles::recordSizeButton()
{
    // The stored size is set to 1, so the 86 found later can only come from the calculation.
    editor_.db->Exec("UPDATE KX_FILE SET RECORD_SIZE = 1 WHERE FILE_NAME = 'CUSTOMER'");
    QCOMPARE(editor_.Main().PaneDisplay("frmFiles", {editor_.dsn}), 0);
    editor_.Prompt().Answer(Prompt::Ok);
    grid()->SetRow(grid()->Rows() - 1);
    grid()->SetCol(2);
    pane()->grd_DblClick();
    pane()->ctlLUCell_ButtonClick();
    QCOMPARE(editor_.Questions(),
             QStringList{"You need to add some Fields to this File before I can calculate the Record Size.."});
    // The button found nothing to work with, so the editor keeps the blank row's default.
    QCOMPARE(pane()->ctlLUCell(0)->Text(), QStringLiteral("0"));

    const int row = rowOf("CUSTOMER");
    grid()->SetRow(row);
    pane()->grd_DblClick();
    QCOMPARE(pane()->CellEditor(), static_cast<QWidget *>(pane()->ctlLUCell(0)));
    pane()->ctlLUCell_ButtonClick();
    QCOMPARE(pane()->ctlLUCell(0)->Text(), QStringLiteral("86"));
    // A size filled in by the button has to count as a change like a typed one, or leaving the row
    // would not save it.
    QVERIFY(pane()->CellChanged());
    grid()->SetRow(row == 1 ? 2 : 1);
    QCOMPARE(editor_.db->Value("SELECT RECORD_SIZE FROM KX_FILE WHERE FILE_NAME = 'CUSTOMER'"), QStringLiteral("86"));
}

// The column decides whether the row is written: from remarks, the last one, the next cell lies in
// the following row, while from the open string it lies in the same row.
void tst_frmFiles::scrollingEndsTheOpenEdit_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("byWheel");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("committed");
    QTest::newRow("remarks, the last column, by the wheel: the row is written") << 5 << true << "REMARKS" << true;
    QTest::newRow("open string, by the wheel: written back, the row pending") << 1 << true << "OPEN_STRING" << false;
    QTest::newRow("remarks, by the scroll bar: the row is written") << 5 << false << "REMARKS" << true;
}

// Scrolling with an editor open moves the cursor on one cell, which ends
// the edit as leaving the editor does: its text is written back, and the
// row committed when the move leaves it. The view stays where it was
// scrolled to.
void tst_frmFiles::scrollingEndsTheOpenEdit()
{
    QFETCH(int, col);
    QFETCH(bool, byWheel);
    QFETCH(QString, column);
    QFETCH(bool, committed);
    displayManyFiles();
    const int row = 1;
    const QString file = grid()->TextMatrix(row, 0);
    const QString select = "SELECT " + column + " FROM KX_FILE WHERE FILE_NAME = '" + Quoted(file) + "'";
    const QString stored = editor_.db->Value(select);
    QVERIFY(typeOn(row, col, "Scrolled away"));
    QScrollBar *bar = grid()->verticalScrollBar();
    // Opening the editor on the first row must not have scrolled the grid, as the expected
    // position below is counted from 0.
    QCOMPARE(bar->value(), 0);
    // Two wheel steps move twice the system's lines per step, 6 rows where that is set to 3; a
    // click in the scroll bar moves one page.
    const int scrolledTo = byWheel ? 2 * QApplication::wheelScrollLines() : bar->pageStep();
    // If the grid could not scroll that far, the bar would stop short and the later comparison
    // would fail for the wrong reason.
    QVERIFY(scrolledTo <= bar->maximum());

    if (byWheel)
        Wheel(pane(), 2);
    else
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);

    QVERIFY(pane()->CellEditor()->isHidden());
    QCOMPARE(bar->value(), scrolledTo);
    QCOMPARE(grid()->TextMatrix(row, col), QStringLiteral("Scrolled away"));
    // From column 5 the cursor goes to column 0 of the next row, and from column 1 to column 2 of
    // the same row.
    QCOMPARE(grid()->Row(), col == 5 ? row + 1 : row);
    QCOMPARE(grid()->Col(), col == 5 ? 0 : col + 1);
    // Either the new text has been saved, or the catalog still holds the value read before
    // anything was typed.
    QCOMPARE(editor_.db->Value(select), committed ? QStringLiteral("Scrolled away") : stored);
    QCOMPARE(pane()->RowChanged(), !committed);
    QCOMPARE(editor_.Questions(), QStringList());
}

// A row that fails its check as the scroll moves the cursor off it keeps
// the cursor: its cell is shown again with the editor over it.
void tst_frmFiles::scrollingPastARefusedRowKeepsItsEditorOverItsCell()
{
    displayManyFiles();
    const QStringList before = editor_.db->Dump();
    const int blank = grid()->Rows() - 1;
    // Only the remarks are filled in, so the row lacks its name and must be refused when it is
    // left.
    QVERIFY(typeOn(blank, 5, "No name"));
    QScrollBar *bar = grid()->verticalScrollBar();
    // Typing in the last row has brought it into view, so the grid now stands at its lower end and
    // the wheel below is turned upwards.
    QCOMPARE(bar->value(), bar->maximum());
    editor_.Prompt().Answer(Prompt::Ok);

    Wheel(pane(), -2);

    QCOMPARE(editor_.Questions(), QStringList{"Filename cannot be blank"});
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(grid()->Row(), blank);
    // The cursor goes to the missing name and not back to the remarks that were being typed.
    QCOMPARE(grid()->Col(), 0);
    QVERIFY(!pane()->CellEditor()->isHidden());
    // The wheel had moved the view away, so the grid must have scrolled back far enough to show
    // the whole cell.
    QVERIFY(grid()->viewport()->rect().contains(grid()->visualRect(grid()->currentIndex())));
    // The editor is placed on the pane, not inside the grid, so the cell's position is taken in
    // the pane's coordinates for the comparison.
    QVERIFY(pane()->CellEditor()->geometry().contains(CursorCellOnPane(pane()).center()));
}

KX_TEST_MAIN(tst_frmFiles)
#include "tst_frmFiles.moc"
