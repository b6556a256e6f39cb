/*
 * Drives the record pane for one KX_FILE row through a whole editor session and checks the result
 * in the pane's own state, in the database rows and in the explorer tree. A test enters a mode
 * through the main window with PaneDisplay, PaneEdit, PaneAddNew or PaneDelete, changes fields,
 * and then commits or backs out through the tbrFile toolbar or the pane's action button. Where a
 * prompt or an error is expected, its answer is queued before the step that raises it. The tests
 * share one session member, which init starts and cleanup finishes, so each test begins on a fresh
 * session.
 */
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "NamesWithoutCase.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/AppInfo.h"
#include "core/Connections.h"
#include "core/FileFieldsMove.h"
#include "core/dao/StatementObserver.h"
#include "editors/files/frmFile.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

// QtTest calls each private slot as a test, apart from init and cleanup, which it runs around each
// test and each data row, and the _data slots, which supply those rows. A helper without
// parameters therefore belongs in the plain private section below, or it would be run as a test.
class tst_frmFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void displayShowsTheStoredRow_data();
    void displayShowsTheStoredRow();
    void textsAreCutToTheColumnAndMirrorTheDropdowns();
    void addInsertsAndTheFolderListsTheFile();
    void openStringTakesAPathTypedAndPasted();
    void validationStopsAtTheFirstFailure_data();
    void validationStopsAtTheFirstFailure();
    void editWithoutRenameUpdatesTheRowOnly();
    void renameCarriesTheNameIntoFieldsAndTables_data();
    void renameCarriesTheNameIntoFieldsAndTables();
    void renameWhoseInsertFailsLeavesEverythingAsBefore();
    void renameShowsTheHourglassAndWhatItDoes();
    void renameInOtherCapitalsWhereNamesIgnoreCase();
    void deleteAsksItsQuestions_data();
    void deleteAsksItsQuestions();
    void systemFileIsLockedForEditAndDelete_data();
    void systemFileIsLockedForEditAndDelete();
    void cancelAndUndo();
    void recordSizeFromTheFields_data();
    void recordSizeFromTheFields();
    void reachedFromTheTreeAndTheToolbar();

private:
    // Looks the form up on each call instead of keeping a pointer, so it still finds the right
    // pane after a test has finished its session and started another.
    frmFile *pane() const { return editor_.Loaded<frmFile>("frmFile"); }
    // Both key helpers read the data source name at the time of the call, so a key fits the
    // session that is running then.
    QString folderKey() const { return CatalogKeys::FilesFolder(editor_.dsn); }
    QString fileKey(const QString &file) const { return CatalogKeys::File(editor_.dsn, file); }
    // Presses a toolbar button by its key, such as OK, Undo or Cancel. The add tests commit
    // through cmdAction_Click instead, so both ways of committing are covered.
    void click(const QString &key) { editor_.Click(pane(), "tbrFile", key); }
    // Sets the four fields that the validation tests vary; open string and remarks stay as they
    // are. The drop-downs are filled through their edit text, so a test can enter something that
    // is no list entry, such as the single space used for a missing record type.
    void fill(const QString &name, const QString &organisation, const QString &type, const QString &size)
    {
        pane()->SetText("FILE_NAME", name);
        pane()->cboDropdown(0)->setEditText(organisation);
        pane()->cboDropdown(1)->setEditText(type);
        pane()->SetText("RECORD_SIZE", size);
    }

    // Holds the session, its data source name, the direct database access and the queued answers
    // for the test that is running.
    EditorSession editor_;
};

// A failing QVERIFY returns from init, and QtTest then skips the test function but still runs
// cleanup. Finish can therefore be called on a session that did not start fully.
void tst_frmFile::init()
{
    QVERIFY(editor_.Start("FILES"));
    QVERIFY(editor_.Open(folderKey()));
}

void tst_frmFile::cleanup() { editor_.Finish(); }

// One row for each of the two modes a plain display ends in here: View for an ordinary file,
// Locked for one of the catalog's own.
void tst_frmFile::displayShowsTheStoredRow_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("organisation");
    QTest::addColumn<QString>("remarks");
    QTest::newRow("ordinary file") << "O'BRIEN_LOG" << int(RecordPane::Mode::View) << "SEQUENTIAL"
                                   << "Mr O'Brien's audit trail";
    QTest::newRow("system file") << "FILE" << int(RecordPane::Mode::Locked) << "INDEXED" << QString();
}

