/*
 * Drives the special columns pane inside a loaded main window and compares what its boxes and
 * buttons show with the rows in KX_COLUMN. The usual path is to prepare the catalog by SQL,
 * display a table, press the edit button, click boxes, commit by the toolbar's OK or the pane's
 * own Update button, and read the rows back. A box number is also the COLUMN_TYPE of its row, so
 * the same integers 1 to 8 serve as box index, expected list and stored value. The tests share one
 * session object, loaded anew before each test and finished after it.
 */
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "RecordingPane.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"
#include "WaysIn.h"

#include "core/Connections.h"
#include "editors/columns/frmSpecialCols.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;

// The special columns pane over a real catalog: what it shows, which boxes
// the driver and the record file offer, and the rows its commits write and
// remove.
class tst_frmSpecialCols : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void displayShowsThePresentSpecialColumns();
    void shownForTheSpecialColumnsFolder();
    void switchedOnAndOff_data();
    void switchedOnAndOff();
    void relativeIndexKeepsItsColumn();
    void relativeIndexColumnTakesNoControlCharacter_data();
    void relativeIndexColumnTakesNoControlCharacter();
    void relativeIndexColumnMeetsItsColumnSize_data();
    void relativeIndexColumnMeetsItsColumnSize();
    void relativeIndexColumnTypedLightsUpdate_data();
    void relativeIndexColumnTypedLightsUpdate();
    void cancelRestoresTheBoxes();
    void systemDatabaseIsReadOnly();
    void failedCommitWritesNothingAndStaysInEdit();
    void upShowsTheTable();
    void noCrashWithoutADataSourceOrNames();

private:
    // Looked up anew on each call, so nothing here holds a pointer from one test's session into
    // the next.
    frmSpecialCols *pane() const { return editor_.Loaded<frmSpecialCols>("frmSpecialCols"); }
    QAction *button(const QString &key) const { return editor_.Button("tbrSpecialCols", key); }
    void click(const QString &key) { editor_.Click(pane(), "tbrSpecialCols", key); }
    void show(const QString &database, const QString &table)
    {
        editor_.Display("frmSpecialCols", {editor_.dsn, database, table});
    }
    // Walks the boxes in number order, so the list a test expects must be ascending. The pane has
    // to be displayed first, as the pointer is used unchecked.
    QList<int> ticked() const
    {
        QList<int> types;
        for (int type = 1; type <= 8; ++type)
            if (pane()->chkActive(type)->isChecked())
                types << type;
        return types;
    }
    QList<int> enabled() const
    {
        QList<int> types;
        for (int type = 1; type <= 8; ++type)
            if (pane()->chkActive(type)->isEnabled())
                types << type;
        return types;
    }
    // Gives each special column as type and name, such as "6 ROWID". The database is fixed to
    // SALES, and rows with another COLUMN_NUMBER or type 0 are left out. The table name goes into
    // the SQL as it is, so pass only names without an apostrophe.
    QStringList rows(const QString &table = QStringLiteral("CUSTOMERS"))
    {
        return editor_.db->Rows("SELECT COLUMN_TYPE || ' ' || COLUMN_NAME FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' "
                                "AND TABLE_NAME = '" + table + "' AND COLUMN_NUMBER = 1 AND COLUMN_TYPE > 0 "
                                "ORDER BY COLUMN_TYPE");
    }
    // A failing check in here returns from this helper only: the failure is recorded, but the
    // calling test runs on. It expects the edit button to be enabled, so it does not fit a
    // database the pane refuses to edit.
    void expectViewMode()
    {
        QCOMPARE(enabled(), QList<int>());
        QVERIFY(!pane()->cboRIColumn()->isEnabled());
        // isHidden() asks whether the button itself was hidden. isVisible() would also be false
        // whenever the main window is not shown, as in most of these tests, and so would prove
        // nothing.
        QVERIFY(pane()->cmdAction()->isHidden());
        QVERIFY(pane()->cmdCancel()->isHidden());
        QVERIFY(button("Special Column Edit")->isEnabled());
        QVERIFY(!button("OK")->isEnabled());
        QVERIFY(!button("Cancel")->isEnabled());
        QVERIFY(!pane()->Editing());
    }

    EditorSession editor_;
};

