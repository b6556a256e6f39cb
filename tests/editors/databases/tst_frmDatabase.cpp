/*
 * Drives the pane that shows, adds, edits, renames and deletes one database, and checks both what
 * it displays and what it leaves in the catalog. Each test gets a fresh EditorSession, calls the
 * main window to open the pane in a mode, fills or types into its boxes, and presses OK or the
 * action button. Answers to prompts and error dialogs are queued beforehand, since those come up
 * inside the call under test. Results are then read through a direct catalog connection and, where
 * names change, from the tree; several tests compare whole dumps to show that nothing was written.
 */
#include "BuiltInTransaction.h"
#include "BulkRows.h"
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/KeyBatches.h"
#include "core/dao/StatementObserver.h"
#include "core/errors/ErrorDetails.h"
#include "editors/databases/frmDatabase.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

namespace {

// The text the status line was last painted with as each DELETE was sent:
// what a person sees on it while the statement runs, which may be seconds
// with no event loop.
class DeleteStatusRecorder : public QObject {
public:
    explicit DeleteStatusRecorder(QLabel *label)
    {
        // The filter sees a paint event before the label handles it, so painted_ holds the text
        // about to be drawn, not one merely set.
        label->installEventFilter(this);
        StatementObserver::Watch([this](const QString &sql) {
            // The comparison minds case, so a statement counts when it begins with DELETE in
            // capitals; other statements record nothing.
            if (sql.startsWith(QLatin1String("DELETE")))
                texts << painted_;
        });
    }
    // The observer's callback holds this object's address, so it is replaced by an empty one
    // before the object goes; a later statement would otherwise call into freed memory.
    ~DeleteStatusRecorder() override { StatementObserver::Watch({}); }
    DeleteStatusRecorder(const DeleteStatusRecorder &) = delete;
    DeleteStatusRecorder &operator=(const DeleteStatusRecorder &) = delete;
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast holds because the filter is installed on a QLabel and nothing else.
        if (event->type() == QEvent::Paint)
            painted_ = static_cast<QLabel *>(watched)->text();
        // Returning false passes the event on, so the label still paints itself.
        return false;
    }

private:
    QString painted_;
};

}

class tst_frmDatabase : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void displayShowsTheRowWithOnlyItsDriver_data();
    void displayShowsTheRowWithOnlyItsDriver();
    void systemDatabaseIsReadOnly_data();
    void systemDatabaseIsReadOnly();
    void addInsertsAndTheFolderListsTheDatabase();
    void validationStopsAtTheFirstFailure_data();
    void validationStopsAtTheFirstFailure();
    void editKeepsAStoredDriverAndTheName();
    void renameCarriesTheNameIntoTheDependentRows();
    void renameBuildsABatchAtATimeInItsTransaction();
    void aRenameTheDataSourceEndsKeepsEveryRow();
    void deleteRemovesTheDependentRowsWithItsStatusTexts();
    void deleteAnsweredNoWaitsForOk();
    void undoStartsAfresh();

private:
    // The pane is looked up at each call rather than kept, as a test may end its session and start
    // another, as the one without savepoints does.
    frmDatabase *pane() const { return editor_.Loaded<frmDatabase>("frmDatabase"); }
    QString folderKey() const { return CatalogKeys::DatabasesFolder(editor_.dsn); }
    QString dbKey(const QString &db) const { return CatalogKeys::Database(editor_.dsn, db); }
    QAction *button(const QString &key) const { return editor_.Button("tbrDatabase", key); }
    void click(const QString &key) { editor_.Click(pane(), "tbrDatabase", key); }

    EditorSession editor_;
};

void tst_frmDatabase::init()
{
    // The driver AAA heads the sorted driver list, which lets the tests choose a known driver by
    // index 0.
    QVERIFY(editor_.Start("DBS", [this] {
        Store("Options", "Items", "0");
        Store("Options", "SysTables", "1");
        editor_.db->Exec("INSERT INTO KX_DRIVER VALUES ('AAA')");
    }));
    // With the folder open, the databases have nodes in the tree for the later lookups to find or
    // miss.
    QVERIFY(editor_.Open(folderKey()));
}

void tst_frmDatabase::cleanup() { editor_.Finish(); }

