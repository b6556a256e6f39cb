/*
 * Runs the column reorder dialog against a loaded test catalog and reads KX_COLUMN back to see
 * which numbers were written. Some tests build a prepared dialog without showing it modally and
 * call its click handlers directly. Others go through Display or the explorer command, which block
 * until the dialog closes, so a zero timer set beforehand does the user's part from inside that
 * event loop. Answers to message boxes are likewise set before the call that raises them. After
 * OK, even a failed one, the columns grid is expected in the main window; after Cancel it is not.
 */
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "RecordingPane.h"
#include "ReorderTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"

#include "core/Connections.h"
#include "core/Settings.h"
#include "editors/columns/frmColumnReorder.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/explorer/NodeKey.h"
#include "shell/commands/ObjectCommands.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace EditorTestSupport;
using namespace ShellTestSupport;

// The column reorder dialog against a real catalog: its orders and moves,
// the renumbering of ordinary columns only as one change, the columns grid
// shown afterwards, and the position it keeps.
class tst_frmColumnReorder : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before and cleanup after each test function, and once more per data row,
    // so a data-driven test loads its session anew for every row.
    void init();
    void cleanup();

    void listOrdersAndMoves();
    void okAtOnceReversesTheOrder();
    void okRenumbersInListOrder();
    void oneMoveInATableOfThousandsPaintsTheStatusAtAPersonsPace();
    void offsetOrderLeavesSpecialColumnsAlone();
    void failureHalfWayLeavesTheOldNumbers();
    void cancelWritesNothing();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void keepsItsPosition();
    void displayIsModalAndRegistered();
    void reorderCommandRereadsTheColumnsFolder();

private:
    // Prepares the dialog for one table without entering a modal loop, so a test can call its
    // handlers one after another and inspect the list in between. The result is null when Prepare
    // refuses. The caller owns the dialog, while the main window is its parent and its router.
    std::unique_ptr<frmColumnReorder> dialog(const QString &database, const QString &table)
    {
        auto reorder = std::make_unique<frmColumnReorder>(&editor_.Main());
        reorder->SetRouter(&editor_.Main());
        if (!reorder->Prepare(editor_.dsn, database, table))
            return nullptr;
        return reorder;
    }
    // Gives one text per column, such as "CREDIT 1 0" for name, number and type. Sorting by type
    // first puts the ordinary columns (type 0) in number order ahead of ROWID (type 6). The table
    // name goes into the SQL as it is, so it must not hold an apostrophe.
    QStringList numbers(const QString &table = QStringLiteral("CUSTOMERS"))
    {
        return editor_.db->Rows("SELECT COLUMN_NAME || ' ' || COLUMN_NUMBER || ' ' || COLUMN_TYPE FROM KX_COLUMN "
                                "WHERE DATABASE_NAME = 'SALES' AND TABLE_NAME = '" + table + "' "
                                "ORDER BY COLUMN_TYPE, COLUMN_NUMBER, COLUMN_NAME");
    }
    void expectGridShown()
    {
        Pane *grid = editor_.Main().LoadedForm(QStringLiteral("frmColumns"));
        QVERIFY(grid);
        QVERIFY(!grid->isHidden());
        QCOMPARE(editor_.Main().StatusText(), QStringLiteral("Ready"));
    }

    EditorSession editor_;
};

void tst_frmColumnReorder::init()
{
    // The grid may still be in the making; a stand-in records its display.
    if (!PaneRegistry::IsRegistered("frmColumns"))
        RecordingPane::RegisterAs("frmColumns");
    // A failure here makes QtTest skip the test function, so no test runs on a session that did
    // not load.
    QVERIFY(editor_.Load("COLREORDER"));
}

void tst_frmColumnReorder::cleanup() { editor_.Finish(); }

