/*
 * Types a name into the record editors and the grids of a catalog whose tables already hold that
 * name in another letter case, and checks that the name is refused. Each data row names the SQL
 * that plants the held row, the pane to open, what is typed and the message expected. The tests
 * work through real mouse and key events on the loaded pane, then compare the question shown and a
 * dump of the catalog taken before the change was submitted. One further row covers an object
 * renamed to its own name in another case, which has to be saved without a question.
 */
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"

#include "editors/common/GridPane.h"
#include "editors/common/RecordPane.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/FlexGrid.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace EditorTestSupport;

// A name typed into a record pane or a grid is taken when the catalog holds
// it in any letter case, as the explorer tree tells names apart: another
// tool may have written a name in a case of its own, and the name typed,
// which the panes upper-case, would stand beside it as its twin. A name that
// differs from the object's own only in case is still the object's own.
class tst_TakenNames : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around every data row, so a name planted for one row is not
    // meant to meet the next.
    void init();
    void cleanup();

    // Qt Test finds the table of a test by the suffix _data and runs the test once for each row in
    // it; the two names must stay in step.
    void aRecordPaneTakesANameHeldInAnotherCase_data();
    void aRecordPaneTakesANameHeldInAnotherCase();
    void aGridTakesANameHeldInAnotherCase_data();
    void aGridTakesANameHeldInAnotherCase();

private:
    // Clicks the visible box bound to the column and types text over what
    // it holds, as a user does.
    static bool TypeInto(RecordPane *pane, const QString &column, const QString &text);

    // Shared by all the tests: init starts it and cleanup finishes it, so db, Main() and the
    // prompts are used only between the two.
    EditorSession editor_;
};

namespace {

// Names written by another tool beside the demo catalog's.
const QString HeldUser = QStringLiteral("INSERT INTO KX_USER (USER_NAME) VALUES ('NEU');");

}

// A failed QVERIFY here makes Qt Test skip the test function for that row, so no test goes on with
// a session that did not start.
void tst_TakenNames::init() { QVERIFY(editor_.Start("TAKEN")); }

void tst_TakenNames::cleanup() { editor_.Finish(); }

// Returns false when no visible box carries the column's tag, which lets the caller report the
// column by name. It types through the focused widget, so the click has to come first.
bool tst_TakenNames::TypeInto(RecordPane *pane, const QString &column, const QString &text)
{
    // The search takes in nested children. Hidden widgets with the same tag are passed over,
    // because a user could not click them.
    for (QWidget *widget : pane->findChildren<QWidget *>()) {
        if (ControlArray::Tag(widget) != column || !widget->isVisible())
            continue;
        // An editable combo box takes its text in an inner line edit, so that is what gets
        // clicked. lineEdit() is null for a combo box that is not editable, and then the combo box
        // itself is used.
        auto *combo = qobject_cast<QComboBox *>(widget);
        QWidget *box = combo && combo->lineEdit() ? combo->lineEdit() : widget;
        QTest::mouseClick(box, Qt::LeftButton);
        // Selects the old text so that the first key replaces it; without this, "neu" would be
        // added to the name already there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
        return true;
    }
    return false;
}

