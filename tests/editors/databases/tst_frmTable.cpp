/*
 * Drives the table editor pane and the criteria builder it opens, and checks them against the
 * catalog database, the explorer tree and the message prompts. A test opens the pane through the
 * main window, sets boxes or presses buttons, then reads back rows, tree nodes, captions and
 * button states. The session object is shared by the tests, started before each and finished after
 * it, so a test sets up its own extra rows. Messages are answered from a queue, so an answer has
 * to be queued before the action that raises the question. Tests with a partner ending in _data
 * run once for each row that partner adds.
 */
#include "BuiltInTransaction.h"
#include "BulkRows.h"
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"
#include "WaysIn.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/KeyBatches.h"
#include "editors/databases/frmCriteriaBuilder.h"
#include "editors/databases/frmTable.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/UpDown.h"
#include "shell/panes/BeepGroup.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

class tst_frmTable : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before each data row, with cleanup()
    // after each, so changes to the session last for one row only. When a check in init() fails,
    // the test function itself is not run.
    void init();
    void cleanup();

    void displayShowsTheRowWithOnlyItsFile();
    void systemTableIsReadOnly();
    void addInsertsIntoTheDatabaseAndTheFolderListsIt();
    void validationStopsAtTheFirstFailure_data();
    void validationStopsAtTheFirstFailure();
    void fileListFollowsTheSystemTablesOption_data();
    void fileListFollowsTheSystemTablesOption();
    void editWritesEveryColumnBack();
    void renameCarriesColumnsAndPrivileges();
    void renameBuildsABatchAtATimeInItsTransaction();
    void deleteRemovesThisDatabasesRowsOnly();
    void columnCount();
    void criteriaBuilderAppendsAndAnswers();
    void criteriaBuilderFromThePane_data();
    void criteriaBuilderFromThePane();
    void criteriaBuilderRefusesATableWithoutColumns();
    void criteriaBuilderTakesOnlyTextThatIsThere_data();
    void criteriaBuilderTakesOnlyTextThatIsThere();

private:
    // The pane is looked up on each call instead of being kept in a member, so a test that opens
    // the pane a second time does not work on an old pointer.
    frmTable *pane() const { return editor_.Loaded<frmTable>("frmTable"); }
    QString folderKey(const QString &db) const { return CatalogKeys::TablesFolder(editor_.dsn, db); }
    QString tableKey(const QString &db, const QString &table) const
    {
        return CatalogKeys::Table(editor_.dsn, db, table);
    }
    QAction *button(const QString &key) const { return editor_.Button("tbrTable", key); }
    void click(const QString &key) { editor_.Click(pane(), "tbrTable", key); }
    // Fills the five boxes that the add tests need. Display name, remarks and criteria are left
    // alone, so a test that cares about them sets them itself. The two drop downs are given text
    // instead of a chosen entry, which lets a caller pass an empty file name.
    void fill(const QString &name, const QString &file, const QString &spec, const QString &count)
    {
        pane()->SetText("TABLE_NAME", name);
        pane()->cboDropdown(0)->setEditText("TABLE");
        pane()->cboDropdown(1)->setEditText(file);
        pane()->SetText("FILE_SPECIFICATION", spec);
        pane()->SetText("NUMBER_COLUMNS", count);
    }

    EditorSession editor_;
};

void tst_frmTable::init()
{
    // The option is stored from inside the callback handed to Start(), so that the session sets it
    // as part of its own start instead of after it.
    QVERIFY(editor_.Start("TABLES", [] { Store("Options", "Items", "0"); }));
    // The tests begin with the SALES folder open in the tree, which the add test relies on when it
    // looks for the new table's node.
    QVERIFY(editor_.Open(folderKey("SALES")));
}

void tst_frmTable::cleanup() { editor_.Finish(); }

void tst_frmTable::displayShowsTheRowWithOnlyItsFile()
{
    // Database, table and file names all hold apostrophes, so any query on this path that pasted
    // them in without doubling them would fail or find nothing.
    QCOMPARE(editor_.Main().PaneDisplay("frmTable", {editor_.dsn, "O'HARA", "O'BRIEN'S LOG"}), 0);
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("O'BRIEN'S LOG - Table Properties"));
    QCOMPARE(pane()->Text("DATABASE_NAME"), QStringLiteral("O'HARA"));
    QCOMPARE(pane()->Text("REMARKS"), QStringLiteral("Mr O'Brien's log"));
    // For display, the file list holds just the row's own file. Compare the edit tests, where the
    // list offers other files as well.
    QCOMPARE(pane()->cboDropdown(1)->count(), 1);
    QCOMPARE(pane()->cboDropdown(1)->currentText(), QStringLiteral("O'BRIEN_LOG"));
    QVERIFY(!pane()->cmdCalcColumns()->isEnabled());
    QVERIFY(button("ViewData")->isEnabled());
}