void tst_frmDatabase::displayShowsTheRowWithOnlyItsDriver_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("remarks");
    QTest::newRow("plain") << "SALES" << "DISAM" << "The sales office's books";
    QTest::newRow("apostrophe") << "O'HARA" << "DISAM" << "Database whose name holds an apostrophe";
    QTest::newRow("letters beyond ASCII") << "MÜNCHEN" << "RMS" << "Branch in München";
}

void tst_frmDatabase::displayShowsTheRowWithOnlyItsDriver()
{
    QFETCH(QString, database);
    QFETCH(QString, driver);
    QFETCH(QString, remarks);
    QCOMPARE(editor_.Main().PaneDisplay("frmDatabase", {editor_.dsn, database}), 0);

    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    QCOMPARE(pane()->lblTitle(0)->text(), database + " - Database Properties");
    QCOMPARE(pane()->Text("DATABASE_NAME"), database);
    QCOMPARE(pane()->Text("REMARKS"), remarks);
    QCOMPARE(pane()->Text("DRIVER_NAME"), driver);
    // For viewing, the drop-down holds the row's own driver and no other; the full list belongs to
    // adding and editing.
    QCOMPARE(Items(pane()->cboDropdown(0)), QStringList{driver});
    QCOMPARE(pane()->cboDropdown(0)->currentText(), driver);
    QVERIFY(!pane()->txtProperty(0)->isEnabled());
    QVERIFY(pane()->cmdAction()->isHidden());
    QVERIFY(button("DB Edit")->isEnabled());
    QVERIFY(!button("Undo")->isEnabled());
}

void tst_frmDatabase::systemDatabaseIsReadOnly_data()
{
    QTest::addColumn<bool>("edit");
    QTest::newRow("display") << false;
    QTest::newRow("edit") << true;
}

// Asking to edit the system database must end in the same locked state as asking to display it, so
// both ways in share one set of checks.
void tst_frmDatabase::systemDatabaseIsReadOnly()
{
    QFETCH(bool, edit);
    const QStringList before = editor_.db->Dump();
    if (edit)
        editor_.Main().PaneEdit("frmDatabase", {editor_.dsn, "KX"});
    else
        editor_.Main().PaneDisplay("frmDatabase", {editor_.dsn, "KX"});

    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Locked));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("KX - Database Properties"));
    QCOMPARE(pane()->cboDropdown(0)->currentText(), QStringLiteral("SYSTEM"));
    QVERIFY(!pane()->txtProperty(0)->isEnabled());
    QVERIFY(!pane()->cboDropdown(0)->isEnabled());
    for (const char *key : {"DB Add", "DB Edit", "DB Delete"})
        QVERIFY(!button(key)->isEnabled());
    // Both buttons are pressed although the pane is locked: neither may change its mode or write a
    // row, which the dump taken at the start confirms.
    click("OK");
    click("Cancel");
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Locked));
    QCOMPARE(editor_.db->Dump(), before);
}

void tst_frmDatabase::addInsertsAndTheFolderListsTheDatabase()
{
    editor_.Main().PaneAddNew("frmDatabase", {editor_.dsn});
    QCOMPARE(pane()->PendingAction(), QStringLiteral("DB Add"));
    QCOMPARE(pane()->lblTitle(0)->text(), "Add New Database to " + editor_.dsn);
    QCOMPARE(pane()->cmdAction()->text(), QStringLiteral("&Add"));
    const QStringList drivers = Items(pane()->cboDropdown(0));
    // The system's own driver and a blank entry are not on offer for a new database, and nothing
    // is chosen beforehand, so the user has to pick one.
    QVERIFY(!drivers.contains("SYSTEM"));
    QVERIFY(!drivers.contains(QString()));
    QCOMPARE(drivers.first(), QStringLiteral("AAA"));
    QCOMPARE(pane()->cboDropdown(0)->currentText(), QString());

    pane()->SetText("DATABASE_NAME", "D'ARCY");
    pane()->SetText("DISPLAY_NAME", "d'arcy");
    pane()->cboDropdown(0)->setCurrentIndex(0);
    pane()->SetText("REMARKS", "Mr D'Arcy's");
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);

    // Fields are joined by bars in table order: name, directory, driver, setup procedure, connect
    // string, remarks, display name. The three left empty therefore show as the gaps around AAA,
    // and the doubled apostrophe in the WHERE clause stands for a single one.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_DB WHERE DATABASE_NAME = 'D''ARCY'"),
             QStringList{"D'ARCY||AAA|||Mr D'Arcy's|d'arcy"});
    QVERIFY(editor_.Tree()->Find(dbKey("D'ARCY")));
    // After the insert the pane stays in add mode with its boxes emptied, instead of going on to
    // show the new row.
    QCOMPARE(pane()->PendingAction(), QStringLiteral("DB Add"));
    QCOMPARE(pane()->Text("DATABASE_NAME"), QString());
    // The pane waits for the next database, and what is typed next names it.
    QTest::keyClicks(QApplication::focusWidget(), "NEXT");
    QCOMPARE(pane()->Text("DATABASE_NAME"), QStringLiteral("NEXT"));
}