void tst_TakenNames::aRecordPaneTakesANameHeldInAnotherCase_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("names");
    // The boxes typed into, each followed by what is typed there.
    QTest::addColumn<QStringList>("typed");
    // The refusal; none when the name is the object's own.
    QTest::addColumn<QString>("refusal");
    // Where the object stands afterwards, by a query of its name.
    QTest::addColumn<QString>("stored");
    // The pattern of most rows: 'Neu' is held, SALES is opened and "neu" typed over its name. The
    // pane makes that 'NEU', which equals 'Neu' only when case is ignored, so a comparison by
    // exact text would let it through.
    QTest::newRow("database") << "INSERT INTO KX_DB (DATABASE_NAME) VALUES ('Neu');" << "frmDatabase"
                              << QStringList{"SALES"} << QStringList{"DATABASE_NAME", "neu"}
                              << "This Datasource already contains a Database called 'NEU'"
                              << "SELECT DATABASE_NAME FROM KX_DB WHERE DATABASE_NAME = 'SALES'";
    QTest::newRow("table") << "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('SALES', 'Neu');"
                           << "frmTable" << QStringList{"SALES", "ORDERS"} << QStringList{"TABLE_NAME", "neu"}
                           << "The Table Name 'NEU' is already used in the Database."
                           << "SELECT TABLE_NAME FROM KX_TABLE WHERE TABLE_NAME = 'ORDERS'";
    // Here the planted row is itself the one opened, so 'NEU' meets only its own 'Neu'. The empty
    // refusal selects the saving branch of the test, and UPPER in the query finds the row in
    // whichever case it was left.
    QTest::newRow("table renamed to its own name in another case")
        << "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, "
           "NUMBER_COLUMNS) VALUES ('SALES', 'Neu', 'TABLE', 'ORDERS', '/x', 0);"
        << "frmTable" << QStringList{"SALES", "Neu"} << QStringList{"TABLE_NAME", "neu"}
        << "" << "SELECT TABLE_NAME FROM KX_TABLE WHERE UPPER(TABLE_NAME) = 'NEU'";
    // "%1" stands for the name of the datasource, known only once the session runs; the test fills
    // it in.
    QTest::newRow("file") << "INSERT INTO KX_FILE (FILE_NAME) VALUES ('Neu');" << "frmFile"
                          << QStringList{"ORDERS"} << QStringList{"FILE_NAME", "neu"}
                          << "The Datasource '%1' already contains a File definition called 'NEU'"
                          << "SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME = 'ORDERS'";
    QTest::newRow("field")
        << "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) "
           "VALUES ('CUSTOMER', 9, 'Neu', 100, 1);"
        << "frmField" << QStringList{"CUSTOMER", "CITY"} << QStringList{"FIELD_NAME", "neu"}
        << "This File already contains a Field called 'NEU'"
        << "SELECT FIELD_NAME FROM KX_FIELD WHERE FIELD_NAME = 'CITY'";
    // Two boxes are filled here, so the list holds two pairs: the column name at 0 and 1, the
    // display name at 2 and 3.
    QTest::newRow("column")
        << "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, COLUMN_TYPE) "
           "VALUES ('SALES', 'CUSTOMERS', 9, 'Neu', 'CREDIT', 0);"
        << "frmColumn" << QStringList{"SALES", "CUSTOMERS", "CITY"}
        << QStringList{"COLUMN_NAME", "neu", "DISPLAY_NAME", "neu"}
        << "Column Name 'NEU' has already been used in this Table."
        << "SELECT COLUMN_NAME FROM KX_COLUMN WHERE TABLE_NAME = 'CUSTOMERS' AND COLUMN_NAME = 'CITY'";
    QTest::newRow("user") << "INSERT INTO KX_USER (USER_NAME) VALUES ('Neu');" << "frmUser"
                          << QStringList{"CLERK"} << QStringList{"USER_NAME", "neu"}
                          << "A user called 'NEU' already exits in the Datasource.\r\n"
                             "Use a unique name to identify this user."
                          << "SELECT USER_NAME FROM KX_USER WHERE USER_NAME = 'CLERK'";
    // The user is chosen from a list, so HeldUser first adds a user 'NEU' to choose. The single
    // letter "N" is enough to reach that entry, as the full name in the refusal shows, and the
    // held privilege row spells the same user 'Neu'.
    QTest::newRow("database privilege")
        << HeldUser + "INSERT INTO KX_DBPRV (DATABASE_NAME, USER_NAME) VALUES ('SALES', 'Neu');" << "frmDBPRV"
        << QStringList{"SALES", "CLERK"} << QStringList{"USER_NAME", "N"}
        << "User 'NEU' already has Database Privileges set for this Database."
        << "SELECT USER_NAME FROM KX_DBPRV WHERE DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK'";
    QTest::newRow("table privilege")
        << HeldUser + "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('SALES', 'ORDERS', 'Neu');"
        << "frmTBLPRV" << QStringList{"SALES", "ORDERS", "CLERK"} << QStringList{"USER_NAME", "N"}
        << "This Table already has User privileges set for User 'NEU'"
        << "SELECT USER_NAME FROM KX_TBLPRV WHERE TABLE_NAME = 'ORDERS' AND USER_NAME = 'CLERK'";
}

void tst_TakenNames::aRecordPaneTakesANameHeldInAnotherCase()
{
    QFETCH(QString, held);
    QFETCH(QString, form);
    QFETCH(QStringList, names);
    QFETCH(QStringList, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    // Run as a script because the privilege rows hold two statements, and before the pane opens so
    // that its user list can include the planted user.
    editor_.db->ExecScript(held);
    editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + names);
    auto *pane = editor_.Loaded<RecordPane>(form);
    QVERIFY(pane);
    // Steps through the pairs of column and text; the bound i + 1 keeps at(i + 1) inside the list.
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
        QVERIFY2(TypeInto(pane, typed.at(i), typed.at(i + 1)), qPrintable(typed.at(i)));
    // Taken after the planted row and the typing, so any later difference comes from the click on
    // the action button.
    const QStringList before = editor_.db->Dump();
    // The answer is lined up before the click that raises the question. The row without a refusal
    // gets none, since no question may appear there.
    if (!refusal.isEmpty())
        editor_.Prompt().Answer(Prompt::Ok);
    QTest::mouseClick(pane->cmdAction(), Qt::LeftButton);

    // The object's own name: no question, and exactly one row that now reads 'NEU'. A second row
    // beside 'Neu' would make the list longer and fail.
    if (refusal.isEmpty()) {
        QCOMPARE(editor_.Questions(), QStringList());
        QCOMPARE(editor_.db->Rows(stored), QStringList{"NEU"});
        return;
    }
    // replace() changes the string it is called on, hence the copy. Unlike arg(), it gives no
    // warning for the refusals that have no "%1".
    QCOMPARE(editor_.Questions(), QStringList{QString(refusal).replace("%1", editor_.dsn)});
    QCOMPARE(editor_.db->Dump(), before);
    // The object still answers to its old name, so it was neither renamed nor missing from the
    // start.
    QCOMPARE(editor_.db->Rows(stored).size(), 1);
}