void tst_frmColumnReorder::listOrdersAndMoves()
{
    auto reorder = dialog("SALES", "CUSTOMERS");
    QVERIFY(reorder);
    QCOMPARE(reorder->dialog()->windowTitle(), QStringLiteral("Reorder Columns"));
    QCOMPARE(reorder->lstColumn()->toolTip(), QStringLiteral("List of Columns in this Table"));
    // Highest number first; the special column ROWID is never listed.
    QCOMPARE(reorder->Names(), QStringList({"CREDIT", "OPENED", "CITY", "CUST_NAME", "CUST_NO"}));
    reorder->chkSortAlpha()->click();
    QCOMPARE(reorder->Names(), QStringList({"CITY", "CREDIT", "CUST_NAME", "CUST_NO", "OPENED"}));
    // Clearing the alphabetical toggle goes back to the order by number, highest first, and not to
    // the reverse alphabet.
    reorder->chkSortAlpha()->click();
    QCOMPARE(reorder->Names(), QStringList({"CREDIT", "OPENED", "CITY", "CUST_NAME", "CUST_NO"}));
    // Without this change the order by offset would equal the ascending order by number, and the
    // two could not be told apart. Offset 1 brings CREDIT from the last place to the second, right
    // behind CUST_NO. The dialog is already prepared at this point, so the click below has to work
    // from offsets read after that.
    editor_.db->Exec("UPDATE KX_FIELD SET OFFSET = 1 WHERE FILE_NAME = 'CUSTOMER' AND FIELD_NAME = 'CREDIT'");
    reorder->chkOffset()->click();
    QCOMPARE(reorder->Names(), QStringList({"CUST_NO", "CREDIT", "CUST_NAME", "CITY", "OPENED"}));
    // Clearing the offset toggle lists by offset, highest first.
    reorder->chkOffset()->click();
    QCOMPARE(reorder->Names(), QStringList({"OPENED", "CITY", "CUST_NAME", "CREDIT", "CUST_NO"}));

    // Moves: none without a selection or past either end; the selection
    // follows the moved name.
    reorder->cmdUp_Click();
    reorder->cmdDown_Click();
    QCOMPARE(reorder->Names().first(), QStringLiteral("OPENED"));
    // From the top row Up has no place to go and the list stays as it is. Down then swaps rows 0
    // and 1, so OPENED stands in row 1 and takes the selection with it.
    reorder->lstColumn()->setCurrentRow(0);
    reorder->cmdUp_Click();
    QCOMPARE(reorder->Names().first(), QStringLiteral("OPENED"));
    reorder->cmdDown_Click();
    QCOMPARE(reorder->Names(), QStringList({"CITY", "OPENED", "CUST_NAME", "CREDIT", "CUST_NO"}));
    QCOMPARE(reorder->lstColumn()->currentRow(), 1);
    // The same at the other end: Down on the last row, 4, does nothing, and Up swaps CUST_NO with
    // CREDIT, which leaves the selection on row 3.
    reorder->lstColumn()->setCurrentRow(4);
    reorder->cmdDown_Click();
    QCOMPARE(reorder->Names().last(), QStringLiteral("CUST_NO"));
    reorder->cmdUp_Click();
    QCOMPARE(reorder->Names(), QStringList({"CITY", "OPENED", "CUST_NAME", "CUST_NO", "CREDIT"}));
    QCOMPARE(reorder->lstColumn()->currentRow(), 3);
}

// The list opens with the highest number on top, but OK numbers it from 1 downwards. Accepting it
// untouched therefore turns the order round: CREDIT goes from 5 to 1, CUST_NO from 1 to 5, and
// CITY in the middle keeps 3. ROWID is not in the list and keeps its 1.
void tst_frmColumnReorder::okAtOnceReversesTheOrder()
{
    auto reorder = dialog("SALES", "CUSTOMERS");
    // Set before the click because the completion message is raised and answered inside
    // cmdOK_Click.
    editor_.Prompt().Answer(Prompt::Ok);
    reorder->cmdOK_Click();
    QCOMPARE(numbers(), QStringList({"CREDIT 1 0", "OPENED 2 0", "CITY 3 0", "CUST_NAME 4 0", "CUST_NO 5 0",
                                     "ROWID 1 6"}));
    QCOMPARE(editor_.Prompt().Questions().size(), 1);
    QCOMPARE(editor_.Prompt().Questions().first().text, QStringLiteral("Column re-ordering complete"));
    QVERIFY(reorder->dialog()->isHidden());
    expectGridShown();
}

