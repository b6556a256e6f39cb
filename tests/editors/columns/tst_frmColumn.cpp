/*
 * Drives the column record pane frmColumn through whole user actions and checks the outcome in
 * four places: the catalog rows, the prompts asked, the tree nodes and the pane's mode. The shared
 * EditorSession is started before a test and finished after it, so a test may change the catalog
 * freely. A typical test opens the pane through the main window's PaneAddNew, PaneEdit,
 * PaneDisplay or PaneDelete, fills boxes by column name, queues the answers to expected prompts,
 * and then presses the action button. Answers have to be queued before the press, because the
 * questions come up inside that call. Rows are read back as joined text, so one comparison covers
 * many columns.
 */
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/AppInfo.h"
#include "editors/columns/frmColumn.h"
#include "editors/columns/frmColumns.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/commands/ObjectMenus.h"
#include "shell/window/mdiMain.h"
#include "shell/panes/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QClipboard>
#include <QToolBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;
using namespace TreeTestSupport;

// The column record pane over a real catalog. CUSTOMERS of SALES maps the
// file CUSTOMER and carries the special column ROWID under number 1 beside
// its ordinary column 1, CUST_NO; the test gives the file a field PHONE
// that no column maps yet.
class tst_frmColumn : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function and again before each data row, so the rows of a
    // data-driven test do not see each other's changes.
    void init();
    void cleanup();

    void displayShowsTheStoredRow();
    void systemDatabaseIsLocked();
    void addTakesTheTypeDefaults_data();
    void addTakesTheTypeDefaults();
    void characterTypeOpensTheGovernedControls();
    void typeAheadKeyByKey_data();
    void typeAheadKeyByKey();
    void textNamingNoTypeAppliesNothing();
    void validationInOrder_data();
    void validationInOrder();
    void editChecksAgainstTheOtherColumns_data();
    void editChecksAgainstTheOtherColumns();
    void editKeepsTheStoredValuesAndKeepsItsRadix();
    void remarksAloneKeepEveryStoredValue_data();
    void remarksAloneKeepEveryStoredValue();
    void columnOneEditableBesideASpecialColumn();
    void renameRekeysTheRowAndTheNode();
    void deleteAsksAboutTheCriteria_data();
    void deleteAsksAboutTheCriteria();
    void undoAndCancel();
    void vanishedRowAndNoConnection();
    void aColumnWithoutANameShowsAsAnyOther_data();
    void aColumnWithoutANameShowsAsAnyOther();
    void addFromTheColumnsFolderMenu();
    void renameWithApostrophesAndNoNodeInTheTree();

private:
    // Looked up again at each call instead of being stored, since the pane is loaded by the main
    // window in the course of a test. Tests that open it with PaneAddNew check it for null before
    // the first use.
    frmColumn *pane() const { return editor_.Loaded<frmColumn>("frmColumn"); }
    // The keys contain the session's dsn, so these two helpers give usable keys after
    // editor_.Start and not before.
    QString folderKey(const QString &db, const QString &table) const
    {
        return CatalogKeys::ColumnsFolder(editor_.dsn, db, table);
    }
    QString columnKey(const QString &db, const QString &table, const QString &column) const
    {
        return CatalogKeys::Column(editor_.dsn, db, table, column);
    }
    // The key is the toolbar button's name, such as "Column Edit" or "Undo". The action is
    // returned so that a test can ask whether it is enabled without pressing it.
    QAction *button(const QString &key) const { return editor_.Button("tbrColumn", key); }
    void click(const QString &key) { editor_.Click(pane(), "tbrColumn", key); }
    // Picks an entry as a user does. setCurrentIndex changes the text but does not emit activated,
    // which Qt keeps for user choices, so the signal is emitted by hand. The QVERIFY2 leaves this
    // helper alone, not the test that called it.
    void choose(int combo, const QString &text)
    {
        QComboBox *box = pane()->cboDropdown(combo);
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // A new column of CUSTOMERS filled with a valid record, then changed
    // by the row's pairs of column and text.
    void addColumn(const QStringList &changes)
    {
        // The order matters: the pane must be loaded before its boxes are filled, and INTEGER is
        // chosen before the changes so that a change to LENGTH or PRECISION comes after the type
        // has written its own values.
        editor_.Main().PaneAddNew("frmColumn", {editor_.dsn, "SALES", "CUSTOMERS"});
        QVERIFY(pane());
        pane()->cboDropdown(0)->setEditText("PHONE");
        pane()->SetText("COLUMN_NAME", "PHONE");
        choose(1, "INTEGER");
        // Walks the list two at a time. {"SQL_TYPE_NAME", "CHAR", "LENGTH", "65536"} first
        // switches the type and then sets the length. The bound i + 1 keeps the loop from reading
        // past an unpaired last entry, and an empty list leaves the valid record as it is.
        for (qsizetype i = 0; i + 1 < changes.size(); i += 2) {
            // The field and the type are edited through their drop-downs, so that the pane reacts
            // to the changed text as it does to typing; the other columns are set straight through
            // SetText.
            if (changes[i] == "FIELD_NAME")
                pane()->cboDropdown(0)->setEditText(changes[i + 1]);
            else if (changes[i] == "SQL_TYPE_NAME")
                pane()->cboDropdown(1)->setEditText(changes[i + 1]);
            else
                pane()->SetText(changes[i], changes[i + 1]);
        }
    }
    // Every stored value of the column of ORDERS but its remarks.
    QStringList allButRemarks(const QString &column)
    {
        // The fixed column list makes two calls comparable as a before and after picture. The
        // column name goes into the statement as it is, so it must not contain an apostrophe.
        return editor_.db->Rows(
            "SELECT DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, SQL_TYPE_NAME, LENGTH, "
            "PRECISION, SCALE, NULLABLE, UNSIGNED_ATTRIBUTE, UPDATABLE, VISIBLE, MONEY, AUTO_INCREMENT, "
            "CASE_SENSITIVE, SEARCHABLE, RADIX, DEFAULT_VALUE, SETFILEPARAMETER, COLUMN_TYPE, DISPLAY_NAME "
            "FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS' AND COLUMN_NAME = '" +
            column + "'");
    }
    // The values a type governs, as the pane's boxes hold them and as the
    // type catalog gives them.
    QString governedBoxes() const
    {
        // Has to list the same six columns in the same order as governedValues, because the two
        // texts are compared directly. An INTEGER column with its type's own values reads
        // 4|10|1|0|0|2.
        QStringList values;
        for (const char *column : {"LENGTH", "PRECISION", "NULLABLE", "UNSIGNED_ATTRIBUTE", "MONEY", "SEARCHABLE"})
            values << pane()->Text(column);
        return values.join('|');
    }
    // Takes the table as an argument because the six columns have the same names in KX_COLUMN and
    // in KX_SQLDT, so one query reads either the stored column or its type's defaults.
    QString governedValues(const QString &table, const QString &condition)
    {
        return editor_.db->Value("SELECT LENGTH || '|' || PRECISION || '|' || NULLABLE || '|' || UNSIGNED_ATTRIBUTE "
                                 "|| '|' || MONEY || '|' || SEARCHABLE FROM " + table + " WHERE " + condition);
    }
    // The seven flags are joined without a separator, in the order NULLABLE, UNSIGNED_ATTRIBUTE,
    // UPDATABLE, VISIBLE, MONEY, AUTO_INCREMENT, CASE_SENSITIVE. 1011000 therefore means nullable,
    // updatable and visible. SEARCHABLE, RADIX, COLUMN_TYPE and REMARKS follow, each behind its
    // own bar.
    QString row(const QString &table, const QString &column)
    {
        return editor_.db->Value(
            "SELECT COLUMN_NUMBER || '|' || FIELD_NAME || '|' || SQL_TYPE_NAME || '|' || LENGTH || '|' || "
            "PRECISION || '|' || SCALE || '|' || NULLABLE || UNSIGNED_ATTRIBUTE || UPDATABLE || VISIBLE "
            "|| MONEY || AUTO_INCREMENT || CASE_SENSITIVE || '|' || SEARCHABLE || '|' || RADIX || '|' "
            "|| COLUMN_TYPE || '|' || REMARKS FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' AND "
            "TABLE_NAME = '" + table + "' AND COLUMN_NAME = '" + column + "'");
    }

    // One session object serves the whole test class; init starts it anew and cleanup finishes it,
    // so what a test keeps from it does not outlive that test.
    EditorSession editor_;
};