void tst_frmTable::systemTableIsReadOnly()
{
    // The whole database is dumped before and compared after, so a write to any table by OK would
    // show, not only one to the row on screen.
    const QStringList before = editor_.db->Dump();
    // Edit is asked for, yet the pane must come up Locked, with its caption ending in "Table
    // Properties" and not in "Edit Table Properties".
    editor_.Main().PaneEdit("frmTable", {editor_.dsn, "KX", "KX_FILE"});
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Locked));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("KX_FILE - Table Properties"));
    QCOMPARE(pane()->cboDropdown(1)->count(), 1);
    for (const char *key : {"Table Add", "Table Edit", "Table Delete", "ViewData"})
        QVERIFY(!button(key)->isEnabled());
    click("OK");
    QCOMPARE(editor_.db->Dump(), before);
}

void tst_frmTable::addInsertsIntoTheDatabaseAndTheFolderListsIt()
{
    editor_.Main().PaneAddNew("frmTable", {editor_.dsn, "SALES"});
    QCOMPARE(pane()->PendingAction(), QStringLiteral("Table Add"));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("Add New Table to SALES"));
    QCOMPARE(pane()->Text("DATABASE_NAME"), QStringLiteral("SALES"));
    QVERIFY(!pane()->txtProperty(0)->isEnabled());
    QVERIFY(!pane()->txtProperty(6)->isEnabled());

    // The count is left empty on purpose: the row read back below must hold 0 in its place.
    fill("D'ARCY", "CUSTOMER", "/data/d'arcy.dat", "");
    pane()->SetText("REMARKS", "it's");
    pane()->cmdAction_Click();
    // The fields are joined by bars in column order. Criteria and display name were never filled
    // in, so they show as nothing between two bars and after the last one.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_TABLE WHERE TABLE_NAME = 'D''ARCY'"),
             QStringList{"SALES|D'ARCY|TABLE|CUSTOMER|/data/d'arcy.dat|0||it's|"});
    QVERIFY(editor_.Tree()->Find(tableKey("SALES", "D'ARCY")));
    // After a successful add the pane stays ready for another table in the same database: the name
    // is cleared but the database name is kept.
    QCOMPARE(pane()->PendingAction(), QStringLiteral("Table Add"));
    QCOMPARE(pane()->Text("TABLE_NAME"), QString());
    QCOMPARE(pane()->Text("DATABASE_NAME"), QStringLiteral("SALES"));

    // The same name in another database is no clash.
    editor_.Main().PaneAddNew("frmTable", {editor_.dsn, "MÜNCHEN"});
    fill("ORDERS", "ORDERS", "/x", "4");
    pane()->cmdAction_Click();
    QCOMPARE(editor_.db->Value(
                 "SELECT NUMBER_COLUMNS FROM KX_TABLE WHERE DATABASE_NAME = 'MÜNCHEN' AND TABLE_NAME = 'ORDERS'"),
             QStringLiteral("4"));
}

void tst_frmTable::validationStopsAtTheFirstFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Shared by three rows: one past the upper limit, a number with a fraction, and digits
    // followed by a letter. All three are answered with the range message and the focus in the
    // count box.
    const QString range = "Number of Columns is out of range.\r\nPlease enter a value between 0 and 32767.";
    QTest::newRow("no name") << "" << "" << "CUSTOMER" << "/x" << "1" << "Please give this Table a name."
                             << "txtProperty(1)";
    QTest::newRow("name taken") << "ORDERS" << "" << "CUSTOMER" << "/x" << "1"
                                << "The Table Name 'ORDERS' is already used in the Database." << "txtProperty(1)";
    // "ne" is not "NEW" in any case, so it is refused. The next row gives "new" for "NEW", which
    // passes this check and lets the empty specification be the failure reported.
    QTest::newRow("display name differs") << "NEW" << "ne" << "CUSTOMER" << "/x" << "1"
                                          << "The Display Name MUST match the Table Name (exclusive of case) or be Null."
                                          << "txtProperty(8)";
    QTest::newRow("no specification") << "NEW" << "new" << "CUSTOMER" << "" << "1"
                                      << "Please enter a file specification for this Table." << "txtProperty(4)";
    // An empty display name is accepted, as the display name message itself allows, so the check
    // goes on to the missing file.
    QTest::newRow("no file") << "NEW" << "" << "" << "/x" << "1" << "Please select a file name from the drop down list."
                             << "cboDropdown(1)";
    // 32768 is the first whole number above the allowed range of 0 to 32767.
    QTest::newRow("count above") << "NEW" << "" << "CUSTOMER" << "/x" << "32768" << range << "txtProperty(5)";
    QTest::newRow("count not whole") << "NEW" << "" << "CUSTOMER" << "/x" << "2.5" << range << "txtProperty(5)";
    QTest::newRow("count with letters") << "NEW" << "" << "CUSTOMER" << "/x" << "2x" << range << "txtProperty(5)";
}