// The names ZIP and zip differ only in case, so an update that matched names without regard to
// case would give both the same number. The gap before BRANCH has to close as well: it goes from 5
// to 2.
void tst_frmColumnReorder::okRenumbersInListOrder()
{
    // ZIP, AMOUNT and BRANCH numbered 1, 2 and 5 beside a special column,
    // in a database and table whose names need quoting.
    editor_.db->ExecScript(
        "DELETE FROM KX_COLUMN WHERE DATABASE_NAME = 'O''HARA';"
        "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, COLUMN_TYPE) "
        "VALUES ('O''HARA', 'O''BRIEN''S LOG', 'ZIP', 1, 0), ('O''HARA', 'O''BRIEN''S LOG', 'AMOUNT', 2, 0), "
        "('O''HARA', 'O''BRIEN''S LOG', 'BRANCH', 5, 0), ('O''HARA', 'O''BRIEN''S LOG', 'zip', 3, 0), "
        "('O''HARA', 'O''BRIEN''S LOG', 'TABLE_ORDER', 1, 5);");
    // The rows of the other databases are kept for comparison after the OK, because a condition
    // that was quoted wrongly or left out could renumber tables outside O'HARA.
    const QStringList others =
        editor_.db->Rows("SELECT * FROM KX_COLUMN WHERE DATABASE_NAME <> 'O''HARA' ORDER BY 1, 2, 4");
    auto reorder = dialog("O'HARA", "O'BRIEN'S LOG");
    reorder->chkSortAlpha()->click();
    QCOMPARE(reorder->Names(), QStringList({"AMOUNT", "BRANCH", "ZIP", "zip"}));
    // Row 3 is zip; one move up places it before ZIP, so the list reads AMOUNT, BRANCH, zip, ZIP
    // and is numbered 1 to 4 in that order.
    reorder->lstColumn()->setCurrentRow(3);
    reorder->cmdUp_Click();
    editor_.Prompt().Answer(Prompt::Ok);
    reorder->cmdOK_Click();
    QCOMPARE(editor_.db->Rows("SELECT COLUMN_NAME || ' ' || COLUMN_NUMBER || ' ' || COLUMN_TYPE FROM KX_COLUMN "
                              "WHERE DATABASE_NAME = 'O''HARA' ORDER BY COLUMN_TYPE, COLUMN_NUMBER"),
             QStringList({"AMOUNT 1 0", "BRANCH 2 0", "zip 3 0", "ZIP 4 0", "TABLE_ORDER 1 5"}));
    QCOMPARE(editor_.db->Rows("SELECT * FROM KX_COLUMN WHERE DATABASE_NAME <> 'O''HARA' ORDER BY 1, 2, 4"), others);
    expectGridShown();
    const auto &shown = RecordingPane::Log();
    if (!shown.isEmpty() && shown.last().pane == QLatin1String("frmColumns"))
        QCOMPARE(shown.last().values, QStringList({editor_.dsn, "O'HARA", "O'BRIEN'S LOG"}));
}