void tst_frmColumn::init()
{
    // The lambda works on editor_.db, so Start must have the catalog open by the time it calls it.
    // The inserted PHONE brings the field list of CUSTOMERS to the six entries that
    // addTakesTheTypeDefaults counts.
    QVERIFY(editor_.Start("COLUMN", [this] {
        // remarksAloneKeepEveryStoredValue stores 1 here before it clicks a node and then finds
        // the pane in editing mode; the other tests run with 0.
        Store("Options", "Items", "0");
        editor_.db->Exec(
            "INSERT INTO KX_FIELD VALUES ('CUSTOMER', 6, 'PHONE', 'BINARY_INTEGER', 86, 4, 10, 0, 0, '', '', '')");
    }));
    // Opening both folders puts their column nodes into the tree. The tests that look for a node
    // added, renamed or deleted depend on these nodes being there from the start.
    QVERIFY(editor_.Open(folderKey("SALES", "CUSTOMERS")));
    QVERIFY(editor_.Open(folderKey("SALES", "ORDERS")));
}

// Qt Test calls this after a failed test too, so a check that returns early still leaves the
// session finished.
void tst_frmColumn::cleanup() { editor_.Finish(); }

void tst_frmColumn::displayShowsTheStoredRow()
{
    // PaneDisplay returns 0 when the row was found and shown; vanishedRowAndNoConnection covers
    // the -1 of a missing row.
    QCOMPARE(editor_.Main().PaneDisplay("frmColumn", {editor_.dsn, "SALES", "CUSTOMERS", "CREDIT"}), 0);
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("CUSTOMERS.CREDIT - Column Properties"));
    // The stored values stand, though the type DECIMAL has others.
    QCOMPARE(pane()->Text("LENGTH"), QStringLiteral("4"));
    QCOMPARE(pane()->Text("PRECISION"), QStringLiteral("8"));
    QCOMPARE(pane()->cboDropdown(1)->currentText(), QStringLiteral("DECIMAL"));
    QCOMPARE(pane()->cboDropdown(0)->currentText(), QStringLiteral("CREDIT"));
    // In view mode the field list holds just the stored field. Adding to the same table lists six.
    QCOMPARE(pane()->cboDropdown(0)->count(), 1);
    // The third drop-down shows words for a code: the stored 2 appears as "All except LIKE", while
    // the box behind it keeps the number that is written back.
    QCOMPARE(pane()->cboDropdown(2)->currentText(), QStringLiteral("All except LIKE"));
    QCOMPARE(pane()->Text("SEARCHABLE"), QStringLiteral("2"));
    // NULLABLE, UPDATABLE, VISIBLE and MONEY are 1; a radix of 10 is no tick.
    QList<int> ticked;
    // The indexes 1, 3, 4 and 5 belong to the four columns named above, in that order. Box 8
    // belongs to RADIX, so its absence from the list is what shows that 10 is not taken as a tick.
    for (int i = 0; i < 9; ++i)
        if (pane()->chkProperty(i)->isChecked())
            ticked << i;
    QCOMPARE(ticked, QList<int>({1, 3, 4, 5}));
    QCOMPARE(pane()->Text("RADIX"), QStringLiteral("10"));
    // View mode offers no way to change the row except the Edit button. isHidden reads the
    // button's own hidden state, where a test for not visible would also pass if just the window
    // around it were hidden.
    QVERIFY(!pane()->chkProperty(1)->isEnabled());
    QVERIFY(!pane()->cmdNextColumnNumber()->isEnabled());
    QVERIFY(pane()->cmdAction()->isHidden());
    QVERIFY(button("Column Edit")->isEnabled());
}

void tst_frmColumn::systemDatabaseIsLocked()
{
    // Taken before the kx row goes in, so the final comparison holds only if that row is removed
    // again and the locked pane has written nothing.
    const QStringList before = editor_.db->Dump();
    // The system database is exactly "KX": a database kx is an ordinary one.
    editor_.db->Exec(
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, SQL_TYPE_NAME, COLUMN_TYPE) "
        "VALUES ('kx', 'T', 1, 'C', 'CHAR', 0)");
    QCOMPARE(editor_.Main().PaneDisplay("frmColumn", {editor_.dsn, "kx", "T", "C"}), 0);
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    // Without this delete the dump at the end would differ from the first one through the test's
    // own row.
    editor_.db->Exec("DELETE FROM KX_COLUMN WHERE DATABASE_NAME = 'kx'");

    // Editing is asked for, yet the pane comes up in Locked mode: the database name decides, not
    // the call that opened it.
    editor_.Main().PaneEdit("frmColumn", {editor_.dsn, "KX", "KX_FILE", "FILE_NAME"});
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Locked));
    for (const char *key : {"Column Add", "Column Edit", "Column Delete"})
        QVERIFY(!button(key)->isEnabled());
    QVERIFY(!pane()->txtProperty(2)->isEnabled());
    QVERIFY(!pane()->chkProperty(4)->isEnabled());
    // OK is pressed even though the pane is locked, to show through the dump that this path leaves
    // the catalog as it was.
    click("OK");
    QCOMPARE(editor_.db->Dump(), before);
}