// Displays a stored file and checks that the pane shows it without treating it as changed. File
// Edit and OK swap with the mode: an ordinary file offers File Edit with OK disabled, a locked one
// offers OK with File Edit disabled.
void tst_frmFile::displayShowsTheStoredRow()
{
    QFETCH(QString, file);
    QFETCH(int, mode);
    QFETCH(QString, organisation);
    QFETCH(QString, remarks);
    Store("Options", "Items", "0");
    QCOMPARE(editor_.Main().PaneDisplay("frmFile", {editor_.dsn, file}), 0);

    QCOMPARE(int(pane()->CurrentMode()), mode);
    QCOMPARE(pane()->lblTitle(0)->text(), file + " - File Properties");
    QCOMPARE(pane()->Text("FILE_NAME"), file);
    QCOMPARE(pane()->cboDropdown(0)->currentText(), organisation);
    QCOMPARE(pane()->Text("FILE_ORGANISATION"), organisation);
    // A null string means the data row states no expectation for the remarks. An empty but
    // non-null string would be compared.
    if (!remarks.isNull())
        QCOMPARE(pane()->Text("REMARKS"), remarks);
    // Filling the pane from the catalog must not count as typing, or a file that was merely looked
    // at would seem to have a new name waiting to be saved.
    QVERIFY(!pane()->KeyChanged());
    QVERIFY(pane()->PendingAction().isEmpty());
    QVERIFY(!pane()->txtProperty(0)->isEnabled());
    QVERIFY(pane()->cmdAction()->isHidden());
    auto *bar = editor_.Main().Toolbar("tbrFile");
    const auto enabled = [bar](const char *key) { return bar->findChild<QAction *>(key)->isEnabled(); };
    QCOMPARE(enabled("File Edit"), mode == int(RecordPane::Mode::View));
    QCOMPARE(enabled("OK"), mode == int(RecordPane::Mode::Locked));
    QVERIFY(!enabled("Undo"));

    // OK with no pending action commits nothing.
    const QStringList before = editor_.db->Dump();
    click("OK");
    QCOMPARE(editor_.db->Dump(), before);
}

// Checks how text gets into the pane: by SetText, by typing, and by way of the drop-downs, whose
// values are also held as field text.
void tst_frmFile::textsAreCutToTheColumnAndMirrorTheDropdowns()
{
    editor_.Main().PaneEdit("frmFile", {editor_.dsn, "ORDERS"});
    QVERIFY(!pane()->KeyChanged());
    QVERIFY(!pane()->cmdAction()->isEnabled());

    // Forty characters are set and 32 remain, the most the name field holds. The cut text still
    // differs from ORDERS, so the key counts as changed, and the action button and Undo become
    // available.
    pane()->SetText("FILE_NAME", QString(40, QLatin1Char('A')));
    QCOMPARE(pane()->Text("FILE_NAME"), QString(32, QLatin1Char('A')));
    QVERIFY(pane()->KeyChanged());
    QVERIFY(pane()->cmdAction()->isEnabled());
    QVERIFY(editor_.Main().Toolbar("tbrFile")->findChild<QAction *>("Undo")->isEnabled());

    // The box still holds the 32 letters set above; it is cleared so that the result comes from
    // the typed keys alone.
    auto *name = qobject_cast<QLineEdit *>(pane()->txtProperty(0));
    name->clear();
    QTest::keyClicks(name, "ab c'd");
    // Typed keys pass the name rule: letters become capitals, the space becomes an underscore and
    // the apostrophe is dropped, so ab c'd gives AB_CD. SetText does not apply this rule, which is
    // how other tests get an apostrophe into a name.
    QCOMPARE(name->text(), QStringLiteral("AB_CD"));

    // The mirroring is checked in both directions: a choice in the list reaches the field text,
    // and field text set from code reaches the drop-down, including when it is set back to empty.
    pane()->cboDropdown(0)->setCurrentIndex(1);
    QCOMPARE(pane()->Text("FILE_ORGANISATION"), QStringLiteral("RELATIVE"));
    pane()->SetText("RECORD_TYPE", "VARIABLE");
    QCOMPARE(pane()->cboDropdown(1)->currentText(), QStringLiteral("VARIABLE"));
    pane()->SetText("RECORD_TYPE", QString());
    QCOMPARE(pane()->cboDropdown(1)->currentText(), QString());
}