void tst_frmSpecialCols::init()
{
    QVERIFY(editor_.Load("SPECIAL"));
}

void tst_frmSpecialCols::cleanup() { editor_.Finish(); }

// Adds three rows beside the ROWID row CUSTOMERS already has, and only one of them may tick a box:
// type 8 under number 1. That gives boxes 6 and 8.
void tst_frmSpecialCols::displayShowsThePresentSpecialColumns()
{
    QVERIFY(PaneRegistry::IsRegistered("frmSpecialCols"));
    QCOMPARE(PaneRegistry::Traits("frmSpecialCols").displayValues, 3);
    // Index Name under number 2 is no special column; a type above the
    // eight has no box and is passed over.
    editor_.db->ExecScript("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, COLUMN_TYPE) "
                           "VALUES ('SALES', 'CUSTOMERS', 'INDEX_NAME', 2, 3);"
                           "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, COLUMN_TYPE) "
                           "VALUES ('SALES', 'CUSTOMERS', 'FUTURE', 1, 9);"
                           "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, COLUMN_TYPE, "
                           "REMARKS) VALUES ('SALES', 'CUSTOMERS', 'RELATIVE_INDEX', 1, 8, 'CUST_NO');");
    show("SALES", "CUSTOMERS");
    QCOMPARE(ticked(), QList<int>({6, 8}));
    // WasPresent() tells what the catalog held, apart from the box's present tick. Type 3 is
    // absent because its row stands under number 2.
    QVERIFY(pane()->WasPresent(6));
    QVERIFY(!pane()->WasPresent(3));
    QCOMPARE(pane()->cboRIColumn()->currentText(), QStringLiteral("CUST_NO"));
    QStringList listed;
    for (int i = 0; i < pane()->cboRIColumn()->count(); ++i)
        listed << pane()->cboRIColumn()->itemText(i);
    // The list offers the table's column names in alphabetical order whatever their type or
    // number, so the three rows inserted above appear in it too.
    QCOMPARE(listed, QStringList({"CITY", "CREDIT", "CUST_NAME", "CUST_NO", "FUTURE", "INDEX_NAME", "OPENED",
                                  "RELATIVE_INDEX", "ROWID"}));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("CUSTOMERS - Special Columns"));
    QCOMPARE(pane()->lblTitle(1)->text(), pane()->lblTitle(0)->text());
    QCOMPARE(pane()->lblDescription()->text(),
             QStringLiteral("This is a list of all the Special Columns in Table 'CUSTOMERS'."));
    QCOMPARE(button("Up1")->toolTip(), QStringLiteral("Up to Table 'CUSTOMERS'"));
    QCOMPARE(pane()->lblPrompt(1)->text(), QStringLiteral("&Record File Address"));
    QCOMPARE(pane()->lblPrompt(8)->text(), QStringLiteral("Relative Index:"));
    // Box numbers outside 1 to 8 give a null pointer, so a loop over the boxes has to keep to that
    // range.
    QVERIFY(!pane()->chkActive(0) && !pane()->chkActive(9));
    expectViewMode();
}

// Opens the pane through a tree node instead of direct display values. The database and table
// names hold apostrophes, so a name put unescaped into the pane's SQL would break the display or
// the commit.
void tst_frmSpecialCols::shownForTheSpecialColumnsFolder()
{
    const QString key =
        NodeKey::Child(CatalogKeys::Table(editor_.dsn, "O'HARA", "O'BRIEN'S LOG"), "SCO", "O'BRIEN'S LOG");
    QTreeWidgetItem *folder = TreeTestSupport::Open(editor_.Tree(), key);
    QVERIFY(folder);
    static_cast<PaneRouter &>(editor_.Main()).DisplayNode(editor_.Main().NodeToDragItem(folder));
    QVERIFY(pane());
    QVERIFY(!pane()->isHidden());
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("O'BRIEN'S LOG - Special Columns"));
    QCOMPARE(ticked(), QList<int>());
    // DISAM offers ROWID; the row goes to the table the folder belongs to.
    click("Special Column Edit");
    pane()->chkActive(6)->click();
    pane()->cmdAction_Click();
    // The apostrophe is doubled only in this query's literal. The result must hold the plain name,
    // which shows that the commit stored it without extra quotes.
    QCOMPARE(editor_.db->Rows("SELECT TABLE_NAME FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA' AND COLUMN_TYPE = 6"),
             QStringList({"O'BRIEN'S LOG"}));
}