void tst_frmColumn::addTakesTheTypeDefaults_data()
{
    // An empty length means that the test leaves the LENGTH box to the type. The stored text has
    // the layout that row() builds.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("stored");
    // Number 6 follows CREDIT; INTEGER brings 4, 10, its flags, code 2 and
    // radix 10; VISIBLE and UPDATABLE start ticked.
    QTest::newRow("INTEGER") << "INTEGER" << "" << "6|PHONE|INTEGER|4|10|0|1011000|2|10|0|it's new";
    // A character type brings no values of its own, so the flags are the two starting ticks,
    // 0011000, and the search code and radix stay 0. The 30 typed as length is stored a second
    // time as precision.
    QTest::newRow("VARCHAR takes its length as precision")
        << "VARCHAR" << "30" << "6|PHONE|VARCHAR|30|30|0|0011000|0|0|0|it's new";
    // Read flag by flag, 0111010 is not nullable, unsigned, updatable, visible, no money, auto
    // increment, not case sensitive.
    QTest::newRow("COUNTER") << "COUNTER" << "" << "6|PHONE|COUNTER|4|10|0|0111010|2|10|0|it's new";
}

void tst_frmColumn::addTakesTheTypeDefaults()
{
    QFETCH(QString, type);
    QFETCH(QString, length);
    QFETCH(QString, stored);
    editor_.Main().PaneAddNew("frmColumn", {editor_.dsn, "SALES", "CUSTOMERS"});
    QVERIFY(pane());
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("Add New Column to SALES"));
    QCOMPARE(pane()->Text("DATABASE_NAME"), QStringLiteral("SALES"));
    QVERIFY(!pane()->txtProperty(0)->isEnabled());
    QCOMPARE(pane()->Text("VISIBLE"), QStringLiteral("1"));
    QVERIFY(pane()->chkProperty(3)->isChecked());
    QCOMPARE(pane()->Text("COLUMN_TYPE"), QStringLiteral("0"));
    QCOMPARE(pane()->cmdAction()->text(), QStringLiteral("&Add"));
    // The action button and Undo stay disabled until something has been entered; the starting
    // ticks and the filled-in database name do not count as a change.
    QVERIFY(!pane()->cmdAction()->isEnabled());
    QVERIFY(!button("Undo")->isEnabled());
    // The type list comes from the catalog, so a loose lower bound is enough to show that it was
    // filled.
    QVERIFY(pane()->cboDropdown(1)->count() > 10);
    QCOMPARE(pane()->cboDropdown(0)->count(), 6);

    pane()->cboDropdown(0)->setEditText("PHONE");
    pane()->SetText("COLUMN_NAME", "PHONE");
    pane()->SetText("REMARKS", "it's new");
    choose(1, type);
    // The length has to follow the type, because choosing a type such as INTEGER writes LENGTH and
    // would replace a value entered earlier.
    if (!length.isEmpty())
        pane()->SetText("LENGTH", length);
    // cmdAction_Click is called directly and would run even with a disabled button, so whether a
    // user could press it is checked separately.
    QVERIFY(pane()->cmdAction()->isEnabled());
    pane()->cmdAction_Click();

    // An empty question list proves that the record passed each check without a prompt. The
    // apostrophe in the remarks must also come through the insert unchanged.
    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(row("CUSTOMERS", "PHONE"), stored);
    // The pane begins the next addition; the folder lists the new column.
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Adding));
    QCOMPARE(pane()->Text("COLUMN_NAME"), QString());
    QVERIFY(editor_.Tree()->Exists(columnKey("SALES", "CUSTOMERS", "PHONE")));
}

void tst_frmColumn::characterTypeOpensTheGovernedControls()
{
    editor_.Main().PaneAddNew("frmColumn", {editor_.dsn, "SALES", "CUSTOMERS"});
    QVERIFY(pane());
    // Scale is entered before the type is chosen, to show that a type does not govern it: the 3 is
    // still there after INTEGER has written its length.
    pane()->SetText("SCALE", "3");
    choose(1, "INTEGER");
    QCOMPARE(pane()->Text("LENGTH"), QStringLiteral("4"));
    QCOMPARE(pane()->Text("SCALE"), QStringLiteral("3"));
    // These are length, precision, the search code and the radix tick, which INTEGER closes; scale
    // and the updatable tick stay open. The casts give the braced list a single element type,
    // which the range loop needs.
    for (QWidget *governed : {pane()->txtProperty(5), pane()->txtProperty(6),
                              static_cast<QWidget *>(pane()->cboDropdown(2)),
                              static_cast<QWidget *>(pane()->chkProperty(8))})
        QVERIFY(!governed->isEnabled());
    QVERIFY(pane()->txtProperty(7)->isEnabled());
    QVERIFY(pane()->chkProperty(3)->isEnabled());
    // SetText reaches the box although it is disabled for the user. The 77 differs from INTEGER's
    // 4, so it can tell whether CHAR writes a length.
    pane()->SetText("LENGTH", "77");
    choose(1, "CHAR");
    // A character type writes nothing and hands the values to the user.
    QCOMPARE(pane()->Text("LENGTH"), QStringLiteral("77"));
    QVERIFY(pane()->txtProperty(5)->isEnabled());
    QVERIFY(pane()->chkProperty(8)->isEnabled());
    // Clicking a flag writes 0 or 1 into its box.
    pane()->chkProperty(8)->click();
    QCOMPARE(pane()->Text("RADIX"), QStringLiteral("1"));
    pane()->chkProperty(8)->click();
    QCOMPARE(pane()->Text("RADIX"), QStringLiteral("0"));
}