// Adds a file and follows it into the catalog row, the tree and the pane, which is left ready for
// the next file. The name and remarks hold an apostrophe and letters beyond ASCII, so quoting and
// encoding are exercised on the way.
void tst_frmFile::addInsertsAndTheFolderListsTheFile()
{
    editor_.Main().PaneAddNew("frmFile", {editor_.dsn});
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Adding));
    QCOMPARE(pane()->PendingAction(), QStringLiteral("File Add"));
    QCOMPARE(pane()->cmdAction()->text(), QStringLiteral("&Add"));
    // An untouched new record offers nothing to add yet; the button is available once a field has
    // been changed.
    QVERIFY(!pane()->cmdAction()->isEnabled());
    QVERIFY(pane()->cmdCalcRecordSize()->isHidden());

    const QString name = QStringLiteral("ZÜRICH'S_LOG");
    fill(name, "RELATIVE", "VARIABLE", "120");
    pane()->SetText("REMARKS", "Straße 'one'");
    pane()->cmdAction_Click();

    // The expected text is the row's columns joined by bars in table order: name, open string,
    // record size, organisation, record type, remarks. The open string was left blank, hence the
    // two bars after the name.
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = 'ZÜRICH''S_LOG'"),
             QStringList{"ZÜRICH'S_LOG||120|RELATIVE|VARIABLE|Straße 'one'"});
    QVERIFY(editor_.Tree()->Find(fileKey(name)));
    QCOMPARE(editor_.Tree()->SelectedItem(), editor_.Tree()->Find(fileKey(name)));
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Adding));
    // The pane goes on adding, alone, whatever pane the reading of the
    // folder showed on its way.
    QCOMPARE(editor_.Main().ActivePane(), pane());
    for (const QString &form : editor_.Main().LoadedForms())
        QCOMPARE(editor_.Main().LoadedForm(form)->isVisible(), form == "frmFile");
    QCOMPARE(pane()->Text("FILE_NAME"), QString());
    // An empty row key goes with an emptied name box: the pane has let go of the file just stored,
    // so the next commit concerns another one.
    QVERIFY(pane()->RowKey().isEmpty());
}

// The open string is the record file's path: neither typing nor pasting
// may change a character of it.
void tst_frmFile::openStringTakesAPathTypedAndPasted()
{
    editor_.Main().PaneAddNew("frmFile", {editor_.dsn});
    // Types into whatever has the focus, which also checks that a new record starts in the name
    // box. The small letters typed here are stored as INVOICE.
    QTest::keyClicks(QApplication::focusWidget(), "invoice");
    auto *open = qobject_cast<QLineEdit *>(pane()->txtProperty(1));
    QTest::keyClicks(open, "/data/sales/Invoice.dat");
    QCOMPARE(open->text(), QStringLiteral("/data/sales/Invoice.dat"));
    // Everything is selected so that the paste replaces the typed path. The two paths differ only
    // in the capital I, so a change of case on either way in would show.
    open->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("/data/sales/invoice.dat"));
    QTest::keyClick(open, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(open->text(), QStringLiteral("/data/sales/invoice.dat"));
    // The name already in the box is handed back to fill, which would otherwise overwrite it. The
    // open string is not among the fields fill sets, so the pasted path survives.
    fill(pane()->Text("FILE_NAME"), "INDEXED", "FIXED", "0");
    pane()->cmdAction_Click();

    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = 'INVOICE'"),
             QStringList{"INVOICE|/data/sales/invoice.dat|0|INDEXED|FIXED|"});
}

// Each row gives the field values, the one message expected and the object name of the control
// that must receive the focus. QtTest calls this before init, when no session is running yet.
void tst_frmFile::validationStopsAtTheFirstFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("organisation");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString range = "Record Size out of range.\r\nPlease enter a value between 0 and 65535.";
    // Everything is missing at once, yet only the name is complained of, which pins the name check
    // ahead of the others.
    QTest::newRow("no name, no organisation") << "" << "" << "" << "" << "Please give this File a name." << "txtProperty(0)";
    QTest::newRow("spaces only") << "   " << "INDEXED" << "FIXED" << "1" << "Please give this File a name." << "txtProperty(0)";
    QTest::newRow("no organisation") << "NEW" << "" << "FIXED" << "1" << "Please specify a File Organisation" << "cboDropdown(0)";
    // A single space counts as no record type, just as a name of spaces alone counts as no name.
    QTest::newRow("no record type") << "NEW" << "INDEXED" << " " << "1" << "Please specify a Record Type" << "cboDropdown(1)";
    // The data source name is not known while the rows are built, so %1 holds its place until the
    // test puts editor_.dsn there.
    QTest::newRow("name taken") << "ORDERS" << "INDEXED" << "FIXED" << "1"
                                << "The Datasource '%1' already contains a File definition called 'ORDERS'" << "txtProperty(0)";
    // The first value above the range; 65535, the highest one allowed, is stored by
    // editWithoutRenameUpdatesTheRowOnly.
    QTest::newRow("size above the bounds") << "NEW" << "INDEXED" << "FIXED" << "65536" << range << "txtProperty(2)";
    // An empty size is refused and not read as 0, although 0 itself is within the range.
    QTest::newRow("size empty") << "NEW" << "INDEXED" << "FIXED" << "" << range << "txtProperty(2)";
    QTest::newRow("size not whole") << "NEW" << "INDEXED" << "FIXED" << "12.5" << range << "txtProperty(2)";
    QTest::newRow("size not a number") << "NEW" << "INDEXED" << "FIXED" << "12x" << range << "txtProperty(2)";
}