// Types 2 to 5 are offered in every case. VAX-RMS adds 8, and with it 1 for an indexed or
// sequential file, or 7 for a relative file or one without a row. DISAM adds 6. The driver name
// must match exactly: in lower case or with a trailing blank it gets only 2 to 5.
void tst_frmSpecialCols::switchedOnAndOff_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("organisation"); // "-" for a file without a row
    QTest::addColumn<QList<int>>("offered");
    QTest::newRow("VAX-RMS indexed") << "VAX-RMS" << "INDEXED" << QList<int>{1, 2, 3, 4, 5, 8};
    QTest::newRow("VAX-RMS sequential") << "VAX-RMS" << "SEQUENTIAL" << QList<int>{1, 2, 3, 4, 5, 8};
    QTest::newRow("VAX-RMS relative") << "VAX-RMS" << "RELATIVE" << QList<int>{2, 3, 4, 5, 7, 8};
    QTest::newRow("VAX-RMS, file not in the catalog") << "VAX-RMS" << "-" << QList<int>{2, 3, 4, 5, 7, 8};
    QTest::newRow("DISAM") << "DISAM" << "INDEXED" << QList<int>{2, 3, 4, 5, 6};
    QTest::newRow("driver in lower case") << "vax-rms" << "INDEXED" << QList<int>{2, 3, 4, 5};
    QTest::newRow("driver with a trailing blank") << "DISAM " << "INDEXED" << QList<int>{2, 3, 4, 5};
}