void tst_frmColumn::validationInOrder_data()
{
    // Each row spoils the valid PHONE record of addColumn in one respect, so the message shows
    // which check stopped it. The third column is the object name of the control that must have
    // the focus afterwards.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString crlf = "\r\n";
    QTest::newRow("no field") << QStringList{"FIELD_NAME", ""}
                              << "Please select a Field Name to map this column to." << "cboDropdown(0)";
    QTest::newRow("no name") << QStringList{"COLUMN_NAME", ""}
                             << "Please enter a Column Name to uniquely identify this column." << "txtProperty(2)";
    // ROWID is both taken in this table and a reserved name. While adding, the check for a used
    // name comes first, so this message appears; while editing, the reserved name is reported
    // instead, as the edit data below shows.
    QTest::newRow("name in use, the special column's too")
        << QStringList{"COLUMN_NAME", "ROWID"}
        << "The Column Name 'ROWID' is already used in Table 'CUSTOMERS'." + crlf + "Please use another name."
        << "txtProperty(2)";
    // Number 2 belongs to CUST_NAME, so the value lies within the range and fails just because it
    // is taken.
    QTest::newRow("number in use") << QStringList{"COLUMN_NUMBER", "2"}
                                   << "The Column Number '2' is already used in Table 'CUSTOMERS'." + crlf +
                                          "Please use another name."
                                   << "txtProperty(4)";
    // CUSTOMERS has no column of this name, so the record gets past the check for used names and
    // reaches the one for reserved names.
    QTest::newRow("reserved name") << QStringList{"COLUMN_NAME", "INDEX_NAME"} << "That is a reserved Column Name"
                                   << "txtProperty(2)";
    QTest::newRow("field already mapped") << QStringList{"FIELD_NAME", "CITY"}
                                          << "The Field 'CITY' has already been mapped to Column 'CITY'"
                                          << "cboDropdown(0)";
    // FAX differs from the column name PHONE in more than letter case. A display name such as
    // phone would pass.
    QTest::newRow("display name") << QStringList{"DISPLAY_NAME", "FAX"}
                                  << "The Display Name (if used) MUST exactly match the Column Name (exclusive of "
                                     "case)."
                                  << "txtProperty(3)";
    QTest::newRow("no type") << QStringList{"SQL_TYPE_NAME", ""} << "Please select an SQL Data Type for this column."
                             << "cboDropdown(1)";
    // 0 and 32768 are the nearest whole numbers outside the range of 1 to 32767.
    QTest::newRow("number 0") << QStringList{"COLUMN_NUMBER", "0"}
                              << "Column Number is out of range." + crlf + "Please enter a value between 1 and 32767."
                              << "txtProperty(4)";
    QTest::newRow("number 32768") << QStringList{"COLUMN_NUMBER", "32768"}
                                  << "Column Number is out of range." + crlf +
                                         "Please enter a value between 1 and 32767."
                                  << "txtProperty(4)";
    // 7.5 lies between the bounds, so this row shows that a fraction is refused by the same
    // message as a number that is too small or too large.
    QTest::newRow("number not whole") << QStringList{"COLUMN_NUMBER", "7.5"}
                                      << "Column Number is out of range." + crlf +
                                             "Please enter a value between 1 and 32767."
                                      << "txtProperty(4)";
    // The type is switched to CHAR first because INTEGER governs LENGTH, while CHAR leaves it to
    // the user. 65536 is one above the highest length.
    QTest::newRow("length") << QStringList{"SQL_TYPE_NAME", "CHAR", "LENGTH", "65536"}
                            << "Length is out of range." + crlf + "Please enter a value between 0 and 65535."
                            << "txtProperty(5)";
    // The text begins with a valid number, so it would pass if the digits in front were read and
    // the rest ignored.
    QTest::newRow("precision with letters") << QStringList{"SQL_TYPE_NAME", "CHAR", "PRECISION", "12abc"}
                                            << "Precision is out of range." + crlf +
                                                   "Please enter a value between 0 and 65535."
                                            << "txtProperty(6)";
    // Scale is not governed by the type, so the INTEGER of the valid record can stay. -33 and 33
    // lie one step outside the two bounds.
    QTest::newRow("scale below") << QStringList{"SCALE", "-33"}
                                 << "Scale is out of range." + crlf + "Please enter a value between -32 and 32."
                                 << "txtProperty(7)";
    QTest::newRow("scale above") << QStringList{"SCALE", "33"}
                                 << "Scale is out of range." + crlf + "Please enter a value between -32 and 32."
                                 << "txtProperty(7)";
}

void tst_frmColumn::validationInOrder()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    addColumn(changes);
    // Filling the boxes writes nothing to the catalog, so a dump taken here, after addColumn, is
    // the state that a refused addition has to leave.
    const QStringList before = editor_.db->Dump();
    editor_.Prompt().Answer(Prompt::Ok);
    pane()->cmdAction_Click();
    QCOMPARE(editor_.Questions(), QStringList{message});
    const auto &asked = editor_.Prompt().Questions().first();
    // The message about the missing column name carries a caption of its own; the other rows
    // expect the application's title.
    QCOMPARE(asked.caption, message.startsWith("Please enter a Column Name") ? QStringLiteral("Missing COLUMN_NAME")
                                                                           : AppInfo::Title());
    // The focus may rest on a child of a drop-down, such as its line edit, and the expected name
    // is the drop-down's. A child of a combo box is therefore replaced by its parent before the
    // names are compared.
    QWidget *focused = QApplication::focusWidget();
    if (focused && qobject_cast<QComboBox *>(focused->parentWidget()))
        focused = focused->parentWidget();
    QCOMPARE(focused ? focused->objectName() : QString(), focus);
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Adding));

    // The lower bounds pass: scale -32 is written as such.
    if (focus == "txtProperty(7)") {
        editor_.Prompt().Reset();
        pane()->SetText("SCALE", "-32");
        pane()->cmdAction_Click();
        QCOMPARE(editor_.Questions(), QStringList());
        QCOMPARE(editor_.db->Value("SELECT SCALE FROM KX_COLUMN WHERE COLUMN_NAME = 'PHONE'"), QStringLiteral("-32"));
    }
}

void tst_frmColumn::editChecksAgainstTheOtherColumns_data()
{
    // The changes are applied to the stored column CITY. An empty message means that the update
    // has to succeed.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("message");
    QTest::newRow("number of another column") << QStringList{"COLUMN_NUMBER", "2"}
                                              << "Column Number 2 has already been assigned to Column 'CUST_NAME'.";
    // The display name is emptied before the name changes, since it would no longer match the new
    // name and its own check could then answer in place of the one under test.
    QTest::newRow("name of another column") << QStringList{"DISPLAY_NAME", "", "COLUMN_NAME", "CUST_NAME"}
                                            << "Column Name 'CUST_NAME' has already been used in this Table.";
    // The same name gives a different message when adding, where the check for used names runs
    // before the one for reserved names.
    QTest::newRow("name of a special column") << QStringList{"DISPLAY_NAME", "", "COLUMN_NAME", "ROWID"}
                                              << "That is a reserved Column Name";
    // The reserved names are exact, but a name is taken in any letter case:
    // the tree would take rowid for the table's ROWID.
    QTest::newRow("lower-case rowid is no reserved name, but ROWID's")
        << QStringList{"DISPLAY_NAME", "", "COLUMN_NAME", "rowid"}
        << "Column Name 'rowid' has already been used in this Table.";
    // The display name may differ from CITY in letter case, so this is the one row in which the
    // update goes through without a question.
    QTest::newRow("display name in another case") << QStringList{"DISPLAY_NAME", "city"} << "";
}