// Tries to add a file with the values of the data row, and expects the one message, the typed name
// left as it was and the focus on the control at fault.
void tst_frmFile::validationStopsAtTheFirstFailure()
{
    QFETCH(QString, name);
    QFETCH(QString, organisation);
    QFETCH(QString, type);
    QFETCH(QString, size);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    editor_.Main().PaneAddNew("frmFile", {editor_.dsn});
    fill(name, organisation, type, size);
    editor_.ExpectRefusedCommit(pane(), "tbrFile", QString(message).replace("%1", editor_.dsn), "File Add");
    QCOMPARE(pane()->Text("FILE_NAME"), name);
    // The text, parentheses included, is the widget's object name, so renaming a control in the
    // pane breaks this lookup.
    QWidget *focused = pane()->findChild<QWidget *>(focus);
    QVERIFY(focused);
    // The keyboard may be held by the control itself or by a child inside it, so either is
    // accepted.
    QVERIFY(focused == QApplication::focusWidget() || focused->isAncestorOf(QApplication::focusWidget()));
}

// Changes two cells of a stored file under an unchanged name. The other columns and the file's
// four fields must come through untouched, and the pane goes back to View on the same tree node.
void tst_frmFile::editWithoutRenameUpdatesTheRowOnly()
{
    editor_.Main().PaneEdit("frmFile", {editor_.dsn, "ORDERS"});
    QCOMPARE(pane()->PendingAction(), QStringLiteral("File Edit"));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("ORDERS - Edit File Definition"));
    QVERIFY(!pane()->cmdCalcRecordSize()->isHidden());
    pane()->SetText("OPEN_STRING", "/elsewhere/orders.dat");
    pane()->SetText("RECORD_SIZE", "65535");
    click("OK");

    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_FILE WHERE FILE_NAME = 'ORDERS'"),
             QStringList{"ORDERS|/elsewhere/orders.dat|65535|INDEXED|FIXED|Order headers"});
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'ORDERS'"), QStringLiteral("4"));
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    QCOMPARE(editor_.Tree()->SelectedItem(), editor_.Tree()->Find(fileKey("ORDERS")));
}

// The counts are what the fixture's catalog holds under each old name: five fields and two tables
// for CUSTOMER, for example. They must be found in full under the new one.
void tst_frmFile::renameCarriesTheNameIntoFieldsAndTables_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("tables");
    QTest::newRow("plain") << "CUSTOMER" << "CLIENT" << 5 << 2;
    QTest::newRow("apostrophe and letters beyond ASCII") << "O'BRIEN_LOG" << "ÖBRIEN'S_ÄUDIT" << 2 << 1;
}