// Runs two commits over the same table: the first ticks every offered box and commits by the
// Update button, the second unticks them all and commits by the toolbar's OK. Both ways of
// committing are thus covered for each driver.
void tst_frmSpecialCols::switchedOnAndOff()
{
    QFETCH(QString, driver);
    QFETCH(QString, organisation);
    QFETCH(QList<int>, offered);
    editor_.db->Exec("UPDATE KX_DB SET DRIVER_NAME = '" + driver + "' WHERE DATABASE_NAME = 'SALES'");
    if (organisation == "-")
        editor_.db->Exec("DELETE FROM KX_FILE WHERE FILE_NAME = 'CUSTOMER'");
    else
        editor_.db->Exec("UPDATE KX_FILE SET FILE_ORGANISATION = '" + organisation + "' WHERE FILE_NAME = 'CUSTOMER'");
    // Taken before the pane touches anything and compared at the end, so a write or delete that
    // reaches beyond CUSTOMERS is noticed.
    const QStringList otherTables =
        editor_.db->Rows("SELECT * FROM KX_COLUMN WHERE TABLE_NAME <> 'CUSTOMERS' ORDER BY 1, 2, 4");
    show("SALES", "CUSTOMERS");
    QCOMPARE(ticked(), QList<int>({6}));

    click("Special Column Edit");
    QVERIFY(pane()->Editing());
    QCOMPARE(enabled(), offered);
    QCOMPARE(pane()->cmdAction()->text(), QStringLiteral("&Update"));
    // Update appears with the edit but stays disabled until something changes, whereas the
    // toolbar's OK can be pressed at once.
    QVERIFY(!pane()->cmdAction()->isHidden() && !pane()->cmdAction()->isEnabled());
    QVERIFY(!button("Special Column Edit")->isEnabled() && button("OK")->isEnabled());
    QVERIFY(!pane()->cboRIColumn()->isEnabled());
    // A click toggles, so boxes already ticked are passed over. With DISAM, box 6 starts ticked
    // and a click would remove ROWID.
    for (int type : offered)
        if (!pane()->chkActive(type)->isChecked())
            pane()->chkActive(type)->click();
    QVERIFY(pane()->cmdAction()->isEnabled());
    // The column box follows box 8: it was disabled on entering the edit and is enabled only where
    // 8 could be ticked.
    QCOMPARE(pane()->cboRIColumn()->isEnabled(), offered.contains(8));
    pane()->cboRIColumn()->setEditText("O'NEIL'S COLUMN");
    pane()->cmdAction_Click();

    // Every offered type written with its fixed values; ROWID, present
    // before, stays whether it is offered or not.
    QStringList expected;
    // For a relative VAX-RMS file the offer 2, 3, 4, 5, 7, 8 gains 6 and is sorted to 2 through 8,
    // the order in which rows() and ticked() report.
    QList<int> present = offered;
    if (!present.contains(6))
        present.append(6);
    std::sort(present.begin(), present.end());
    // Indexed by type, hence the empty entry at 0.
    const QStringList names{"", "RFA", "INDEX_NUMBER", "INDEX_NAME", "INDEX_COLUMNS", "TABLE_ORDER", "ROWID",
                            "RELATIVE_NUMBER", "RELATIVE_INDEX"};
    for (int type : present)
        expected << QString::number(type) + " " + names.at(type);
    QCOMPARE(rows(), expected);
    QCOMPARE(ticked(), present);
    if (offered.contains(8))
        QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_COLUMN WHERE COLUMN_NAME = 'RELATIVE_INDEX'"),
                 QStringLiteral("O'NEIL'S COLUMN"));
    // Counts rows that break the fixed values, so zero is the pass. AND binds tighter than OR, so
    // type 6 is exempt only from the FIELD_NAME comparison; the other conditions hold for it as
    // well.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE TABLE_NAME = 'CUSTOMERS' AND COLUMN_TYPE > 0 "
                               "AND (COLUMN_NUMBER <> 1 OR FIELD_NAME <> COLUMN_NAME AND COLUMN_TYPE <> 6 "
                               "OR UPDATABLE <> 0 OR VISIBLE <> 1 OR DEFAULT_VALUE <> '')"),
             QStringLiteral("0"));
    expectViewMode();

    // Every offered box is ticked by now, so one click each clears them. Where 6 is not offered
    // its box is disabled and not clicked, and the ROWID row must survive.
    click("Special Column Edit");
    for (int type : offered)
        pane()->chkActive(type)->click();
    click("OK");
    QCOMPARE(rows(), offered.contains(6) ? QStringList() : QStringList({"6 ROWID"}));
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_COLUMN WHERE TABLE_NAME <> 'CUSTOMERS' ORDER BY 1, 2, 4"), otherTables);
    expectViewMode();
}

void tst_frmSpecialCols::relativeIndexKeepsItsColumn()
{
    editor_.db->Exec("UPDATE KX_DB SET DRIVER_NAME = 'VAX-RMS' WHERE DATABASE_NAME = 'SALES'");
    show("SALES", "CUSTOMERS");
    // Ticked without a column chosen: the remarks stay empty.
    click("Special Column Edit");
    pane()->chkActive(8)->click();
    pane()->cmdAction_Click();
    // An empty QString compares equal to a null one, so this accepts either an empty text or no
    // value in REMARKS.
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_COLUMN WHERE COLUMN_NAME = 'RELATIVE_INDEX'"), QString());

    // Choosing a column from the list is a change; a text the program puts
    // there is not, but OK writes what the box holds all the same.
    click("Special Column Edit");
    QVERIFY(pane()->cboRIColumn()->isEnabled());
    QVERIFY(!pane()->cmdAction()->isEnabled());
    pane()->cboRIColumn()->setEditText("CITY");
    QVERIFY(!pane()->cmdAction()->isEnabled());
    const int credit = pane()->cboRIColumn()->findText("CREDIT");
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user. The
    // signal is therefore emitted by hand to stand for picking CREDIT from the list.
    pane()->cboRIColumn()->setCurrentIndex(credit);
    emit pane()->cboRIColumn()->activated(credit);
    QVERIFY(pane()->cmdAction()->isEnabled());
    pane()->cboRIColumn()->setEditText("D'ARCY");
    click("OK");
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_COLUMN WHERE COLUMN_NAME = 'RELATIVE_INDEX'"),
             QStringLiteral("D'ARCY"));
    QCOMPARE(pane()->cboRIColumn()->currentText(), QStringLiteral("D'ARCY"));
    // The type 8 row existed before this commit, so changing its column must leave one row, not
    // add a second.
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE COLUMN_NAME = 'RELATIVE_INDEX'"),
             QStringLiteral("1"));
}