void tst_frmColumn::editChecksAgainstTheOtherColumns()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, message);
    editor_.Main().PaneEdit("frmColumn", {editor_.dsn, "SALES", "CUSTOMERS", "CITY"});
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Editing));
    for (qsizetype i = 0; i + 1 < changes.size(); i += 2)
        pane()->SetText(changes[i], changes[i + 1]);
    // An answer is queued only for a row that expects a prompt, so that a row without one leaves
    // no unused answer behind.
    if (!message.isEmpty())
        editor_.Prompt().Answer(Prompt::Ok);
    pane()->cmdAction_Click();
    QCOMPARE(editor_.Questions(), message.isEmpty() ? QStringList() : QStringList{message});
    // A successful update takes the pane back to viewing, while a refused one keeps it in editing
    // with the user's entries.
    QCOMPARE(int(pane()->CurrentMode()), int(message.isEmpty() ? RecordPane::Mode::View : RecordPane::Mode::Editing));
}

// An edited column shows its stored values, locked by its type; a radix of
// 10 is kept, not read back from its check box as 0.
void tst_frmColumn::editKeepsTheStoredValuesAndKeepsItsRadix()
{
    // Compared again after the pane has opened, to show that going into editing writes nothing by
    // itself.
    const QString before = row("CUSTOMERS", "CREDIT");
    editor_.Main().PaneEdit("frmColumn", {editor_.dsn, "SALES", "CUSTOMERS", "CREDIT"});
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("CUSTOMERS.CREDIT - Edit Column Properties"));
    QCOMPARE(pane()->Text("LENGTH"), QStringLiteral("4"));
    QCOMPARE(pane()->Text("PRECISION"), QStringLiteral("8"));
    QVERIFY(!pane()->txtProperty(5)->isEnabled());
    QCOMPARE(pane()->Text("RADIX"), QStringLiteral("10"));
    QCOMPARE(row("CUSTOMERS", "CREDIT"), before);
    // Loading the stored values into the boxes must not count as a change, so neither Undo nor the
    // action button may be enabled yet.
    QVERIFY(!button("Undo")->isEnabled());
    QVERIFY(!pane()->cmdAction()->isEnabled());

    pane()->SetText("REMARKS", "O'Brien's limit");
    pane()->cmdAction_Click();
    QCOMPARE(editor_.Questions(), QStringList());
    // Length 4, precision 8, scale 2 and the flags for nullable, updatable, visible and money are
    // as they were, and the radix is still 10. Only the remarks differ, with both the apostrophe
    // and the trailing text intact.
    QCOMPARE(row("CUSTOMERS", "CREDIT"), QStringLiteral("5|CREDIT|DECIMAL|4|8|2|1011100|2|10|0|O'Brien's limit"));
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::View));
    QVERIFY(editor_.Tree()->Exists(columnKey("SALES", "CUSTOMERS", "CREDIT")));
}

void tst_frmColumn::remarksAloneKeepEveryStoredValue_data()
{
    // The third column is the SET list of an UPDATE, used to move the stored values away from
    // those of the type before the pane opens.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("stored");
    QTest::newRow("DECIMAL") << "AMOUNT" << "DECIMAL"
                             << "LENGTH = 6, PRECISION = 12, SCALE = 2, NULLABLE = 0, MONEY = 1";
    // INTEGER itself is nullable and not unsigned, so turning both flags round is enough to make
    // the column differ from its type.
    QTest::newRow("INTEGER") << "ORDER_NO" << "INTEGER" << "NULLABLE = 0, UNSIGNED_ATTRIBUTE = 1";
}

// A column whose stored values differ from its type's, opened for editing
// from the tree and changed only in its remarks: the Update writes every
// other value as it was. Only the user's choice of a type in its drop-down
// puts the type's values into the boxes.
void tst_frmColumn::remarksAloneKeepEveryStoredValue()
{
    QFETCH(QString, column);
    QFETCH(QString, type);
    QFETCH(QString, stored);
    editor_.db->Exec("UPDATE KX_COLUMN SET " + stored +
                     " WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS' AND COLUMN_NAME = '" + column + "'");
    // Read after the UPDATE above, so the picture contains the deviating values that the pane has
    // to keep.
    const QStringList before = allButRemarks(column);
    const QString typeCondition = "SQL_TYPE_NAME = '" + type + "'";

    // With this setting the click on the node below opens the pane for editing. It must be stored
    // before the click.
    Store("Options", "Items", "1");
    ExplorerTree *tree = editor_.Tree();
    QTreeWidgetItem *node = Open(tree, columnKey("SALES", "ORDERS", column));
    QVERIFY(node);
    // The node has to be scrolled into view first, because the click goes to the centre of its
    // rectangle within the viewport.
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    QVERIFY(pane());
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Editing));
    QCOMPARE(governedBoxes(), governedValues("KX_COLUMN", "TABLE_NAME = 'ORDERS' AND COLUMN_NAME = '" + column + "'"));
    // Guards the test itself: if the stored values equalled the type's, a pane that overwrote them
    // would pass unnoticed.
    QVERIFY(governedBoxes() != governedValues("KX_SQLDT", typeCondition));
    QVERIFY(!pane()->txtProperty(5)->isEnabled());

    // On the way to the remarks the keyboard passes through the type's drop-down.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pane()->cboDropdown(0)));
    QCOMPARE(TabTo("txtProperty(9)"), QStringLiteral("txtProperty(9)"));
    // Ctrl+End moves the cursor behind the text and drops a selection that tabbing into the box
    // may have made, so typing adds to the remarks instead of replacing them.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "checked");
    // A real mouse click, so the button must be enabled and visible here, which a direct call of
    // cmdAction_Click would not show.
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);

    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(allButRemarks(column), before);
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_COLUMN WHERE TABLE_NAME = 'ORDERS' AND COLUMN_NAME = '" +
                               column + "'"),
             QStringLiteral("checked"));

    // The user takes the type again from its drop-down with the arrow keys.
    QToolBar *toolbar = editor_.Main().Toolbar("tbrColumn");
    // A toolbar action has no place on the screen of its own, so the click goes to the widget that
    // the toolbar made for it. The update has put the pane back to viewing, hence the second start
    // of editing.
    QTest::mouseClick(toolbar->widgetForAction(button("Column Edit")), Qt::LeftButton);
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Editing));
    QComboBox *types = pane()->cboDropdown(1);
    // Four pixels from the left edge hits the text part of the drop-down and gives it the focus,
    // without opening the list through its arrow.
    QTest::mouseClick(types, Qt::LeftButton, {}, QPoint(4, types->height() / 2));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(types));
    // Down and then Up ends on the same type, yet each step is a choice by the user, so the type's
    // values now replace the stored ones. This needs a type that is not the last in the list,
    // where Down would not move.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(types->currentText(), type);
    QCOMPARE(governedBoxes(), governedValues("KX_SQLDT", typeCondition));
    QVERIFY(!pane()->txtProperty(5)->isEnabled());
}