// Each row is good up to the check it is meant to fail. The name of two blanks counts as none;
// SALE2 with sale fails for the missing digit, not for its case; SALE2 with sale2 gets past the
// display name check, so the missing driver is what stops it.
void tst_frmDatabase::validationStopsAtTheFirstFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString display = "The Display Name (if used) MUST match the Database Name (exclusive of case).";
    QTest::newRow("no name") << "  " << "" << "AAA" << "Please give this Database a name." << "txtProperty(0)";
    QTest::newRow("name taken") << "SALES" << "" << "AAA"
                                << "This Datasource already contains a Database called 'SALES'" << "txtProperty(0)";
    QTest::newRow("system database") << "KX" << "" << "AAA"
                                     << "This Datasource already contains a Database called 'KX'" << "txtProperty(0)";
    QTest::newRow("display name differs") << "SALE2" << "sale" << "AAA" << display << "txtProperty(0)";
    QTest::newRow("no driver") << "SALE2" << "sale2" << "" << "Please select a Driver from the drop down list."
                               << "cboDropdown(0)";
}

void tst_frmDatabase::validationStopsAtTheFirstFailure()
{
    QFETCH(QString, name);
    QFETCH(QString, display);
    QFETCH(QString, driver);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    editor_.Main().PaneAddNew("frmDatabase", {editor_.dsn});
    pane()->SetText("DATABASE_NAME", name);
    pane()->SetText("DISPLAY_NAME", display);
    // The text is set directly, so the empty driver of the last row goes the same way as a listed
    // one.
    pane()->cboDropdown(0)->setEditText(driver);
    const QStringList before = editor_.db->Dump();
    // The answer is queued before OK is clicked because the message comes up within that click.
    editor_.Prompt().Answer(Prompt::Ok);
    click("OK");

    QCOMPARE(editor_.Questions(), QStringList{message});
    QCOMPARE(editor_.Prompt().Questions().first().icon, Prompt::Information);
    QCOMPARE(editor_.db->Dump(), before);
    QWidget *focused = pane()->findChild<QWidget *>(focus);
    // The focus may sit in a part of the named widget, as with the line edit inside an editable
    // combo box, so a child holding it counts too.
    QVERIFY(focused == QApplication::focusWidget() || focused->isAncestorOf(QApplication::focusWidget()));
}

void tst_frmDatabase::editKeepsAStoredDriverAndTheName()
{
    // GONE is put into the row without being added to the drivers, which leaves a stored value
    // that the list can't offer.
    editor_.db->Exec("UPDATE KX_DB SET DRIVER_NAME = 'GONE' WHERE DATABASE_NAME = 'SALES'");
    editor_.Main().PaneEdit("frmDatabase", {editor_.dsn, "SALES"});
    QCOMPARE(pane()->PendingAction(), QStringLiteral("DB Edit"));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("SALES - Edit Database Properties"));
    QCOMPARE(pane()->cboDropdown(0)->currentText(), QStringLiteral("GONE"));
    QVERIFY(!Items(pane()->cboDropdown(0)).contains("GONE"));
    // Showing a driver that isn't in the list must not count as a change: the key is unchanged and
    // there is nothing to undo yet.
    QVERIFY(!pane()->KeyChanged());
    QVERIFY(!button("Undo")->isEnabled());
    pane()->SetText("DEFAULT_DIRECTORY", "/elsewhere/o'sales");
    // Lower case is accepted here because the display name is compared with SALES without regard
    // to case.
    pane()->SetText("DISPLAY_NAME", "sales");
    click("OK");

    // GONE is still in the third field after saving, so an edit to other boxes doesn't blank or
    // replace a driver missing from the list.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_DB WHERE DATABASE_NAME = 'SALES'"),
             QStringList{"SALES|/elsewhere/o'sales|GONE|||The sales office's books|sales"});
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    QVERIFY(editor_.Tree()->Find(dbKey("SALES")));
}