void tst_TakenNames::aGridTakesANameHeldInAnotherCase_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("names");
    // The row by its name, and the column of that name and of the name typed.
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("databases") << "INSERT INTO KX_DB (DATABASE_NAME) VALUES ('Neu');" << "frmDatabases"
                               << QStringList() << "SALES" << 0 << "neu"
                               << "The Database Name 'NEU' has already been used in this Datasource.";
    QTest::newRow("tables") << "INSERT INTO KX_TABLE (DATABASE_NAME, TABLE_NAME) VALUES ('SALES', 'Neu');"
                            << "frmTables" << QStringList{"SALES"} << "ORDERS" << 0 << "neu"
                            << "This Database already contains a Table called 'NEU'";
    QTest::newRow("files") << "INSERT INTO KX_FILE (FILE_NAME) VALUES ('Neu');" << "frmFiles" << QStringList()
                           << "ORDERS" << 0 << "neu" << "This Datasource already contains a File called 'NEU'";
    QTest::newRow("fields") << "INSERT INTO KX_FIELD (FILE_NAME, FIELD_NUMBER, FIELD_NAME, OFFSET, LENGTH) "
                               "VALUES ('CUSTOMER', 9, 'Neu', 100, 1);"
                            << "frmFields" << QStringList{"CUSTOMER"} << "CITY" << 0 << "neu"
                            << "The Field Name 'NEU' already has already been used in this File.";
    // The only grid row here whose name stands in column 1; the same number finds the row, takes
    // the focus and places the click.
    QTest::newRow("columns")
        << "INSERT INTO KX_COLUMN (DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, COLUMN_TYPE) "
           "VALUES ('SALES', 'CUSTOMERS', 9, 'Neu', 'CREDIT', 0);"
        << "frmColumns" << QStringList{"SALES", "CUSTOMERS"} << "CITY" << 1 << "neu"
        << "This Table already contains a Column called 'NEU'";
    QTest::newRow("users") << "INSERT INTO KX_USER (USER_NAME) VALUES ('Neu');" << "frmUsers" << QStringList()
                           << "CLERK" << 0 << "neu" << "This Datasource already contains a User called 'NEU'";
    // With "N" the whole text is spent on the key that opens the cell editor, and nothing is left
    // for the second round of typing.
    QTest::newRow("database privileges")
        << HeldUser + "INSERT INTO KX_DBPRV (DATABASE_NAME, USER_NAME) VALUES ('SALES', 'Neu');" << "frmDBPRVs"
        << QStringList{"SALES"} << "CLERK" << 0 << "N"
        << "The User Name 'NEU' already has privileges set for this Database.";
    QTest::newRow("table privileges")
        << HeldUser + "INSERT INTO KX_TBLPRV (DATABASE_NAME, TABLE_NAME, USER_NAME) VALUES ('SALES', 'ORDERS', 'Neu');"
        << "frmTBLPRVs" << QStringList{"SALES", "ORDERS"} << "CLERK" << 0 << "N"
        << "This Table already has privileges set for User 'NEU'";
}

// The name typed over a row's name, and the row left with a click on
// another row, which checks it.
void tst_TakenNames::aGridTakesANameHeldInAnotherCase()
{
    QFETCH(QString, held);
    QFETCH(QString, form);
    QFETCH(QStringList, names);
    QFETCH(QString, row);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    editor_.db->ExecScript(held);
    QCOMPARE(editor_.Main().PaneDisplay(form, QStringList{editor_.dsn} + names), 0);
    auto *pane = editor_.Loaded<GridPane>(form);
    QVERIFY(pane);
    FlexGrid *grid = pane->grd();
    // The test counts grid rows one above the model's, so row 0 has no model row behind it and
    // only a result above 0 is a row that can be edited.
    const int at = RowOf(grid, row, col);
    QVERIFY(at > 0);
    const QStringList before = editor_.db->Dump();
    editor_.Prompt().Answer(Prompt::Ok);
    FocusCell(pane, at, col);
    // The first key goes to the grid and has to open the cell editor; the rest goes to whatever
    // then has the focus. For "neu" that is 'n' and then "eu".
    QTest::keyClick(grid, typed.at(0).toLatin1());
    QVERIFY(!pane->CellEditor()->isHidden());
    QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
    const int other = OtherRow(at);
    // The click goes to the viewport because visualRect() is given in its coordinates. The model's
    // index is one lower than the grid's row: grid row 2 is model row 1.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(other - 1, col)).center());

    // After the refusal the grid stays on the edited row with its change still pending, and the
    // catalog is as it was before the typing.
    QCOMPARE(editor_.Questions(), QStringList{refusal});
    QCOMPARE(editor_.db->Dump(), before);
    QCOMPARE(grid->Row(), at);
    QVERIFY(pane->RowChanged());
}

KX_TEST_MAIN(tst_TakenNames)
#include "tst_TakenNames.moc"