void tst_frmColumn::columnOneEditableBesideASpecialColumn()
{
    const QString special = "SELECT * FROM KX_COLUMN WHERE COLUMN_TYPE <> 0";
    // ROWID shares number 1 with CUST_NO, so a statement that found its row by number alone would
    // touch both. Comparing the special rows before and after shows whether that happened.
    const QStringList specials = editor_.db->Rows(special);
    editor_.Main().PaneEdit("frmColumn", {editor_.dsn, "SALES", "CUSTOMERS", "CUST_NO"});
    pane()->SetText("REMARKS", "first");
    pane()->cmdAction_Click();
    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(
        editor_.db->Value("SELECT REMARKS FROM KX_COLUMN WHERE COLUMN_NAME = 'CUST_NO' AND TABLE_NAME = 'CUSTOMERS'"),
        QStringLiteral("first"));

    // Renumbering it away from 1 and back re-keys the ordinary row only.
    click("Column Edit");
    pane()->SetText("COLUMN_NUMBER", "9");
    pane()->cmdAction_Click();
    click("Column Edit");
    // The number box passes through an empty state before 1 is entered. The check on the questions
    // below makes sure that this does not bring up a prompt.
    pane()->SetText("COLUMN_NUMBER", "");
    pane()->SetText("COLUMN_NUMBER", "1");
    pane()->cmdAction_Click();
    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(editor_.db->Rows(special), specials);
    // Number 1 is back, and the remarks saved in the first step have come through both changes of
    // the number.
    QCOMPARE(row("CUSTOMERS", "CUST_NO"), QStringLiteral("1|CUST_NO|INTEGER|4|10|0|0011000|2|10|0|first"));
}

// The rename cascade re-keys the one row with every other value it had;
// the criteria that name the column keep the old name.
void tst_frmColumn::renameRekeysTheRowAndTheNode()
{
    editor_.db->Exec("UPDATE KX_TABLE SET CRITERIA = 'SALES_ORDERS.AMOUNT > 0' WHERE TABLE_NAME = 'ORDERS'");
    editor_.Main().PaneEdit("frmColumn", {editor_.dsn, "SALES", "ORDERS", "AMOUNT"});
    pane()->SetText("COLUMN_NAME", "TOTAL");
    // The display name follows the new name in lower case, which the check accepts. It is stored
    // as typed, not turned into the spelling of the name.
    pane()->SetText("DISPLAY_NAME", "total");
    // Shows that the pane sees the new name as a changed key, so the update has to move the node
    // as well as change the row.
    QVERIFY(pane()->KeyChanged());
    pane()->cmdAction_Click();
    QCOMPARE(editor_.Questions(), QStringList());
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE COLUMN_NAME = 'AMOUNT'"), QStringLiteral("0"));
    // The row is found under its new name with number 4, and it still maps the field AMOUNT:
    // renaming a column does not rename the field behind it.
    QCOMPARE(row("ORDERS", "TOTAL"), QStringLiteral("4|AMOUNT|DECIMAL|6|12|2|1011100|2|10|0|"));
    QCOMPARE(editor_.db->Value("SELECT DISPLAY_NAME FROM KX_COLUMN WHERE COLUMN_NAME = 'TOTAL'"),
             QStringLiteral("total"));
    QCOMPARE(editor_.db->Value("SELECT CRITERIA FROM KX_TABLE WHERE TABLE_NAME = 'ORDERS'"),
             QStringLiteral("SALES_ORDERS.AMOUNT > 0"));
    // Both halves are needed, as a node that was added without removing the old one would leave
    // the column in the tree twice.
    QVERIFY(!editor_.Tree()->Exists(columnKey("SALES", "ORDERS", "AMOUNT")));
    QVERIFY(editor_.Tree()->Exists(columnKey("SALES", "ORDERS", "TOTAL")));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("ORDERS.TOTAL - Column Properties"));
}

void tst_frmColumn::deleteAsksAboutTheCriteria_data()
{
    // The answers are used up in order, and asked is the number of questions expected: one without
    // matching criteria, two when the criteria name the column.
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("deleted");
    const int yes = Prompt::Yes;
    const int no = Prompt::No;
    QTest::newRow("no criteria, yes") << "" << QList<int>{yes} << 1 << true;
    QTest::newRow("no criteria, no") << "" << QList<int>{no} << 1 << false;
    QTest::newRow("named, yes twice") << "SALES_ORDERS.AMOUNT > 0" << QList<int>{yes, yes} << 2 << true;
    QTest::newRow("named, no the second time") << "SALES_ORDERS.AMOUNT > 0" << QList<int>{yes, no} << 2 << false;
    // As in an SQL LIKE pattern, the underscore of SALES_ORDERS stands for any one character, so
    // criteria with a hyphen in its place count as naming the column and bring the second
    // question.
    QTest::newRow("any character in place of _") << "SALES-ORDERS.AMOUNT > 0" << QList<int>{yes, yes} << 2 << true;
}

void tst_frmColumn::deleteAsksAboutTheCriteria()
{
    QFETCH(QString, criteria);
    QFETCH(QList<int>, answers);
    QFETCH(int, asked);
    QFETCH(bool, deleted);
    editor_.db->Exec("UPDATE KX_TABLE SET CRITERIA = '" + criteria + "' WHERE TABLE_NAME = 'ORDERS'");
    // The answers are all queued before PaneDelete, which asks its one or two questions within
    // that single call.
    for (int answer : answers)
        editor_.Prompt().Answer(answer);
    editor_.Main().PaneDelete("frmColumn", {editor_.dsn, "SALES", "ORDERS", "AMOUNT"});
    QCOMPARE(editor_.Questions().size(), asked);
    QCOMPARE(editor_.Questions().first(), QStringLiteral("Are you sure you want to delete this column?"));
    if (asked == 2)
        QCOMPARE(editor_.Questions().last(), QStringLiteral("This coulm is used as part of the Table criteria for this "
                                                            "table.  Removing it will invalidate your criteria.\r\n"
                                                            "Are you sure you want to delete this Column?"));
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE COLUMN_NAME = 'AMOUNT' AND TABLE_NAME = 'ORDERS'"),
             deleted ? QStringLiteral("0") : QStringLiteral("1"));
    // The tree has to agree with the catalog in both outcomes: the node goes with the row and
    // stays when the user says no.
    QCOMPARE(editor_.Tree()->Exists(columnKey("SALES", "ORDERS", "AMOUNT")), !deleted);
    // After a deletion there is no record left to show, so the list of columns comes up. After a
    // no at either question the pane stays on the record in its deleting mode.
    if (deleted)
        QVERIFY(editor_.Main().LoadedForm("frmColumns") && editor_.Main().LoadedForm("frmColumns")->isVisible());
    else
        QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Deleting));
}