void tst_frmDatabase::renameCarriesTheNameIntoTheDependentRows()
{
    // The counts are taken before the rename, so the test compares the moved rows with what was
    // there and needs no fixed numbers.
    const QString tables = editor_.db->Value("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME = 'SALES'");
    const QString columns = editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES'");
    // Opening the database's node first gives the rename a node in the tree to re-key.
    QVERIFY(editor_.Open(dbKey("SALES")));
    editor_.Main().PaneEdit("frmDatabase", {editor_.dsn, "SALES"});
    pane()->SetText("DATABASE_NAME", "SALES2");
    pane()->SetText("DISPLAY_NAME", "Sales2");
    click("OK");

    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_DB WHERE DATABASE_NAME = 'SALES'"), QStringLiteral("0"));
    QCOMPARE(editor_.db->Value("SELECT DISPLAY_NAME FROM KX_DB WHERE DATABASE_NAME = 'SALES2'"),
             QStringLiteral("Sales2"));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME = 'SALES2'"), tables);
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES2'"), columns);
    QVERIFY(!editor_.Tree()->Find(dbKey("SALES")));
    QVERIFY(editor_.Tree()->Find(dbKey("SALES2")));
    QCOMPARE(editor_.Tree()->Find(dbKey("SALES2"))->text(0), QStringLiteral("SALES2"));
    // The pane must take the new name as its row key, or a following edit would look for a row
    // that no longer exists.
    QCOMPARE(pane()->RowKey(), QStringLiteral("SALES2"));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("SALES2 - Database Properties"));
}

// On a data source without savepoints, whose driver does not see the data
// source end a transaction, the data source rolls the rename back at the
// second database privilege it carries over. Nothing ran after that point:
// every row stays under the old name, D'ARCY's privilege included, the
// dialog says that nothing of the change was written, and Retry writes
// nothing more.
// A database of tables, columns and privileges past two batches, renamed in
// its pane, on a data source whose driver builds every query's whole result
// before it hands over a row (the stand-in's default): its keys are read a
// batch at a time, before the pane's change opens its transaction and in
// it, and no query, before it or in it, finds more than a batch.
void tst_frmDatabase::renameBuildsABatchAtATimeInItsTransaction()
{
    // Two full batches and 500 rows more, so reading the keys can't end with the second batch.
    const int rows = 2 * KeyBatches::RowsPerBatch + 500;
    editor_.db->ExecScript(BulkRows::Database(rows));
    editor_.Main().PaneEdit("frmDatabase", {editor_.dsn, "BULK"});
    QVERIFY(TypeOverBox(pane(), "DATABASE_NAME", "BULK2"));
    QVERIFY(TypeOverBox(pane(), "DISPLAY_NAME", "BULK2"));
    // The click is run inside the watcher, which notes the largest result a query built; asking
    // for every query covers those sent before the transaction opens as well.
    const BuiltInTransaction::Watched built =
        BuiltInTransaction::During(Connections().Item(editor_.dsn)->db(), editor_.Path(), [&] { click("OK"); },
                                   BuiltInTransaction::Queries::Every);

    QCOMPARE(editor_.Responder().Errors().size(), 0);
    QCOMPARE(pane()->RowKey(), QStringLiteral("BULK2"));
    // On failure the watcher's own account is printed, as the bare number wouldn't say which query
    // was too large.
    QVERIFY2(built.largest <= KeyBatches::RowsPerBatch, qPrintable(built.said));
    // The expected counts follow the order of the tables in the loop below. The last is doubled
    // because the bulk data holds two table privileges for each table.
    const QStringList counts{QString::number(rows), QString::number(rows), QString::number(rows),
                             QString::number(2 * rows)};
    for (const QString &name : {QStringLiteral("BULK2"), QStringLiteral("BULK")}) {
        QStringList found;
        for (const char *table : {"KX_TABLE", "KX_COLUMN", "KX_DBPRV", "KX_TBLPRV"})
            found << editor_.db->Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DATABASE_NAME = '%2'")
                                           .arg(QLatin1String(table), name));
        // The new name must have the full counts and the old one four zeros; checking just the new
        // name would miss rows that were copied and not removed.
        QCOMPARE(found, name == QLatin1String("BULK") ? QStringList(4, QStringLiteral("0")) : counts);
    }
}