// One column moved one place in a table of thousands, as a person does it:
// the second column clicked, Up, OK. Every column is numbered in the list's
// order by one statement parsed once, while the status line names each as
// it is written, and the status bar is painted at a person's pace: far
// fewer times than there are columns, even on a slow machine.
void tst_frmColumnReorder::oneMoveInATableOfThousandsPaintsTheStatusAtAPersonsPace()
{
    constexpr int Columns = 3000;
    // Fills WIDE with C00001 to C03000, each numbered by its own index, plus a special column that
    // also has number 1. The zero padding makes the order by name agree with the order by number.
    editor_.db->ExecScript(
        QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1) "
                       "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, COLUMN_TYPE) "
                       "SELECT 'SALES', 'WIDE', printf('C%05d', i), i, 0 FROM c;"
                       "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, COLUMN_TYPE) "
                       "VALUES ('SALES', 'WIDE', 'ROWID', 1, 6);")
            .arg(Columns));
    ReorderTestSupport::OneMove move;
    ReorderTestSupport::MoveSecondUp<frmColumnReorder>(editor_, {editor_.dsn, "SALES", "WIDE"}, move);
    // A check that fails inside the helper returns only from the helper, so the test has to ask
    // for it here before it uses a half-filled result.
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(editor_.Questions(), QStringList{"Column re-ordering complete"});
    // The list opened as C03000, C02999, C02998 and so on; moving the second entry up swaps only
    // the first two.
    QCOMPARE(move.names.mid(0, 3), QStringList({"C02999", "C03000", "C02998"}));
    QCOMPARE(editor_.db->Rows("SELECT COLUMN_NUMBER, COLUMN_NAME FROM KX_COLUMN WHERE DATABASE_NAME = 'SALES' "
                              "AND TABLE_NAME = 'WIDE' AND COLUMN_TYPE = 0 ORDER BY COLUMN_NUMBER"),
             move.NumberedRows());
    // After the renumbering C02999 has number 1 too. The special column still keeps its own 1, as
    // the two kinds of column are numbered apart.
    QCOMPARE(editor_.db->Value("SELECT COLUMN_NUMBER FROM KX_COLUMN WHERE TABLE_NAME = 'WIDE' AND COLUMN_TYPE = 6"),
             QStringLiteral("1"));
    // One statement, parsed once, writes every number.
    QCOMPARE(move.statements.size(), 1);
    QCOMPARE(move.told.size(), Columns);
    QCOMPARE(move.told.first(), QStringLiteral("Re-ordering column C02999"));
    QCOMPARE(move.told.last(), QStringLiteral("Re-ordering column C00001"));
    // With 3000 columns the upper limit is 150 paints against 3000 status texts. The lower limit
    // of one paint makes sure that the user sees some progress.
    QVERIFY2(move.paints >= 1 && move.paints <= Columns / 20, qPrintable(QString::number(move.paints)));
    expectGridShown();
}

void tst_frmColumnReorder::offsetOrderLeavesSpecialColumnsAlone()
{
    // The special column maps a field of the record file by chance.
    editor_.db->Exec("UPDATE KX_COLUMN SET FIELD_NAME = 'CITY' WHERE COLUMN_NAME = 'ROWID'");
    auto reorder = dialog("SALES", "CUSTOMERS");
    reorder->chkOffset()->click();
    QCOMPARE(reorder->Names(), QStringList({"CUST_NO", "CUST_NAME", "CITY", "OPENED", "CREDIT"}));
    // Row 4 is CREDIT, which changes places with OPENED. The offset order runs upwards, so unlike
    // the order at opening it is not turned round by OK: CUST_NO keeps 1 and only the last two
    // numbers change.
    reorder->lstColumn()->setCurrentRow(4);
    reorder->cmdUp_Click();
    editor_.Prompt().Answer(Prompt::Ok);
    reorder->cmdOK_Click();
    QCOMPARE(numbers(), QStringList({"CUST_NO 1 0", "CUST_NAME 2 0", "CITY 3 0", "CREDIT 4 0", "OPENED 5 0",
                                     "ROWID 1 6"}));
}

void tst_frmColumnReorder::failureHalfWayLeavesTheOldNumbers()
{
    // CITY stands third in the list, behind CREDIT and OPENED, so the update can fail after other
    // rows were already changed. In SQLite, RAISE(ABORT) takes back only the statement that fired
    // it; changes made by earlier statements would need a rollback of the transaction.
    editor_.db->Exec("CREATE TRIGGER BLOCK BEFORE UPDATE ON KX_COLUMN WHEN NEW.COLUMN_NAME = 'CITY' "
                     "BEGIN SELECT RAISE(ABORT, 'blocked here'); END;");
    // Dumped once the trigger exists, so that the trigger itself cannot count as a difference.
    const QStringList before = editor_.db->Dump();
    auto reorder = dialog("SALES", "CUSTOMERS");
    // cmdOK_Click reports the failure to the responder before it returns, so the answer has to be
    // ready beforehand.
    editor_.Responder().Answer(ErrorResponder::Ignore);
    reorder->cmdOK_Click();
    QCOMPARE(editor_.Responder().Errors().size(), 1);
    QCOMPARE(editor_.Responder().Errors().first().routine, QStringLiteral("frmColumnReorder.cmdOK_Click"));
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(editor_.db->Value("SELECT COUNT(*) FROM KX_COLUMN WHERE COLUMN_NUMBER < 1"), QStringLiteral("0"));
    // No completion is claimed; the grid shows the numbers as they stand.
    QVERIFY(editor_.Prompt().Questions().isEmpty());
    QVERIFY(reorder->dialog()->isHidden());
    expectGridShown();
}