// Renames a file in the pane and checks that the file row, the fields, the tables, the tree node
// and the pane's row key have all moved to the new name.
void tst_frmFile::renameCarriesTheNameIntoFieldsAndTables()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(int, fields);
    QFETCH(int, tables);
    // The file's node is opened first, so the tree already holds it under its old key and the
    // rename has something to replace.
    QVERIFY(editor_.Open(fileKey(oldName)));
    editor_.Main().PaneEdit("frmFile", {editor_.dsn, oldName});
    pane()->SetText("FILE_NAME", newName);
    click("OK");

    // Doubles each apostrophe for use inside an SQL literal, so O'BRIEN_LOG becomes
    // 'O''BRIEN_LOG'. The name is taken by value because replace changes the string it is called
    // on.
    const auto quoted = [](QString name) { return "'" + name.replace("'", "''") + "'"; };
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME = " + quoted(oldName)),
             QStringLiteral("0"));
    // Reads the name back instead of counting rows, so its exact spelling is compared, including
    // the letters beyond ASCII.
    QCOMPARE(editor_.db->Value("SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME = " + quoted(newName)), newName);
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = " + quoted(newName)),
             QString::number(fields));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TABLE WHERE FILE_NAME = " + quoted(newName)),
             QString::number(tables));
    // The node's key contains the file name, so a renamed file stands under a different key; the
    // old key must be gone as well as the new one present.
    QVERIFY(!editor_.Tree()->Find(fileKey(oldName)));
    QTreeWidgetItem *node = editor_.Tree()->Find(fileKey(newName));
    QVERIFY(node);
    QCOMPARE(node->text(0), newName);
    QCOMPARE(Nodes().Item(fileKey(newName))->NodeData(), newName);
    QCOMPARE(pane()->RowKey(), newName);
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
}

// The rename and the pane's UPDATE are one change: the INSERT of the new
// row fails, Ignore is answered, and nothing of it stays.
void tst_frmFile::renameWhoseInsertFailsLeavesEverythingAsBefore()
{
    // Only an INSERT that carries the name CLIENT is refused. That it stops the rename shows that
    // the pane stores the new name as a new row and does not just change the name in the old one.
    editor_.db->Exec("CREATE TRIGGER refuse BEFORE INSERT ON KX_FILE WHEN NEW.FILE_NAME = 'CLIENT' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QVERIFY(editor_.Open(fileKey("CUSTOMER")));
    // Taken after the trigger is created, so that the trigger itself cannot count as a difference.
    const QStringList before = editor_.db->Dump();
    editor_.Main().PaneEdit("frmFile", {editor_.dsn, "CUSTOMER"});
    pane()->SetText("FILE_NAME", "CLIENT");
    pane()->SetText("REMARKS", "changed");
    editor_.Responder().Answer(Prompt::Ignore);
    click("OK");

    QCOMPARE(editor_.Responder().Errors().size(), 1);
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(pane()->PendingAction(), QStringLiteral("File Edit"));
    // The row key keeps the stored name while the box keeps the typed one, so the pane still knows
    // which row it is editing and the user's text is not lost.
    QCOMPARE(pane()->RowKey(), QStringLiteral("CUSTOMER"));
    QCOMPARE(pane()->Text("FILE_NAME"), QStringLiteral("CLIENT"));
    QVERIFY(editor_.Tree()->Find(fileKey("CUSTOMER")));
    QVERIFY(!editor_.Tree()->Find(fileKey("CLIENT")));
}

// While the fields move, the window shows the hourglass and says what it is
// doing; both are gone when the rename is done. The names of the fields are
// read before the pane's change opens its transaction, inside which a data
// source may hold every one of them at once.
void tst_frmFile::renameShowsTheHourglassAndWhatItDoes()
{
    QVERIFY(editor_.Open(fileKey("CUSTOMER")));
    editor_.Main().PaneEdit("frmFile", {editor_.dsn, "CUSTOMER"});
    // The edit is made with real keys: Ctrl+A selects the old name and the first letter typed
    // replaces it. The comparison makes sure that editing starts in the name box.
    QWidget *name = QApplication::focusWidget();
    QCOMPARE(name, pane()->txtProperty(0));
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, "CLIENT");
    // This is the connection the data source is registered with, not the test's direct access, so
    // InTransaction reports on the transaction that the pane opens.
    const Database &db = Connections().Item(editor_.dsn)->db();
    const QString names = FileFieldsMove::NamesQuery(QStringLiteral("CUSTOMER"));
    QStringList seen;
    QList<bool> namesReadInTransaction;
    StatementObserver::Watch([&](const QString &sql) {
        if (!sql.contains(QLatin1String("KX_FIELD")))
            return;
        // The exact text of the query separates the reading of the field names from the other
        // statements on KX_FIELD that are also recorded below.
        if (sql == names)
            namesReadInTransaction << db.InTransaction();
        // Without an override cursor the shape is noted as -1, so a statement run without the
        // hourglass stands out in the list.
        const QCursor *cursor = QGuiApplication::overrideCursor();
        seen << QString::number(cursor ? int(cursor->shape()) : -1) + QLatin1Char(' ') + editor_.Main().StatusText();
    });
    click("OK");
    // The watcher refers to local variables of this test, so it must be taken off before they go
    // out of scope.
    StatementObserver::Watch({});

    // The list holds one entry for each time the names were read, so this asks for a single read
    // as well as for one outside a transaction.
    QCOMPARE(namesReadInTransaction, QList<bool>{false});

    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'CLIENT'"), QStringLiteral("5"));
    const QString moving = QString::number(int(Qt::WaitCursor)) + QStringLiteral(" Renaming File 'CUSTOMER' to 'CLIENT'");
    // With nothing recorded, the comparison below would set two empty lists against each other and
    // pass, so this makes sure that some statement was seen.
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen, QStringList(seen.size(), moving));
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(editor_.Main().StatusText(), QStringLiteral("Ready"));
}