void tst_frmDatabase::aRenameTheDataSourceEndsKeepsEveryRow()
{
    // init has already started an ordinary session, which has to end before one without savepoints
    // can take its place.
    editor_.Finish();
    QVERIFY(editor_.StartWithoutSavepoints("NOSAVEPOINTS"));
    // The trigger counts inserts in FI: the first makes N 1 and passes, the second makes it 2 and
    // raises ROLLBACK, which ends the whole transaction and not just the statement. The count is
    // rolled back to 0 too, so an insert sent again would make N 1 and go through, and the dump
    // would show the stray row.
    editor_.db->ExecScript("CREATE TABLE FI (N INTEGER); INSERT INTO FI VALUES (0);"
                           "CREATE TRIGGER fi BEFORE INSERT ON KX_DBPRV BEGIN UPDATE FI SET N = N + 1; "
                           "SELECT RAISE(ROLLBACK, 'fi injected') WHERE (SELECT N FROM FI) >= 2; END;");
    const QString darcy = "SELECT COUNT(*) FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'D''ARCY'";
    QCOMPARE(editor_.db->Value(darcy), QStringLiteral("1"));
    // Taken after the table and trigger are made, so these are no difference between the two
    // dumps.
    const QStringList before = editor_.db->Dump();
    QVERIFY(editor_.Open(dbKey("SALES")));
    editor_.Main().PaneEdit("frmDatabase", {editor_.dsn, "SALES"});
    QWidget *name = pane()->txtProperty(0);
    QVERIFY(name->isEnabled());
    QTest::mouseClick(name, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), name);
    // Selecting the whole text first makes the typed name replace SALES instead of being added to
    // it.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, "SALES2");
    // The display name, next on the keyboard's way, must match it.
    QTest::keyClick(name, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pane()->txtProperty(6));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "Sales2");
    QCOMPARE(pane()->Text("DATABASE_NAME"), QStringLiteral("SALES2"));
    QCOMPARE(pane()->Text("DISPLAY_NAME"), QStringLiteral("Sales2"));
    editor_.Responder().Answer(ErrorResponder::Retry);
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);

    const QList<ScriptedResponder::Shown> &errors = editor_.Responder().Errors();
    // One error and no more: although Retry is the answer, the failed statement isn't met with a
    // second dialog.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().shownDescription.contains("fi injected"), qPrintable(errors.first().shownDescription));
    // The text has to carry both the data source's own message and the notice that the transaction
    // has ended.
    QVERIFY2(errors.first().shownDescription.contains(ErrorDetails::TransactionEndedMessage()),
             qPrintable(errors.first().shownDescription));
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(editor_.db->Value(darcy), QStringLiteral("1"));
    QVERIFY(editor_.Tree()->Find(dbKey("SALES")));
    QVERIFY(!editor_.Tree()->Find(dbKey("SALES2")));
}