void tst_frmTable::validationStopsAtTheFirstFailure()
{
    QFETCH(QString, name);
    QFETCH(QString, display);
    QFETCH(QString, file);
    QFETCH(QString, spec);
    QFETCH(QString, count);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    editor_.Main().PaneAddNew("frmTable", {editor_.dsn, "SALES"});
    fill(name, file, spec, count);
    pane()->SetText("DISPLAY_NAME", display);
    // Taken after the boxes are filled and just before OK, so the comparison covers exactly what
    // the refused OK might have written.
    const QStringList before = editor_.db->Dump();
    editor_.Prompt().Answer(Prompt::Ok);
    click("OK");

    // The whole list is compared, so a second message after the first would fail the test too.
    QCOMPARE(editor_.Questions(), QStringList{message});
    QCOMPARE(editor_.Prompt().Questions().first().caption, AppInfo::Title());
    QCOMPARE(editor_.db->Dump(), before);
    // The data rows name the widget by its object name, index included, such as "cboDropdown(1)".
    QWidget *focused = pane()->findChild<QWidget *>(focus);
    QVERIFY(focused);
    // The focus may sit on the named box or on a widget inside it, as can be the case with a drop
    // down that takes typed text.
    QVERIFY(focused == QApplication::focusWidget() || focused->isAncestorOf(QApplication::focusWidget()));
}

void tst_frmTable::fileListFollowsTheSystemTablesOption_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("systemFiles");
    // A null string means that the option is not stored at all, which must act like "1". It
    // differs from "0", which is stored and hides the system files.
    QTest::newRow("absent") << QString() << true;
    QTest::newRow("off") << "0" << false;
    QTest::newRow("on") << "1" << true;
}

void tst_frmTable::fileListFollowsTheSystemTablesOption()
{
    QFETCH(QString, option);
    QFETCH(bool, systemFiles);
    if (!option.isNull())
        Store("Options", "SysTables", option);
    // The table is given a system file as its own file. With the option off the list leaves FILE
    // out, and the pane then has to show a value that is not among its entries.
    editor_.db->Exec("UPDATE KX_TABLE SET FILE_NAME = 'FILE' WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'");
    editor_.Main().PaneEdit("frmTable", {editor_.dsn, "SALES", "ORDERS"});
    QComboBox *files = pane()->cboDropdown(1);
    QCOMPARE(files->findText("FILE") >= 0, systemFiles);
    QVERIFY(files->findText("CUSTOMER") >= 0);
    // Holds for all three rows: the stored file name stays in the box whether or not the list
    // contains it, or the next Update would lose it.
    QCOMPARE(files->currentText(), QStringLiteral("FILE"));
    QCOMPARE(pane()->Text("FILE_NAME"), QStringLiteral("FILE"));
    // Setting a text that the list lacks must not count as an edit by the user, so there is
    // nothing to undo.
    QVERIFY(!button("Undo")->isEnabled());
}

void tst_frmTable::editWritesEveryColumnBack()
{
    // VIEW differs from the usual TABLE, so the row read back shows that the type came from the
    // database and was not replaced by a default.
    editor_.db->Exec("UPDATE KX_TABLE SET TABLE_TYPE = 'VIEW' WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'");
    editor_.Main().PaneEdit("frmTable", {editor_.dsn, "SALES", "ORDERS"});
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("ORDERS - Edit Table Properties"));
    QCOMPARE(pane()->cmdAction()->text(), QStringLiteral("&Update"));
    QVERIFY(pane()->cmdCalcColumns()->isEnabled());
    // The criteria come in through the builder alone, and their box says so.
    QVERIFY(pane()->cmdCriteria()->isEnabled());
    QVERIFY(!pane()->txtProperty(6)->isEnabled());
    pane()->SetText("FILE_SPECIFICATION", "/o'ther");
    pane()->SetText("DISPLAY_NAME", "orders");
    pane()->SetText("NUMBER_COLUMNS", "");
    click("OK");

    // Type, file, criteria and remarks were not touched and must come back as stored. The
    // specification keeps its apostrophe, and the emptied count is written as 0.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_TABLE WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'"),
             QStringList{"SALES|ORDERS|VIEW|ORDERS|/o'ther|0|AMOUNT > 0|Orders with an amount|orders"});
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
}