void tst_frmColumnReorder::cancelWritesNothing()
{
    auto reorder = dialog("SALES", "CUSTOMERS");
    reorder->lstColumn()->setCurrentRow(1);
    reorder->cmdUp_Click();
    // Taken with a move pending in the list, so the comparison covers a Cancel that has something
    // to discard.
    const QStringList before = editor_.db->Dump();
    reorder->cmdCancel_Click();
    QCOMPARE(editor_.db->Dump(), before);
    QVERIFY(editor_.Prompt().Questions().isEmpty());
    // Cancel changes no number and so does not bring up the grid, whereas a failed OK does.
    QVERIFY(!editor_.Main().LoadedForm(QStringLiteral("frmColumns")));
}

void tst_frmColumnReorder::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // Whether OK is expected to run. Where it is false, the catalog must stay as it was and no
    // message may appear.
    QTest::addColumn<bool>("writes");
    QTest::newRow("Enter in the list") << "lstColumn" << int(Qt::Key_Return) << true;
    QTest::newRow("Enter on OK") << "cmdOK" << int(Qt::Key_Return) << true;
    QTest::newRow("Enter on Cancel") << "cmdCancel" << int(Qt::Key_Return) << false;
    QTest::newRow("Esc in the list") << "lstColumn" << int(Qt::Key_Escape) << false;
}

// The keys where the focus is: Enter on Cancel cancels, never the default
// OK; Enter in the list presses OK, which numbers the list as it opened.
void tst_frmColumnReorder::enterPressesTheFocusedButton()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, writes);
    // Built here and not by dialog(), because Display prepares the dialog itself and this test
    // needs the real modal window with keyboard focus.
    frmColumnReorder reorder(&editor_.Main());
    reorder.SetRouter(&editor_.Main());
    const QStringList before = editor_.db->Dump();
    editor_.Prompt().Answer(Prompt::Ok);
    QString focused;
    // Display returns only once the dialog is closed. The timer fires inside its event loop, which
    // is the one place from which keys can still reach the window.
    QTimer::singleShot(0, &reorder, [&] {
        QVERIFY(QTest::qWaitForWindowActive(reorder.dialog()));
        reorder.lstColumn()->setFocus();
        reorder.lstColumn()->setCurrentRow(0);
        // Starting from the list, Tab is used to reach the wanted widget. The name reached is
        // compared after Display, where a failed check ends the test function itself and not just
        // this lambda.
        focused = TabTo(focus);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // Closes a dialog that the key left open; otherwise Display would never return and the
        // test would hang.
        if (reorder.dialog()->isVisible())
            reorder.cmdCancel_Click();
    });
    // Display gives 0 for OK and for Cancel alike, so the outcome has to be read from the catalog.
    QCOMPARE(reorder.Display({editor_.dsn, "SALES", "CUSTOMERS"}), 0);
    QCOMPARE(focused, focus);
    if (writes) {
        QCOMPARE(numbers(), QStringList({"CREDIT 1 0", "OPENED 2 0", "CITY 3 0", "CUST_NAME 4 0", "CUST_NO 5 0",
                                         "ROWID 1 6"}));
    } else {
        QCOMPARE(editor_.db->Dump(), before);
        QVERIFY(editor_.Prompt().Questions().isEmpty());
    }
}