// The database goes with its tables, columns and privileges, and the
// status bar is painted with each step's text before its statement runs:
// the five come within moments of each other with no event loop between
// them, and the statement of one, the columns of a large database, may
// run for seconds.
void tst_frmDatabase::deleteRemovesTheDependentRowsWithItsStatusTexts()
{
    // The node is opened so that there is something in the tree for the delete to take away.
    QVERIFY(editor_.Open(dbKey("O'HARA")));
    const QString otherTables = editor_.db->Value("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME <> 'O''HARA'");
    const QString files = editor_.db->Value("SELECT COUNT(*) FROM KX_FILE");
    // The label gets paint events just when the window is really on screen, so the test waits for
    // that before the recorder is set up.
    editor_.Main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor_.Main()));
    DeleteStatusRecorder status(editor_.Main().findChild<QLabel *>(QStringLiteral("Status")));
    editor_.Prompt().Answer(Prompt::Yes);
    editor_.Main().PaneDelete("frmDatabase", {editor_.dsn, "O'HARA"});

    QCOMPARE(editor_.Questions(), QStringList{"Are you sure you want to delete this database?"});
    for (const char *table : {"KX_DB", "KX_TABLE", "KX_COLUMN", "KX_DBPRV", "KX_TBLPRV"})
        QCOMPARE(
            editor_.db->Value(QStringLiteral("SELECT COUNT(*) FROM ") + table + " WHERE DATABASE_NAME = 'O''HARA'"),
            QStringLiteral("0"));
    // Databases other than O'HARA keep their tables, and files, which belong to no database, are
    // untouched.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME <> 'O''HARA'"), otherTables);
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FILE"), files);
    const QStringList steps{"Deleting Database", "Deleting Tables", "Deleting Columns",
                            "Deleting Database Privileges", "Deleting Table Privileges"};
    // Equal lists mean one DELETE for each step, in this order, each sent after its own text was
    // painted. A text set but not painted in time would show up here as the previous step's.
    QCOMPARE(status.texts, steps);
    QCOMPARE(editor_.Main().StatusText(), QStringLiteral("Ready"));
    QVERIFY(!editor_.Tree()->Find(dbKey("O'HARA")));
    QCOMPARE(Nodes().Item(dbKey("O'HARA")), nullptr);
}

// A failing statement of the five leaves every row where it was.
void tst_frmDatabase::deleteAnsweredNoWaitsForOk()
{
    // Answering No doesn't drop the request: the pane shows the database in delete mode, and OK
    // then carries the delete out.
    editor_.Prompt().Answer(Prompt::No);
    editor_.Main().PaneDelete("frmDatabase", {editor_.dsn, "SALES"});
    QCOMPARE(pane()->PendingAction(), QStringLiteral("DB Delete"));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("SALES - Delete Database"));

    // By the order of the steps the database row and its tables are already deleted when the
    // columns are refused, so an unchanged dump shows that those two were taken back.
    editor_.db->Exec("CREATE TRIGGER refuse BEFORE DELETE ON KX_COLUMN BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList before = editor_.db->Dump();
    editor_.Responder().Answer(Prompt::Ignore);
    click("OK");
    QCOMPARE(editor_.Responder().Errors().size(), 1);
    QCOMPARE(editor_.db->Dump(), before);

    editor_.db->Exec("DROP TRIGGER refuse");
    click("OK");
    // The question was asked once, at the start; pressing OK is itself the consent, both after the
    // failure and before it.
    QCOMPARE(editor_.Questions().size(), 1);
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TABLE WHERE DATABASE_NAME = 'SALES'"), QStringLiteral("0"));
}

// While adding, undo goes back to empty boxes; while editing, to the stored row. The pane keeps
// its mode in the second case and the button is disabled again in both.
void tst_frmDatabase::undoStartsAfresh()
{
    editor_.Main().PaneAddNew("frmDatabase", {editor_.dsn});
    pane()->SetText("DATABASE_NAME", "NEW");
    pane()->cboDropdown(0)->setCurrentIndex(0);
    QVERIFY(button("Undo")->isEnabled());
    click("Undo");
    QCOMPARE(pane()->Text("DATABASE_NAME"), QString());
    QCOMPARE(pane()->Text("DRIVER_NAME"), QString());
    QVERIFY(!button("Undo")->isEnabled());

    editor_.Main().PaneEdit("frmDatabase", {editor_.dsn, "SALES"});
    pane()->SetText("REMARKS", "changed");
    click("Undo");
    QCOMPARE(pane()->Text("REMARKS"), QStringLiteral("The sales office's books"));
    QCOMPARE(pane()->PendingAction(), QStringLiteral("DB Edit"));
    QVERIFY(!button("Undo")->isEnabled());
}

KX_TEST_MAIN(tst_frmDatabase)
#include "tst_frmDatabase.moc"