void tst_frmTable::renameCarriesColumnsAndPrivileges()
{
    // Counted before the rename, since afterwards no column rows are left under the old name to
    // compare with.
    const QString columns =
        editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'");
    // The old node is opened first, so that the later checks on the missing old key and on the
    // selection say something about the rename.
    QVERIFY(editor_.Open(tableKey("SALES", "ORDERS")));
    editor_.Main().PaneEdit("frmTable", {editor_.dsn, "SALES", "ORDERS"});
    pane()->SetText("TABLE_NAME", "ORDERS2");
    // The display name must match the table name apart from case, so it is changed along with it:
    // Orders2 against ORDERS2 passes.
    pane()->SetText("DISPLAY_NAME", "Orders2");
    click("OK");

    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TABLE WHERE TABLE_NAME = 'ORDERS'"), QStringLiteral("0"));
    QCOMPARE(
        editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS2'"),
        columns);
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE TABLE_NAME = 'ORDERS2'"), QStringLiteral("1"));
    QVERIFY(!editor_.Tree()->Find(tableKey("SALES", "ORDERS")));
    QVERIFY(editor_.Tree()->Find(tableKey("SALES", "ORDERS2")));
    // The pane's own key has to follow the rename, or a later action in the pane would still ask
    // for ORDERS.
    QCOMPARE(pane()->RowKey(), QStringLiteral("ORDERS2"));
    // The pane shows the table under its new name, and so does the tree.
    QCOMPARE(editor_.Tree()->selectedItems(),
             QList<QTreeWidgetItem *>{editor_.Tree()->Find(tableKey("SALES", "ORDERS2"))});
}

// A table of columns and privileges past two batches, renamed in its pane:
// the keys of its rows are read before the pane's change opens its
// transaction, inside which the stand-in driver builds a query's whole
// result, so that no query there finds more than a batch.
void tst_frmTable::renameBuildsABatchAtATimeInItsTransaction()
{
    // Two full batches and 500 rows over, so the column rows, and likewise the privilege rows,
    // cannot be carried over in two batches.
    const int rows = 2 * KeyBatches::RowsPerBatch + 500;
    editor_.db->ExecScript(BulkRows::TableAndUser(rows));
    editor_.Main().PaneEdit("frmTable", {editor_.dsn, "SALES", "BULK"});
    // The names are typed over as a user would do it, and the display name follows for the same
    // reason as in the rename test above.
    QVERIFY(TypeOverBox(pane(), "TABLE_NAME", "BULK2"));
    QVERIFY(TypeOverBox(pane(), "DISPLAY_NAME", "BULK2"));
    // During() takes the connection the pane itself uses and runs the click while watching it, so
    // only queries built during this one Update are measured.
    const BuiltInTransaction::Watched built = BuiltInTransaction::During(
        Connections().Item(editor_.dsn)->db(), editor_.Path(), [&] { click("OK"); });

    // A rename that stopped early would also build few rows. The errors and the new key are
    // therefore checked before the size of the largest result.
    QCOMPARE(editor_.Responder().Errors().size(), 0);
    QCOMPARE(pane()->RowKey(), QStringLiteral("BULK2"));
    // The text in said is printed when the limit is passed, so the failure can tell more than a
    // bare number.
    QVERIFY2(built.largest <= KeyBatches::RowsPerBatch, qPrintable(built.said));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'BULK2'"), QString::number(rows));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TBLPRV WHERE TABLE_NAME = 'BULK2'"), QString::number(rows));
    // Together with the two counts above, this shows that the column rows were moved and not
    // copied.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'BULK'"), QStringLiteral("0"));
}

void tst_frmTable::deleteRemovesThisDatabasesRowsOnly()
{
    // MÜNCHEN gets a table, a column and a privilege under the same table name. A delete that
    // matched on the table name alone would take these three rows with it.
    editor_.db->Exec("INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('MÜNCHEN', 'ORDERS')");
    editor_.db->Exec(
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME) VALUES ('MÜNCHEN', 'ORDERS', 'A')");
    editor_.db->Exec(
        "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('MÜNCHEN', 'ORDERS', 'CLERK')");
    QVERIFY(editor_.Open(tableKey("SALES", "ORDERS")));
    // Queued before PaneDelete(), which asks its question and acts on the answer before it
    // returns.
    editor_.Prompt().Answer(Prompt::Yes);
    editor_.Main().PaneDelete("frmTable", {editor_.dsn, "SALES", "ORDERS"});

    QCOMPARE(editor_.Questions(), QStringList{"Are you sure you want to delete this Table?"});
    // Each of the three tables must have lost its SALES rows and kept its single MÜNCHEN row.
    for (const char *table : {"KX_TABLE", "KX_COLUMN", "KX_TBLPRV"}) {
        QCOMPARE(editor_.db->Value(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                                   " WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'"),
                 QStringLiteral("0"));
        QCOMPARE(editor_.db->Value(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                                   " WHERE DATABASE_NAME = 'MÜNCHEN' AND TABLE_NAME = 'ORDERS'"),
                 QStringLiteral("1"));
    }
    QVERIFY(!editor_.Tree()->Find(tableKey("SALES", "ORDERS")));
}