void tst_frmSpecialCols::relativeIndexColumnTakesNoControlCharacter_data()
{
    QTest::addColumn<QString>("way");
    for (const QString &way : WaysIn::Pasting() + QStringList{QStringLiteral("input method")})
        QTest::newRow(qPrintable(way)) << way;
}

// The relative index's column may be typed, in any characters but those no
// key types: however a text comes in, its control characters stay out of
// the box and of the catalog.
void tst_frmSpecialCols::relativeIndexColumnTakesNoControlCharacter()
{
    // The VAX-RMS driver is needed because the column box can only be enabled where type 8 is
    // offered.
    QFETCH(QString, way);
    editor_.db->Exec("UPDATE KX_DB SET DRIVER_NAME = 'VAX-RMS' WHERE DATABASE_NAME = 'SALES'");
    show("SALES", "CUSTOMERS");
    click("Special Column Edit");
    pane()->chkActive(8)->click();
    QComboBox *column = pane()->cboRIColumn();
    QVERIFY(column->isEnabled());
    editor_.Main().show();
    // Key and clipboard input goes to the focus widget, and a widget has the focus only while its
    // window is active.
    QVERIFY(QTest::qWaitForWindowActive(&editor_.Main()));
    WaysIn::ClickToEnd(column);
    // Four control characters are mixed in: NUL, escape, delete and bell. Taking them out leaves
    // D'ARCY. NUL is added as a QChar because it would end a C string, and the literal is split
    // after \x1b because the C that follows would be read as another hex digit.
    WaysIn::Put(column, way, WaysIn::Text(QStringLiteral("D'") + QChar(0) + "AR\x1b" + "C\x7fY\a"));
    QCOMPARE(column->currentText(), QStringLiteral("D'ARCY"));
    click("OK");
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_COLUMN WHERE COLUMN_NAME = 'RELATIVE_INDEX'"),
             QStringLiteral("D'ARCY"));
}

// Every way in gets 300 characters, which is over the 254 that may be kept. The much longer text
// comes in by Ctrl+V alone.
void tst_frmSpecialCols::relativeIndexColumnMeetsItsColumnSize_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("length");
    for (const QString &way : WaysIn::Keyed + WaysIn::Pasting())
        QTest::addRow("300 characters, %s", qPrintable(way)) << way << 300;
    QTest::newRow("100,000 characters, Ctrl+V") << "Ctrl+V" << 100000;
}

// The relative index's column is kept in the row's REMARKS: however it
// comes in, the box takes no more than that column holds, and no more is
// written.
void tst_frmSpecialCols::relativeIndexColumnMeetsItsColumnSize()
{
    QFETCH(QString, way);
    QFETCH(int, length);
    editor_.db->Exec("UPDATE KX_DB SET DRIVER_NAME = 'VAX-RMS' WHERE DATABASE_NAME = 'SALES'");
    show("SALES", "CUSTOMERS");
    click("Special Column Edit");
    pane()->chkActive(8)->click();
    QComboBox *column = pane()->cboRIColumn();
    editor_.Main().show();
    QVERIFY(QTest::qWaitForWindowActive(&editor_.Main()));
    WaysIn::ClickToEnd(column);
    // The running alphabet makes each position checkable: the last character kept, at index 253,
    // is 't', since 253 % 26 is 19. A text cut at the wrong end or with characters lost midway
    // would not match.
    QString given;
    for (int i = 0; given.size() < length; ++i)
        given += QChar(u'a' + i % 26);
    WaysIn::Put(column, way, WaysIn::Text(given));
    QCOMPARE(column->currentText(), given.left(254));
    // A real click does nothing on a disabled button, so the stored row also shows that the text
    // coming in had enabled Update.
    QTest::mouseClick(pane()->cmdAction(), Qt::LeftButton);
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_COLUMN WHERE COLUMN_NAME = 'RELATIVE_INDEX'"),
             given.left(254));
}