void tst_frmColumnReorder::keepsItsPosition()
{
    {
        auto reorder = dialog("SALES", "CUSTOMERS");
        QDialog *window = reorder->dialog();
        const QRect screen = window->screen()->geometry();
        // With no position stored yet, the dialog opens in the middle of the screen.
        QCOMPARE(window->pos(), QPoint((screen.width() - window->width()) / 2, (screen.height() - window->height()) / 2));
        window->move(40, 60);
        reorder->cmdCancel_Click();
    }
    // The settings hold fifteen times the pixel position: 40 becomes 600 and 60 becomes 900.
    // Reading them back must divide by the same factor, or the window would wander at each
    // opening.
    QCOMPARE(Settings::Get("frmColumnReorder", "Left").toString(), QStringLiteral("600"));
    QCOMPARE(Settings::Get("frmColumnReorder", "Top").toString(), QStringLiteral("900"));
    // Another table is used on purpose: the position belongs to the dialog and not to the table it
    // was opened for. The first dialog is already destroyed by then.
    auto again = dialog("SALES", "ORDERS");
    QCOMPARE(again->dialog()->pos(), QPoint(40, 60));
    again->dialog()->move(80, 20);
    editor_.Prompt().Answer(Prompt::Ok);
    // OK has to store the position just as Cancel did above: 80 and 20 become 1200 and 300.
    again->cmdOK_Click();
    QCOMPARE(Settings::Get("frmColumnReorder", "Left").toString(), QStringLiteral("1200"));
    QCOMPARE(Settings::Get("frmColumnReorder", "Top").toString(), QStringLiteral("300"));
}

void tst_frmColumnReorder::displayIsModalAndRegistered()
{
    QVERIFY(PaneRegistry::IsRegistered("frmColumnReorder"));
    QCOMPARE(PaneRegistry::Traits("frmColumnReorder").displayValues, 3);
    frmColumnReorder reorder(&editor_.Main());
    // Two values are one short of data source, database and table. Display refuses with -1 and
    // does not wait for a user.
    QCOMPARE(reorder.Display({editor_.dsn, "SALES"}), -1);
    bool wasModal = false;
    QStringList listed;
    QTimer::singleShot(0, &reorder, [&] {
        // Read while the loop runs, since after the close the window is no longer visible.
        wasModal = reorder.dialog()->isVisible() && reorder.dialog()->isModal();
        listed = reorder.Names();
        reorder.dialog()->close();
    });
    QCOMPARE(reorder.Display({editor_.dsn, "SALES", "ORDERS"}), 0);
    QVERIFY(wasModal);
    QCOMPARE(listed, QStringList({"AMOUNT", "ORDER_DATE", "CUST_NO", "ORDER_NO"}));
    // Closing by the window frame stores the position too.
    QVERIFY(Settings::Get("frmColumnReorder", "Left").isValid());
}

void tst_frmColumnReorder::reorderCommandRereadsTheColumnsFolder()
{
    const QString table = CatalogKeys::Table(editor_.dsn, "SALES", "CUSTOMERS");
    ExplorerTree *tree = editor_.Tree();
    QTreeWidgetItem *node = TreeTestSupport::Open(tree, table);
    QVERIFY(node);
    tree->SetSelectedItem(node);
    // The command is called directly and not picked from a menu, so the main window's current item
    // is set by hand to the node it shall work on.
    editor_.Main().CurrentItem() = editor_.Main().NodeToDragItem(node);
    editor_.Prompt().Answer(Prompt::Ok);
    QTimer::singleShot(0, &editor_.Main(), [this] {
        // The command creates the dialog itself, so the test can reach it only by object name
        // among the main window's children.
        auto *reorder = editor_.Main().findChild<frmColumnReorder *>("frmColumnReorder");
        QVERIFY(reorder && reorder->dialog()->isVisible());
        reorder->chkSortAlpha()->click();
        reorder->cmdOK_Click();
    });
    ObjectCommands::ColumnReorder(editor_.session->Explorer());
    QCOMPARE(numbers(), QStringList({"CITY 1 0", "CREDIT 2 0", "CUST_NAME 3 0", "CUST_NO 4 0", "OPENED 5 0",
                                     "ROWID 1 6"}));
    // The command leaves the selection on the table's columns folder, although it was started from
    // the table node.
    QCOMPARE(ExplorerTree::Key(tree->SelectedItem()), NodeKey::Child(table, "CO", "CUSTOMERS"));
    // Once the command returns its dialog must be gone, or hidden copies would pile up under the
    // main window.
    QVERIFY(!editor_.Main().findChild<frmColumnReorder *>("frmColumnReorder"));
}

KX_TEST_MAIN(tst_frmColumnReorder)
#include "tst_frmColumnReorder.moc"