void tst_frmTable::columnCount()
{
    editor_.Main().PaneEdit("frmTable", {editor_.dsn, "SALES", "CUSTOMERS"});
    // A wrong count is put in first, so the right one can only come from the recount.
    pane()->SetText("NUMBER_COLUMNS", "99");
    pane()->cmdCalcColumns_Click();
    QCOMPARE(
        pane()->Text("NUMBER_COLUMNS"),
        editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'CUSTOMERS'"));

    editor_.Main().PaneAddNew("frmTable", {editor_.dsn, "SALES"});
    // A table not yet added has no column rows, so the count is 0. Putting that figure in the box
    // counts as an edit, which is why Undo becomes available.
    pane()->cmdCalcColumns_Click();
    QCOMPARE(pane()->Text("NUMBER_COLUMNS"), QStringLiteral("0"));
    QVERIFY(button("Undo")->isEnabled());
}

void tst_frmTable::criteriaBuilderAppendsAndAnswers()
{
    frmCriteriaBuilder *builder = frmCriteriaBuilder::Instance();
    // Prepare() loads the columns of the table and puts the caller's text in the box. It has to
    // succeed before any of the buttons is used.
    QVERIFY(builder->Prepare(editor_.dsn, "SALES", "ORDERS", "A=1"));
    QCOMPARE(builder->lstColumns()->count(),
             editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'")
                 .toInt());
    // Button 6 is AND. "A=1" does not end in a blank, so one is set before the token as well as
    // after it.
    builder->cmdComp_Click(6);
    QCOMPARE(builder->txtCriteria()->toPlainText(), QStringLiteral("A=1 AND "));

    builder->cmdClear_Click();
    builder->lstColumns()->setCurrentRow(0);
    const QString column = builder->lstColumns()->item(0)->text();
    // The double click adds the current row's column with the database and table in front, joined
    // as SALES_ORDERS, then a dot and the column name.
    builder->lstColumns_DblClick();
    builder->cmdComp_Click(1);
    // The value box is still empty here, so this press adds nothing. The two presses after "100"
    // is set add it twice, which shows that inserting does not empty the value box.
    builder->cmdInsert_Click();
    builder->txtColVal()->setText("100");
    builder->cmdInsert_Click();
    builder->cmdInsert_Click();
    builder->cmdComp_Click(13);
    const QString built = "SALES_ORDERS." + column + " > 100 100 IS NOT NULL ";
    QCOMPARE(builder->txtCriteria()->toPlainText(), built);
    // Until OK is pressed, Result() hands back the text it is given, whatever the builder's box
    // shows. After OK it hands back the box's text.
    QCOMPARE(builder->Result("old"), QStringLiteral("old"));
    builder->cmdOK_Click();
    QCOMPARE(builder->Answer(), frmCriteriaBuilder::Accepted);
    QCOMPARE(builder->Result("old"), built);

    // The next use starts afresh; Cancel gives the caller its own text.
    QVERIFY(builder->Prepare(editor_.dsn, "O'HARA", "O'BRIEN'S LOG", "X"));
    QVERIFY(builder->lstColumns()->count() > 0);
    QCOMPARE(builder->txtCriteria()->toPlainText(), QStringLiteral("X"));
    // The box is emptied before Cancel, so the "X" that follows can only be the caller's text.
    builder->cmdClear_Click();
    builder->cmdCancel_Click();
    QCOMPARE(builder->Result("X"), QStringLiteral("X"));
}

void tst_frmTable::criteriaBuilderFromThePane_data()
{
    QTest::addColumn<QString>("stored");
    // What the person does in the builder: the OR or AND button, a double
    // click on the column AMOUNT, the value 100 typed and appended, or text
    // typed; then the button or key that closes it.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");
    // What the pane's box shows once the builder has closed, and what the database holds after
    // Update. The typed column is read only by the row whose steps start with "type".
    QTest::addColumn<QString>("expected");
    const QString start = QStringLiteral("AMOUNT > 0");
    QTest::newRow("ok") << start << "OR, ok" << "" << "AMOUNT > 0 OR ";
    QTest::newRow("ok with nothing") << start << "clear, ok" << "" << "";
    QTest::newRow("cancel") << start << "OR, cancel" << "" << start;
    QTest::newRow("escape") << start << "OR, escape" << "" << start;
    QTest::newRow("close box") << start << "OR, close" << "" << start;
    // Stored longer than the column of 254 by another tool: only looking
    // changes nothing, and the builder has no room for more.
    const QString longer = QString("AMOUNT > 0 AND ").repeated(20);
    // The stored text is 15 characters repeated 20 times, 300 in all, against a column of 254. It
    // must come back whole and not cut to size.
    QTest::newRow("cancel over more than the column holds") << longer << "OR, cancel" << "" << longer;
    QTest::newRow("escape over more than the column holds") << longer << "OR, escape" << "" << longer;
    QTest::newRow("ok without a change over more than the column holds") << longer << "ok" << "" << longer;
    // Z and its stroke stand across the column's end: the OR finds no room.
    const QString xs(253, QLatin1Char('X'));
    // 253 X and the Z make 254, so the stroke is the 255th character. Cutting at the column's end
    // would leave a Z without its mark.
    QTest::newRow("ok, a letter and its mark across the column's end")
        << xs + QStringLiteral("Z\u0336") << "OR, ok" << "" << xs + QStringLiteral("Z\u0336");
    // Lines and blanks as other tools write them come back as they were.
    const QString crlf = QStringLiteral("CUST_NO > 0\r\nAND CUST_NO < 9");
    // Qt's own QPlainTextEdit::toPlainText() gives CR LF back as a single line feed, and a
    // no-break space as an ordinary blank. These rows fail if text read that way reaches the pane
    // or the database as an unasked change.
    QTest::newRow("ok without a change over lines ending in CR LF") << crlf << "ok" << "" << crlf;
    QTest::newRow("cancel over lines ending in CR LF") << crlf << "OR, cancel" << "" << crlf;
    const QString noBreak = QStringLiteral("CUST_NO >\u00A00");
    QTest::newRow("ok without a change over a no-break space") << noBreak << "ok" << "" << noBreak;
    // With no steps the builder is not opened at all, so this row tests the pane's own handling of
    // the line breaks.
    QTest::newRow("not opened over lines ending in CR LF") << crlf << "" << "" << crlf;
    // The builder's box holds the column's size as the person types: the
    // keys past it are refused, and OK answers what the box shows.
    const QString nearlyFull = QString(250, QLatin1Char('A'));
    // 250 characters are stored and ten are typed. Four fit, giving " AND", and the other six keys
    // are refused.
    QTest::newRow("typed past the column") << nearlyFull << "type, ok" << " AND ORDER" << nearlyFull + " AND";
    // Criteria written elsewhere need not end in a blank: what a button
    // adds after a word is set apart from it by one, and after a blank,
    // a tab or a line break, or into empty criteria, by none. A no-break
    // space does not part words in SQL.
    const QString lines = QStringLiteral("CUST_NO = 'x'\r\nAND AMOUNT > 2");
    // Each entry pairs a stored text with what the builder must put between it and the next token:
    // one blank or nothing.
    const struct {
        const char *name;
        QString stored;
        const char *apart;
    } endings[] = {{"lines ending in a word", lines, " "},
                   {"lines ending in a blank", lines + " ", ""},
                   {"lines ending in a tab", lines + "\t", ""},
                   {"lines ending in a line break", lines + "\r\n", ""},
                   {"empty criteria", QString(), ""},
                   {"lines ending in a no-break space", lines + QChar(0x00A0), " "}};
    const struct {
        const char *how;
        const char *token;
    } tokens[] = {{"AND, ok", "AND"}, {"column, ok", "SALES_ORDERS.AMOUNT"}, {"value, ok", "100"}};
    // Six endings by three tokens make 18 rows. A text ending in "2" becomes "2 AND ", while empty
    // criteria become "AND ": the blank after the token is there in each case.
    for (const auto &ending : endings)
        for (const auto &token : tokens)
            QTest::addRow("%s, %s", ending.name, token.how)
                << ending.stored << token.how << "" << ending.stored + ending.apart + token.token + " ";
    // The blank takes its room in the column with the token: both go in,
    // or neither.
    const QString word(249, QLatin1Char('A'));
    // 249 letters and the five characters of " AND " fill the 254 exactly. With one letter more
    // they would make 255, so the next row expects the text unchanged, without even the blank.
    QTest::newRow("AND and its blank filling the column") << word << "AND, ok" << "" << word + " AND ";
    QTest::newRow("AND with no room for its blank") << word + "A" << "AND, ok" << "" << word + "A";
}

// The pane's "..." opens the builder over the stored criteria. What the
// builder answers is the box's text byte for byte; a Cancel, or an answer
// equal to what the box holds, leaves Update unlit. Update after an edit
// of another box writes the criteria, and the remarks, as they were.
void tst_frmTable::criteriaBuilderFromThePane()
{
    QFETCH(QString, stored);
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    const QString row = QStringLiteral(" WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'");
    // The remarks hold a CR LF and a no-break space, and no step of the test edits them, so a box
    // that normalised its text on loading or saving would be caught.
    const QString remarks = QStringLiteral("Orders\r\nwith\u00A0an amount");
    // Some stored texts contain quotes, such as CUST_NO = 'x', so they go through Quoted() before
    // being put in the statement. The fixed remarks have none.
    editor_.db->Exec("UPDATE KX_TABLE SET CRITERIA = '" + Quoted(stored) + "', REMARKS = '" + remarks + "'" + row);
    editor_.Main().PaneEdit("frmTable", {editor_.dsn, "SALES", "ORDERS"});
    QCOMPARE(pane()->Text("CRITERIA"), stored);
    QString built;
    int beeps = 0;
    if (!how.isEmpty()) {
        // The click on the pane's button further down does not return until the builder is closed.
        // The steps are therefore queued first and run from the builder's own event loop, and the
        // locals they capture by reference are still alive then.
        QTimer::singleShot(0, this, [&] {
            auto *builder = qobject_cast<frmCriteriaBuilder *>(QApplication::activeModalWidget());
            QVERIFY(builder);
            // Keys below are sent to whichever widget has the focus, so the builder has to be the
            // active window before any are sent.
            QTRY_COMPARE(QApplication::activeWindow(), builder);
            // The beep count is a running total, so only the difference across the steps belongs
            // to this row.
            const int before = modGUI::BeepCount();
            if (how.startsWith("OR"))
                QTest::mouseClick(builder->cmdComp(7), Qt::LeftButton);
            else if (how.startsWith("AND"))
                QTest::mouseClick(builder->cmdComp(6), Qt::LeftButton);
            else if (how.startsWith("column")) {
                QListWidget *list = builder->lstColumns();
                const QList<QListWidgetItem *> found = list->findItems("AMOUNT", Qt::MatchExactly);
                QCOMPARE(found.size(), 1);
                // visualItemRect() gives a place in the viewport, so the row must be scrolled into
                // view before its centre can be clicked.
                list->scrollToItem(found.first());
                const QPoint at = list->visualItemRect(found.first()).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            } else if (how.startsWith("value")) {
                WaysIn::ClickToEnd(builder->txtColVal());
                QTest::keyClicks(QApplication::focusWidget(), "100");
                QTest::mouseClick(builder->findChild<QPushButton *>("cmdInsert"), Qt::LeftButton);
            } else if (how.startsWith("clear"))
                QTest::mouseClick(builder->findChild<QPushButton *>("cmdClear"), Qt::LeftButton);
            else if (how.startsWith("type")) {
                WaysIn::ClickToEnd(builder->txtCriteria());
                QTest::keyClicks(QApplication::focusWidget(), typed);
            }
            // Beeps and text are read while the builder is still open, since the close box leaves
            // no builder to ask afterwards.
            beeps = modGUI::BeepCount() - before;
            built = builder->txtCriteria()->toPlainText();
            // The last word of the steps picks the way out. "ok" on its own matches none of the
            // branches above and goes straight to OK; "close" falls through to the last branch.
            if (how.endsWith("ok"))
                QTest::mouseClick(builder->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
            else if (how.endsWith("cancel"))
                QTest::mouseClick(builder->findChild<QPushButton *>("cmdCancel"), Qt::LeftButton);
            else if (how.endsWith("escape"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                builder->close();
        });
        QTest::mouseClick(pane()->cmdCriteria(), Qt::LeftButton);
        if (how.startsWith("type")) {
            QCOMPARE(built, expected);
            // One beep for each refused key: ten typed less the four that went in (254 - 250)
            // gives six.
            QCOMPARE(beeps, int(typed.size()) - int(expected.size() - stored.size()));
        } else if (how.startsWith("OR") || how.startsWith("AND")) {
            // A button whose token finds no room beeps.
            QCOMPARE(beeps, built == stored ? 1 : 0);
        }
    }
    QCOMPARE(pane()->Text("CRITERIA"), expected);
    // Update and Undo depend on whether the criteria differ from what was stored, not on whether
    // the builder was opened or OK was pressed.
    QCOMPARE(pane()->cmdAction()->isEnabled(), expected != stored);
    QCOMPARE(button("Undo")->isEnabled(), expected != stored);
    if (how.endsWith("close"))
        QVERIFY(!frmCriteriaBuilder::Loaded());

    // The window system gives the window back its activation as the
    // builder closes; the offscreen platform leaves that to the test.
    editor_.Main().activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &editor_.Main());
    // One letter is added to the file specification, so Update has something to write even in the
    // rows where the criteria did not change.
    WaysIn::ClickToEnd(pane()->txtProperty(4));
    QCOMPARE(QApplication::focusWidget(), pane()->txtProperty(4));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    // Compared as UTF-8 bytes, so a changed line break, a lost combining mark or a no-break space
    // turned into a blank cannot pass as equal.
    QCOMPARE(editor_.db->Bytes("SELECT CRITERIA FROM KX_TABLE" + row), expected.toUtf8());
    QCOMPARE(editor_.db->Bytes("SELECT REMARKS FROM KX_TABLE" + row), remarks.toUtf8());
    // Shows that Update did write the row; without it, untouched criteria and remarks would prove
    // nothing.
    QCOMPARE(editor_.db->Value("SELECT FILE_SPECIFICATION FROM KX_TABLE" + row).right(1), QStringLiteral("x"));
    // Update reads the table's folder again; the tree ends on the table
    // whose pane shows.
    QCOMPARE(editor_.Tree()->selectedItems(),
             QList<QTreeWidgetItem *>{editor_.Tree()->Find(tableKey("SALES", "ORDERS"))});
}

void tst_frmTable::criteriaBuilderRefusesATableWithoutColumns()
{
    editor_.Prompt().Answer(Prompt::Ok);
    // GetCriteria() answers with the text it was handed when the builder cannot be used, so the
    // caller need not treat a refusal differently from a Cancel.
    QCOMPARE(frmCriteriaBuilder::GetCriteria(editor_.dsn, "SALES", "NONE", "keep"), QStringLiteral("keep"));
    QCOMPARE(editor_.Questions(),
             QStringList{"This Table contains no columns.\r\nAdd some columns before entering a table "
                         "criteria."});
    // A data source that cannot be opened says why, and no builder shows.
    editor_.Prompt().Answer(Prompt::Ok);
    QCOMPARE(frmCriteriaBuilder::GetCriteria("NO SUCH SOURCE", "SALES", "ORDERS", "keep"), QStringLiteral("keep"));
    // The list keeps the earlier question, so two entries mean that the second call raised exactly
    // one message.
    QCOMPARE(editor_.Questions().size(), 2);
}

void tst_frmTable::criteriaBuilderTakesOnlyTextThatIsThere_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("given"); // empty: data of no format at all
    QTest::addColumn<QString>("added");
    // In the strings below, a literal ends after each hexadecimal escape. Written as one, "\x1b"
    // followed by "c" would be read as a single, longer escape.
    const QString more = QStringLiteral(" OR AMOUNT < 0");
    // No way puts in a control character; the criteria keep their line breaks.
    const QString controls = QStringLiteral(" a") + QChar(0) + "b\x1b" + "c\x7f" + "d\a" + QChar(0x85) + "\tx\r\ny";
    for (const char *box : {"txtCriteria", "txtColVal"}) {
        // Both boxes lose the control characters between the letters. The criteria box keeps the
        // tab and takes CR LF as one line feed, while the value box, which has a single line,
        // drops the tab and the line break as well.
        const QString plain = box == QLatin1String("txtCriteria") ? QStringLiteral(" abcd\tx\ny") : QStringLiteral(" abcdxy");
        for (const QString &way : WaysIn::All) {
            QTest::addRow("%s, nothing, %s", box, qPrintable(way)) << box << way << QString() << QString();
            // A middle click pastes the selection, which this platform has not.
            const bool selection = way == QLatin1String("middle click");
            QTest::addRow("%s, text, %s", box, qPrintable(way)) << box << way << more << (selection ? QString() : more);
            QTest::addRow("%s, control characters, %s", box, qPrintable(way))
                << box << way << controls << (selection ? QString() : plain);
        }
        // The input method is tried with control characters only, apart from the ways listed in
        // WaysIn::All.
        QTest::addRow("%s, control characters, input method", box) << box << "input method" << controls << plain;
    }
    // The value box holds no more than a line edit does: a letter whose mark
    // would go past that goes in with it or not at all.
    const QString nearlyFull(32766, QLatin1Char('x'));
    // A QLineEdit holds 32767 characters by default. The Z would be the last to fit and its stroke
    // one too many, so both stay out and just the 32766 x remain.
    QTest::newRow("txtColVal, a letter and its mark past its length, Ctrl+V")
        << "txtColVal" << "Ctrl+V" << nearlyFull + QStringLiteral("Z\u0336") << nearlyFull;
}

// Nobody owns the clipboard or the selection, and the window system offers
// data of no format at all: the builder's boxes keep their text. Text
// offered goes in at the caret.
void tst_frmTable::criteriaBuilderTakesOnlyTextThatIsThere()
{
    QFETCH(QString, box);
    QFETCH(QString, way);
    QFETCH(QString, given);
    QFETCH(QString, added);
    frmCriteriaBuilder *builder = frmCriteriaBuilder::Instance();
    QVERIFY(builder->Prepare(editor_.dsn, "SALES", "ORDERS", "AMOUNT > 0"));
    // Closes the builder on every way out, including a failed check, which returns from the
    // function at once. The builder is one shared instance, so it must not stay open for the next
    // row.
    const auto hide = qScopeGuard([builder] { builder->cmdCancel_Click(); });
    builder->show();
    QVERIFY(QTest::qWaitForWindowActive(builder));
    QWidget *target = builder->findChild<QWidget *>(box);
    QVERIFY(target);
    // Value() is used for both boxes, as the row decides whether the target is the criteria box or
    // the value box.
    const QString before = modBoundControls::Value(target);
    WaysIn::ClickToEnd(target);

    WaysIn::Put(target, way, given.isEmpty() ? WaysIn::Nothing() : WaysIn::Text(given));

    QCOMPARE(modBoundControls::Value(target), before + added);
    // The keys used to put text in must not have closed the builder either.
    QVERIFY(builder->isVisible());
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included here, after the class.
KX_TEST_MAIN(tst_frmTable)
#include "tst_frmTable.moc"