void tst_frmColumn::undoAndCancel()
{
    addColumn({"REMARKS", "typed"});
    QVERIFY(button("Undo")->isEnabled());
    click("Undo");
    // Undo in an addition goes back to the starting values, not to blank boxes: the remarks are
    // empty, while VISIBLE is 1 again. The pending action stays, so the user can go on adding.
    QCOMPARE(pane()->Text("REMARKS"), QString());
    QCOMPARE(pane()->Text("VISIBLE"), QStringLiteral("1"));
    QCOMPARE(pane()->PendingAction(), QStringLiteral("Column Add"));
    QVERIFY(!button("Undo")->isEnabled());

    editor_.Main().PaneEdit("frmColumn", {editor_.dsn, "SALES", "CUSTOMERS", "CITY"});
    pane()->SetText("REMARKS", "typed");
    click("Undo");
    // CITY has no stored remarks, so undoing an edit gives an empty box here as well, this time
    // because the stored value is restored.
    QCOMPARE(pane()->Text("REMARKS"), QString());
    QCOMPARE(pane()->PendingAction(), QStringLiteral("Column Edit"));

    const QStringList before = editor_.db->Dump();
    // Leaves an unsaved rename in the pane, so that Cancel has something to discard. It must write
    // nothing and return to the list of columns.
    pane()->SetText("COLUMN_NAME", "TOWN");
    click("Cancel");
    QCOMPARE(editor_.db->Dump(), before);
    QVERIFY(editor_.Main().LoadedForm("frmColumns")->isVisible());
}

void tst_frmColumn::vanishedRowAndNoConnection()
{
    editor_.Prompt().Answer(Prompt::Ok);
    // The name GONE has no row in CUSTOMERS, as if the column had been removed since the tree was
    // filled. The pane reports it with a critical prompt and returns -1.
    QCOMPARE(editor_.Main().PaneDisplay("frmColumn", {editor_.dsn, "SALES", "CUSTOMERS", "GONE"}), -1);
    QCOMPARE(editor_.Questions(), QStringList{"This Column has been deleted"});
    QCOMPARE(int(editor_.Prompt().Questions().first().icon), int(Prompt::Critical));

    // Without a main window and a data source nothing is shown or written.
    const QStringList before = editor_.db->Dump();
    // Built directly instead of by the main window, so it has neither connection nor record. Each
    // entry point has to return quietly, including the toolbar handler when it is given a null
    // action.
    frmColumn alone;
    QCOMPARE(alone.AddNew({}), -1);
    alone.cmdAction_Click();
    alone.cmdNextColumnNumber_Click();
    alone.tbr_ButtonClick(nullptr);
    QCOMPARE(editor_.db->Dump(), before);
}

void tst_frmColumn::aColumnWithoutANameShowsAsAnyOther_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << " ";
}

// Another tool may store a column under the empty text or a blank: its
// node, clicked, shows its row as any column's, and the tree keeps it
// selected.
void tst_frmColumn::aColumnWithoutANameShowsAsAnyOther()
{
    QFETCH(QString, name);
    // The number 40 lies well clear of the numbers in use in CUSTOMERS. The row goes in behind the
    // pane's back, without any of its checks, which would refuse a missing name.
    editor_.db->Exec("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, "
                     "SQL_TYPE_NAME, COLUMN_TYPE, REMARKS) VALUES ('SALES', 'CUSTOMERS', 40, '" +
                     name + "', 'CITY', 'VARCHAR', 0, 'Left by another tool')");
    QTreeWidgetItem *folder = editor_.Tree()->Find(folderKey("SALES", "CUSTOMERS"));
    QVERIFY(folder);
    // init opened this folder before the row existed, so it is closed and opened again to have its
    // columns listed with the new one.
    editor_.Tree()->SetExpanded(folder, false);
    editor_.Tree()->SetExpanded(folder, true);
    const QString key = columnKey("SALES", "CUSTOMERS", name);
    QVERIFY(editor_.Tree()->Find(key));

    Tap(editor_.Tree(), key);
    QCOMPARE(editor_.Questions(), QStringList());
    editor_.ExpectShown(key, "frmColumn");
    QCOMPARE(pane()->Text("COLUMN_NAME"), name);
    QCOMPARE(pane()->Text("COLUMN_NUMBER"), QStringLiteral("40"));
    QCOMPARE(pane()->Text("REMARKS"), QStringLiteral("Left by another tool"));
    // With the empty name the title reads "CUSTOMERS. - Column Properties"; the blank name adds
    // one more space after the dot.
    QCOMPARE(pane()->lblTitle(0)->text(), "CUSTOMERS." + name + " - Column Properties");
}

// The way a user takes: the Columns folder's Add command opens the pane on
// the folder's table, and the new column shows in the tree and the grid.
void tst_frmColumn::addFromTheColumnsFolderMenu()
{
    QTreeWidgetItem *folder = Open(editor_.Tree(), folderKey("SALES", "CUSTOMERS"));
    QVERIFY(folder);
    // The menu command works on the main window's current item, so this has to be set from the
    // folder's node before the action is triggered.
    editor_.Main().CurrentItem() = editor_.Main().NodeToDragItem(folder);
    QAction *add = editor_.Main().Menus().Item("mnu_ColumnAddNew");
    QVERIFY(add);
    add->trigger();
    QVERIFY(pane() && pane()->isVisible());
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Adding));
    QCOMPARE(pane()->Text("TABLE_NAME"), QStringLiteral("CUSTOMERS"));
    pane()->cboDropdown(0)->setEditText("PHONE");
    pane()->SetText("COLUMN_NAME", "PHONE");
    choose(1, "SMALLINT");
    pane()->cmdAction_Click();
    QCOMPARE(editor_.Questions(), QStringList());
    QVERIFY(editor_.Tree()->Exists(columnKey("SALES", "CUSTOMERS", "PHONE")));

    QCOMPARE(editor_.Main().PaneDisplay("frmColumns", {editor_.dsn, "SALES", "CUSTOMERS"}), 0);
    auto *grid = qobject_cast<frmColumns *>(editor_.Main().LoadedForm("frmColumns"))->grd();
    // PHONE is expected in the sixth grid row, with its name in column 1 and its type in column 4.
    QCOMPARE(grid->TextMatrix(6, 1), QStringLiteral("PHONE"));
    QCOMPARE(grid->TextMatrix(6, 4), QStringLiteral("SMALLINT"));
    QCOMPARE(grid->TextMatrix(6, 5), QStringLiteral("2"));
}