// On a data source whose "=" ignores case, a file another tool named in
// small letters, renamed to its name in capitals as the name box takes it,
// stands under the new spelling with its fields and tables, as it does
// anywhere else.
void tst_frmFile::renameInOtherCapitalsWhereNamesIgnoreCase()
{
    // The session from init stands on an ordinary catalog; this test needs one prepared in
    // advance, so it finishes that session and starts its own.
    editor_.Finish();
    QVERIFY(editor_.Start("NOCASE", [&] {
        const QString path = TestFixture::Folder() + QLatin1Char('/') + editor_.dsn + QStringLiteral(".db");
        NamesWithoutCase::Make(path);
        // Fields and tables refer to their file by its name, so the spelling is changed in all
        // three places to keep the catalog consistent before the pane sees it.
        DirectCatalog(path).ExecScript("UPDATE KX_FILE SET FILE_NAME = 'Customer' WHERE FILE_NAME = 'CUSTOMER';"
                                       "UPDATE KX_FIELD SET FILE_NAME = 'Customer' WHERE FILE_NAME = 'CUSTOMER';"
                                       "UPDATE KX_TABLE SET FILE_NAME = 'Customer' WHERE FILE_NAME = 'CUSTOMER';");
    }));
    QVERIFY(editor_.Open(folderKey()));
    QVERIFY(editor_.Open(fileKey("Customer")));
    editor_.Main().PaneEdit("frmFile", {editor_.dsn, "Customer"});
    QWidget *name = QApplication::focusWidget();
    QCOMPARE(name, pane()->txtProperty(0));
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    // The name box turns the keys into CUSTOMER, so old and new name differ only in their
    // capitals, and to this data source they are equal.
    QTest::keyClicks(name, "customer");
    click("OK");

    QCOMPARE(editor_.Responder().Errors().size(), 0);
    // Matching the small letters shows that this catalog does ignore case; the single value
    // returned shows that one row is left and how it is spelled.
    QCOMPARE(editor_.db->Rows("SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME = 'customer'"), QStringList{"CUSTOMER"});
    // COLLATE BINARY makes the comparison exact, so rows still spelled Customer would not be
    // counted.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FIELD WHERE FILE_NAME = 'CUSTOMER' COLLATE BINARY"),
             QStringLiteral("5"));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TABLE WHERE FILE_NAME = 'CUSTOMER' COLLATE BINARY"),
             QStringLiteral("2"));
    QCOMPARE(pane()->RowKey(), QStringLiteral("CUSTOMER"));
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    QTreeWidgetItem *node = editor_.Tree()->Find(fileKey("CUSTOMER"));
    QVERIFY(node);
    QCOMPARE(node->text(0), QStringLiteral("CUSTOMER"));
}

// The questions come in a fixed order: whether to delete at all, whether to lose the fields,
// whether to go on although a table uses the file. A No ends the sequence, so the expected list
// stops at the question it answered.
void tst_frmFile::deleteAsksItsQuestions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("deleted");
    const QString sure = "Are you sure you want to delete this File?";
    const QString customer = "Deleteing the File 'CUSTOMER' will also remove the 5 Fields attached to it.\r\n\r\n"
                             "Are you sure you wish to delete this File?";
    const QString used = "Warning this file is referenced by Table 'CUSTOMERS'\r\nAre you sure you want to remove it?";
    const int yes = Prompt::Yes;
    const int no = Prompt::No;
    // Two tables present CUSTOMER, yet a single question is asked about them, and it names
    // CUSTOMERS.
    QTest::newRow("yes to all") << "CUSTOMER" << QList<int>{yes, yes, yes} << QStringList{sure, customer, used} << true;
    QTest::newRow("no at once") << "CUSTOMER" << QList<int>{no} << QStringList{sure} << false;
    QTest::newRow("no to the fields") << "CUSTOMER" << QList<int>{yes, no} << QStringList{sure, customer} << false;
    QTest::newRow("no to the table") << "CUSTOMER" << QList<int>{yes, yes, no} << QStringList{sure, customer, used}
                                     << false;
    // The question about the fields is asked even when there are none, with a count of 0, while
    // the one about tables is left out.
    QTest::newRow("no fields, no tables")
        << "LONE" << QList<int>{yes, yes}
        << QStringList{sure, "Deleteing the File 'LONE' will also remove the 0 Fields attached to it.\r\n\r\n"
                             "Are you sure you wish to delete this File?"}
        << true;
}