// The second case types nothing and only moves the focus on, so it separates the effect of leaving
// the box from that of editing it.
void tst_frmSpecialCols::relativeIndexColumnTypedLightsUpdate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a key at the end") << "x" << "creditx";
    QTest::newRow("no key, the focus moved on") << "" << "credit";
}

// A stored column in another case than the list's entry stays as it is
// stored until the user chooses an entry; a key typed into the box is an
// edit, which lights the pane's Update button as a choice does.
void tst_frmSpecialCols::relativeIndexColumnTypedLightsUpdate()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    editor_.db->Exec("UPDATE KX_DB SET DRIVER_NAME = 'VAX-RMS' WHERE DATABASE_NAME = 'SALES'");
    editor_.db->Exec("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, FIELD_NAME, LENGTH, PRECISION, "
                     "DEFAULT_VALUE, UPDATABLE, COLUMN_NUMBER, COLUMN_TYPE, SQL_TYPE_NAME, VISIBLE, REMARKS) VALUES "
                     "('SALES', 'CUSTOMERS', 'RELATIVE_INDEX', 'RELATIVE_INDEX', 4, 10, '', 0, 1, 8, 'INTEGER', 1, "
                     "'credit')");
    show("SALES", "CUSTOMERS");
    QComboBox *column = pane()->cboRIColumn();
    QCOMPARE(column->currentText(), QStringLiteral("credit"));
    // findText() matches case by default, so this shows that the list holds CREDIT while the box
    // shows the stored credit.
    QVERIFY(column->findText("CREDIT") >= 0);
    click("Special Column Edit");
    QVERIFY(column->isEnabled());
    QVERIFY(!pane()->cmdAction()->isEnabled());
    editor_.Main().show();
    QVERIFY(QTest::qWaitForWindowActive(&editor_.Main()));
    WaysIn::ClickToEnd(column);
    // Sent to the widget that has the focus rather than to the combo box, as typing would be. An
    // empty text sends no key, and Update must then stay disabled.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(pane()->cmdAction()->isEnabled(), !typed.isEmpty());
    // The focus leaves the box for the next control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!column->lineEdit()->hasFocus());
    // Checked after the focus has left, since that is when an editable box might swap its text for
    // a list entry that differs only in case.
    QCOMPARE(column->currentText(), stored);
    click("OK");
    QCOMPARE(editor_.db->Value("SELECT REMARKS FROM KX_COLUMN WHERE COLUMN_NAME = 'RELATIVE_INDEX'"), stored);
}

// Leaves one removal and one addition pending, ROWID unticked and type 2 ticked, so that Cancel
// has to undo both kinds. Comparing whole dumps also catches a stray write to another table.
void tst_frmSpecialCols::cancelRestoresTheBoxes()
{
    show("SALES", "CUSTOMERS");
    const QStringList before = editor_.db->Dump();
    click("Special Column Edit");
    pane()->chkActive(6)->click();
    pane()->chkActive(2)->click();
    pane()->cmdCancel_Click();
    QCOMPARE(ticked(), QList<int>({6}));
    QCOMPARE(editor_.db->Dump(), before);
    expectViewMode();
    // OK with nothing changed writes nothing.
    click("Special Column Edit");
    click("OK");
    QCOMPARE(editor_.db->Dump(), before);
}

// The pane still reads and ticks what the KX database holds; only the edit is refused. Box 5 is
// therefore ticked although no box is enabled.
void tst_frmSpecialCols::systemDatabaseIsReadOnly()
{
    editor_.db->Exec("INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, COLUMN_TYPE) "
                     "VALUES ('KX', 'KX_FILE', 'TABLE_ORDER', 1, 5)");
    show("KX", "KX_FILE");
    QCOMPARE(ticked(), QList<int>({5}));
    QVERIFY(!button("Special Column Edit")->isEnabled());
    QVERIFY(!button("OK")->isEnabled());
    QVERIFY(!button("Cancel")->isEnabled());
    // Even pressed from code, the edit does not start.
    click("Special Column Edit");
    QVERIFY(!pane()->Editing());
    QCOMPARE(enabled(), QList<int>());
}