// The tables of O'HARA were never opened in the tree: the tree has no node
// to re-key, and the names' apostrophes reach every statement doubled.
void tst_frmColumn::renameWithApostrophesAndNoNodeInTheTree()
{
    QVERIFY(!editor_.Tree()->Exists(CatalogKeys::TablesFolder(editor_.dsn, "O'HARA")));
    editor_.Main().PaneEdit("frmColumn", {editor_.dsn, "O'HARA", "O'BRIEN'S LOG", "MESSAGE"});
    QCOMPARE(int(pane()->CurrentMode()), int(RecordPane::Mode::Editing));
    // Editing offers two fields here, where viewing a column lists the stored field alone.
    QCOMPARE(pane()->cboDropdown(0)->count(), 2);
    pane()->SetText("COLUMN_NAME", "MR O'BRIEN'S WORDS");
    // Emptied because a display name must match the column name apart from letter case, and the
    // old one would not match the new name.
    pane()->SetText("DISPLAY_NAME", "");
    pane()->SetText("DEFAULT_VALUE", "it's quiet");
    pane()->cmdAction_Click();
    QCOMPARE(editor_.Questions(), QStringList());
    // The row keeps its number, field and remarks under the new name, and LOGGED_AT beside it is
    // unchanged. The apostrophes are stored singly; the doubling belongs to the statements.
    QCOMPARE(editor_.db->Rows("SELECT COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, DEFAULT_VALUE, REMARKS FROM KX_COLUMN "
                              "WHERE DATABASE_NAME = 'O''HARA' ORDER BY COLUMN_NUMBER"),
             QStringList({"1|LOGGED_AT|LOGGED_AT||", "2|MR O'BRIEN'S WORDS|MESSAGE|it's quiet|What happened"}));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("O'BRIEN'S LOG.MR O'BRIEN'S WORDS - Column Properties"));

    // Deletes from the same pane right after the rename, so the delete has to find the row by its
    // new name. One yes is enough, and the one remaining row is LOGGED_AT.
    editor_.Prompt().Answer(Prompt::Yes);
    click("Column Delete");
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA'"), QStringLiteral("1"));
}

// Keys typed into a drop-down of a new column of ORDERS, one at a time on
// the focused drop-down as the user types them: each completes the text to
// the first entry that begins with what was typed, and the type's values
// follow the completed type without an error on the way.
void tst_frmColumn::typeAheadKeyByKey_data()
{
    QTest::addColumn<int>("combo");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("SQL type") << 1 << "INTEGER" << "INTEGER";
    QTest::newRow("SQL type, lower case") << 1 << "int" << "INTEGER";
    // After SMALL the box is completed to SMALLINT. The X matches no entry, and the completed text
    // has to stay as it was.
    QTest::newRow("SQL type, a key no entry follows") << 1 << "SMALLX" << "SMALLINT";
    QTest::newRow("field") << 0 << "ORD" << "ORDER_DATE";
}

void tst_frmColumn::typeAheadKeyByKey()
{
    QFETCH(int, combo);
    QFETCH(QString, keys);
    QFETCH(QString, chosen);
    editor_.Main().PaneAddNew("frmColumn", {editor_.dsn, "SALES", "ORDERS"});
    QVERIFY(pane());
    QComboBox *box = pane()->cboDropdown(combo);
    QVERIFY(box->count() > 0);
    // Keys go to the application's focus widget, which needs an active window, so the test waits
    // for that before it types.
    box->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(box->window()));
    QString typed;
    for (const QChar key : keys) {
        QTest::keyClicks(QApplication::focusWidget(), QString(key));
        typed += key;
        // Without the case-sensitive flag findText ignores letter case, so int finds INTEGER just
        // as INT does. It returns -1 when no entry begins with the typed text; that step is then
        // left to the final comparison.
        const int first = box->findText(typed, Qt::MatchStartsWith);
        if (first >= 0)
            QCOMPARE(box->currentText(), box->itemText(first));
        // Checked after each key, because an error from a half-typed type name could no longer be
        // tied to its key at the end.
        QVERIFY2(editor_.Responder().Errors().isEmpty(), qPrintable(editor_.Responder().Errors().value(0).description));
    }
    QCOMPARE(box->currentText(), chosen);
    QCOMPARE(pane()->Text(combo == 1 ? "SQL_TYPE_NAME" : "FIELD_NAME"), chosen);
    // Completing the type by keyboard must have the same effect as choosing it in the list: the
    // length comes from the type catalog and its box is closed.
    if (combo == 1) {
        QCOMPARE(pane()->Text("LENGTH"),
                 editor_.db->Value("SELECT LENGTH FROM KX_SQLDT WHERE SQL_TYPE_NAME = '" + chosen + "'"));
        QVERIFY(!pane()->txtProperty(5)->isEnabled());
    }
}

// A text that is no type of the catalog, pasted or set, is no error and
// changes none of the values a type governs; the next real type applies.
void tst_frmColumn::textNamingNoTypeAppliesNothing()
{
    editor_.Main().PaneAddNew("frmColumn", {editor_.dsn, "SALES", "ORDERS"});
    QVERIFY(pane());
    QComboBox *box = pane()->cboDropdown(1);
    box->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(box->window()));
    // Entered while no type is set, so the box is still open. The 7 serves as a mark that a
    // wrongly applied type would overwrite.
    pane()->SetText("LENGTH", "7");
    QApplication::clipboard()->setText("QQQ-ZZZ");
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    // INTEG is the beginning of INTEGER but is set and not typed, so nothing completes it. It
    // reaches SQL_TYPE_NAME as it stands and still applies no type.
    pane()->cboDropdown(1)->setEditText("INTEG");
    QCOMPARE(pane()->Text("SQL_TYPE_NAME"), QStringLiteral("INTEG"));
    QVERIFY(editor_.Responder().Errors().isEmpty());
    QCOMPARE(pane()->Text("LENGTH"), QStringLiteral("7"));
    QVERIFY(pane()->txtProperty(5)->isEnabled());

    // The full name takes effect through the changed text alone, without a choice from the list.
    pane()->cboDropdown(1)->setEditText("INTEGER");
    QCOMPARE(pane()->Text("LENGTH"), editor_.db->Value("SELECT LENGTH FROM KX_SQLDT WHERE SQL_TYPE_NAME = 'INTEGER'"));
    QVERIFY(editor_.Responder().Errors().isEmpty());
}

// The test class is declared in this source and not in a header, so the output of moc is included
// here, after the class it refers to.
KX_TEST_MAIN(tst_frmColumn)
#include "tst_frmColumn.moc"