// Answers the questions as the data row says, then checks either that the file and its fields are
// gone or that the database is unchanged and the delete is still pending.
void tst_frmFile::deleteAsksItsQuestions()
{
    QFETCH(QString, file);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, deleted);
    editor_.db->Exec("INSERT INTO KX_FILE VALUES ('LONE', '', 0, 'INDEXED', 'FIXED', '')");
    // The folder was opened in init, before LONE was inserted. Collapsing it lets the next line
    // expand it again and find the new file.
    editor_.Tree()->SetExpanded(editor_.Tree()->Find(folderKey()), false);
    QVERIFY(editor_.Open(fileKey(file)));
    const QStringList before = editor_.db->Dump();
    for (int answer : answers)
        editor_.Prompt().Answer(answer);
    editor_.Main().PaneDelete("frmFile", {editor_.dsn, file});

    QCOMPARE(editor_.Questions(), asked);
    const QString where = " WHERE FILE_NAME = '" + file + "'";
    if (deleted) {
        QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FILE" + where), QStringLiteral("0"));
        QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_FIELD" + where), QStringLiteral("0"));
        QVERIFY(!editor_.Tree()->Find(fileKey(file)));
        // The node must leave the registry of nodes too, not only the visible tree.
        QCOMPARE(Nodes().Item(fileKey(file)), nullptr);
    } else {
        QCOMPARE(editor_.db->Dump(), before);
        QVERIFY(editor_.Tree()->Find(fileKey(file)));
        // Answering No does not send the pane back to View: it stays on the delete, under the
        // delete title.
        QCOMPARE(pane()->PendingAction(), QStringLiteral("File Delete"));
        QCOMPARE(pane()->lblTitle(0)->text(), file + " - Delete File Definition");
    }
    // The tables that presented the file keep it.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_TABLE WHERE FILE_NAME = 'CUSTOMER'"), QStringLiteral("2"));
}

void tst_frmFile::systemFileIsLockedForEditAndDelete_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("edit") << false;
    QTest::newRow("delete") << true;
}

// Asks for an edit or a delete of one of the catalog's own files and expects a plain locked
// display: no question, the properties title, disabled boxes and an OK that writes nothing.
void tst_frmFile::systemFileIsLockedForEditAndDelete()
{
    QFETCH(bool, remove);
    Store("Options", "SysTables", "1");
    const QStringList before = editor_.db->Dump();
    if (remove)
        editor_.Main().PaneDelete("frmFile", {editor_.dsn, "FILE"});
    else
        editor_.Main().PaneEdit("frmFile", {editor_.dsn, "FILE"});

    QVERIFY(editor_.Questions().isEmpty());
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Locked));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("FILE - File Properties"));
    QVERIFY(!pane()->txtProperty(0)->isEnabled());
    click("OK");
    QCOMPARE(editor_.db->Dump(), before);
}

// Undo and Cancel differ in what they leave behind. Undo puts the values back and keeps the mode,
// blank in an add and the stored row in an edit; Cancel in an edit drops the changes and returns
// to View.
void tst_frmFile::cancelAndUndo()
{
    auto *undo = editor_.Main().Toolbar("tbrFile")->findChild<QAction *>("Undo");
    editor_.Main().PaneAddNew("frmFile", {editor_.dsn});
    fill("NEW", "RELATIVE", "FIXED", "5");
    QVERIFY(undo->isEnabled());
    click("Undo");
    QCOMPARE(pane()->Text("FILE_NAME"), QString());
    // The drop-down and the field text that mirrors it are both checked, as clearing one alone
    // would leave the other to be saved.
    QCOMPARE(pane()->cboDropdown(0)->currentText(), QString());
    QCOMPARE(pane()->Text("FILE_ORGANISATION"), QString());
    QVERIFY(!undo->isEnabled());

    editor_.Main().PaneEdit("frmFile", {editor_.dsn, "ORDERS"});
    pane()->SetText("FILE_NAME", "OTHER");
    pane()->SetText("OPEN_STRING", "x");
    click("Undo");
    QCOMPARE(pane()->Text("FILE_NAME"), QStringLiteral("ORDERS"));
    QCOMPARE(pane()->Text("OPEN_STRING"), QStringLiteral("/data/sales/orders.dat"));
    QCOMPARE(pane()->PendingAction(), QStringLiteral("File Edit"));
    QVERIFY(!undo->isEnabled());

    pane()->SetText("OPEN_STRING", "y");
    click("Cancel");
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    QCOMPARE(pane()->Text("OPEN_STRING"), QStringLiteral("/data/sales/orders.dat"));
    QCOMPARE(editor_.db->Value("SELECT OPEN_STRING FROM KX_FILE WHERE FILE_NAME = 'ORDERS'"),
             QStringLiteral("/data/sales/orders.dat"));
}