void tst_frmSpecialCols::failedCommitWritesNothingAndStaysInEdit()
{
    // Only the insert of type 4 is refused. Types 2 and 5 could be written and ROWID removed, so
    // an unchanged dump shows that the commit is all or nothing.
    editor_.db->Exec("CREATE TRIGGER BLOCK BEFORE INSERT ON KX_COLUMN WHEN NEW.COLUMN_TYPE = 4 "
                     "BEGIN SELECT RAISE(ABORT, 'blocked here'); END;");
    show("SALES", "CUSTOMERS");
    const QStringList before = editor_.db->Dump();
    click("Special Column Edit");
    for (int type : {2, 4, 5, 6})
        pane()->chkActive(type)->click();
    // The answer has to be set before the click, because the error is raised while the click is
    // being handled.
    editor_.Responder().Answer(ErrorResponder::Ignore);
    click("OK");
    QCOMPARE(editor_.Responder().Errors().size(), 1);
    QCOMPARE(editor_.Responder().Errors().first().routine, QStringLiteral("frmSpecialCols.tbr_ButtonClick"));
    // The report must name the special column whose row failed, here type 4, and not merely the
    // table.
    QVERIFY(editor_.Responder().Errors().first().additional.contains("'INDEX_COLUMNS'"));
    QCOMPARE(editor_.db->Dump(), before);
    QVERIFY(pane()->Editing());
    QCOMPARE(ticked(), QList<int>({2, 4, 5}));
    // After the failure the ticks keep the user's choices while WasPresent() still describes the
    // catalog. The two must stay apart, as their difference is what remains to be written: 6 to
    // remove, and 2, 4 and 5 to add.
    QVERIFY(pane()->WasPresent(6));
    QVERIFY(!pane()->WasPresent(2));
}

void tst_frmSpecialCols::upShowsTheTable()
{
    // Up1 opens the table's pane by its registered name. A recording pane takes that name when
    // none is registered, so the test does not depend on the table pane itself.
    if (!PaneRegistry::IsRegistered("frmTable"))
        RecordingPane::RegisterAs("frmTable");
    show("SALES", "CUSTOMERS");
    click("Up1");
    QVERIFY(editor_.Main().LoadedForm(QStringLiteral("frmTable")));
    QVERIFY(!editor_.Main().LoadedForm(QStringLiteral("frmTable"))->isHidden());
}

void tst_frmSpecialCols::noCrashWithoutADataSourceOrNames()
{
    // Built directly, with no main window around it. The session is still needed for its data
    // source and for reading the rows back.
    frmSpecialCols alone;
    // Display() returns 0 on success and needs all three values: data source, database and table.
    // Two values or none must give an error code.
    QVERIFY(alone.Display({editor_.dsn, "SALES"}) != 0);
    QVERIFY(alone.Display({}) != 0);
    QAction edit(QStringLiteral("Special Column Edit"));
    edit.setObjectName(QStringLiteral("Special Column Edit"));
    // With nothing displayed, the edit button, a null action and Update must each leave the pane
    // out of edit. The same action does start the edit below, once Display() has succeeded.
    alone.tbr_ButtonClick(&edit);
    alone.tbr_ButtonClick(nullptr);
    alone.cmdAction_Click();
    QVERIFY(!alone.Editing());
    // Without a main window there is no toolbar: the pane still shows and
    // commits through its own buttons.
    QCOMPARE(alone.Display({editor_.dsn, "SALES", "ORDERS"}), 0);
    alone.tbr_ButtonClick(&edit);
    QVERIFY(alone.Editing());
    alone.chkActive(3)->click();
    alone.cmdAction_Click();
    // The default table of rows() is CUSTOMERS, so ORDERS is named here. The single row shows that
    // the commit went through without a toolbar.
    QCOMPARE(rows("ORDERS"), QStringList({"3 INDEX_NAME"}));
}

KX_TEST_MAIN(tst_frmSpecialCols)
#include "tst_frmSpecialCols.moc"