// CUSTOMER's fields add up to 86, the same figure the grid's record size button is tested for. A
// file without fields gives 0.
void tst_frmFile::recordSizeFromTheFields_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("size");
    QTest::newRow("fields") << "CUSTOMER" << "86";
    QTest::newRow("no fields") << "LONE" << "0";
}

void tst_frmFile::recordSizeFromTheFields()
{
    QFETCH(QString, file);
    QFETCH(QString, size);
    // The stored size of 77 differs from the expected 0, so the 0 can only come from the
    // calculation.
    editor_.db->Exec("INSERT INTO KX_FILE VALUES ('LONE', '', 77, 'INDEXED', 'FIXED', '')");
    editor_.Main().PaneEdit("frmFile", {editor_.dsn, file});
    // No file of this name is stored. The result for CUSTOMER is still 86, so the fields are
    // looked up under the stored name and not under the one in the box.
    pane()->SetText("FILE_NAME", "TYPED_SINCE");
    pane()->cmdCalcRecordSize()->click();
    QCOMPARE(pane()->Text("RECORD_SIZE"), size);
    QVERIFY(pane()->cmdAction()->isEnabled());
}

// A node picked in the tree shows its pane with its band; the band's
// buttons reach the active pane.
void tst_frmFile::reachedFromTheTreeAndTheToolbar()
{
    QTreeWidgetItem *node = Open(editor_.Tree(), fileKey("ORDERS"));
    QVERIFY(node);
    // These two steps stand in for the user's pick: the node is made the explorer's current item,
    // and DisplayNode then shows the pane that belongs to it.
    editor_.session->Explorer().CurrentItem() = editor_.session->Explorer().NodeToDragItem(node);
    editor_.session->Explorer().DisplayNode();
    QCOMPARE(editor_.Main().ActivePane(), static_cast<Pane *>(pane()));
    // Picking a file in the tree opens it for editing straight away, unlike PaneDisplay, which
    // ends in View.
    QCOMPARE(pane()->PendingAction(), QStringLiteral("File Edit"));
    QToolBar *band = editor_.Main().Toolbar("tbrFile");
    QVERIFY(!band->isHidden());

    band->findChild<QAction *>("Cancel")->trigger();
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    band->findChild<QAction *>("File Add")->trigger();
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Adding));
    QCOMPARE(pane()->lblTitle(0)->text(), "Add New File Definition to " + editor_.dsn);
    // Cancelling an add has no stored record to fall back on, so the list of files comes up
    // instead and its toolbar replaces this one.
    band->findChild<QAction *>("Cancel")->trigger();
    QCOMPARE(editor_.Main().ActivePane()->FormName(), QStringLiteral("frmFiles"));
    QVERIFY(!editor_.Main().Toolbar("tbrFiles")->isHidden());
    QVERIFY(band->isHidden());

    editor_.session->Explorer().CurrentItem() = editor_.session->Explorer().NodeToDragItem(node);
    editor_.session->Explorer().DisplayNode();
    // Up1 leads from the file to the folder that holds it, moving the pane and the tree's
    // selection together.
    band->findChild<QAction *>("Up1")->trigger();
    QCOMPARE(editor_.Main().ActivePane()->FormName(), QStringLiteral("frmFiles"));
    QCOMPARE(editor_.Tree()->SelectedItem(), editor_.Tree()->Find(folderKey()));
}

// The class with Q_OBJECT is defined in this source file, so the generated .moc must be included
// here, after the definition.
KX_TEST_MAIN(tst_frmFile)
#include "tst_frmFile.moc"
