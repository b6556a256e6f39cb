/*
 * Qt tests that drive the sample query dialog and the pane showing its result, comparing both with
 * three known rows put into SALES_ORDERS. Tests of the dialog alone call Prepare and then its
 * click handlers directly, with no event loop between. Tests of the pane go through PaneDisplay,
 * which opens the dialog modally, so the answer has to be queued before that call. What the pane
 * shows afterwards is either the grid with its rows or a label explaining why there are none. The
 * session is shared state, started before a test and finished after it.
 */
#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestMain.h"
#include "TreeTestSupport.h"
#include "WaysIn.h"

#include "core/AppInfo.h"
#include "editors/databases/frmTable.h"
#include "editors/databases/frmTableCriteria.h"
#include "editors/databases/frmTableData.h"
#include "shell/window/mdiMain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

using namespace EditorTestSupport;
using namespace ShellTestSupport;

// The sample query dialog and the table data pane, against a data table
// in the catalog's own file, as the stand-in data source serves it.
class tst_frmTableData : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void queries_data();
    void queries();
    void okWithoutColumnsAsks();
    void conditionRowsFollowTheirJoiners();
    void conditionValuesTakeNoControlCharacter_data();
    void conditionValuesTakeNoControlCharacter();
    void rowsOfTheSample();
    void theWholeQueryCanBeRead();
    void demoDataTablesShowTheirRows_data();
    void demoDataTablesShowTheirRows();
    void explanations_data();
    void explanations();
    void cancelShowsTheTableRecord();
    void defaultDatabaseRefusesOtherDatabases_data();
    void defaultDatabaseRefusesOtherDatabases();

private:
    frmTableData *pane() const { return editor_.Loaded<frmTableData>("frmTableData"); }
    // The action is found by its object name on the main window's toolbar. Its enabled state tells
    // whether the pane has rows: enabled beside a filled grid, disabled beside an explanation.
    QAction *refresh() const
    {
        return editor_.Main().Toolbar(QStringLiteral("tbrViewData"))->findChild<QAction *>("Refresh");
    }
    // Answers the dialog the pane opens, once it is up.
    void answerDialog(std::function<void(frmTableCriteria &)> answer)
    {
        // A zero timer fires once an event loop runs, here the dialog's own modal loop, so this
        // has to be called before PaneDisplay. The lambda keeps a copy of answer, since the
        // parameter is gone by the time it runs.
        QTimer::singleShot(0, this, [answer] {
            auto *dialog = qobject_cast<frmTableCriteria *>(QApplication::activeModalWidget());
            // A failing QVERIFY returns from the lambda alone; the test function goes on after the
            // failure is recorded.
            QVERIFY(dialog);
            answer(*dialog);
        });
    }
    // Every column of ORDERS with ORDER_DATE on or after date.
    void answerOrdersSince(const QString &date)
    {
        answerDialog([date](frmTableCriteria &dialog) {
            dialog.cmdSelectAll_Click();
            // Index 1 of the first joiner is WHERE. The handler is called after the index is set,
            // because it is what opens the row's column, operator and value.
            dialog.cboAndOr(0)->setCurrentIndex(1);
            dialog.cboAndOr_Click(0);
            // A name that is not in the list makes findText return -1, which leaves the combo box
            // without a current column.
            dialog.cboColumn(0)->setCurrentIndex(dialog.cboColumn(0)->findText("ORDER_DATE"));
            dialog.cboCriteria(0)->setCurrentText(">=");
            dialog.txtCriteria(0)->setText(date);
            dialog.cmdOK_Click();
        });
    }
    void setDefaultDatabase(const QString &name)
    {
        // The line is appended, so it belongs to the last section of the ini file, which has to be
        // the data source under test. The QFile closes when the function returns, so the line is
        // on disk before the pane is opened.
        QFile ini(qEnvironmentVariable("ODBCINI"));
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(("DefaultDatabase = " + name + "\n").toUtf8());
    }

    EditorSession editor_;
};

// Runs before a test function and again for each of its data rows, so rows added by one test do
// not count in the next. The dates lie on both sides of 2001-01-31: asking for that day or later
// leaves orders 2 and 3 and drops order 1.
void tst_frmTableData::init()
{
    QVERIFY(editor_.Start("DATA", [this] {
        Store("Options", "Items", "0");
        // The demo's data table under the name by which the data source
        // serves SALES ORDERS, with rows of the test's own.
        editor_.db->ExecScript("DELETE FROM SALES_ORDERS;"
                               "INSERT INTO SALES_ORDERS VALUES (1, 10, '2001-01-30', 5), (2, 11, '2001-01-31', 7),"
                               " (3, 10, '2001-02-01', 9);");
    }));
}

void tst_frmTableData::cleanup() { editor_.Finish(); }

void tst_frmTableData::queries_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("rows"); // joiner|column|operator|value, for rows 0 to 4
    QTest::addColumn<QString>("expected");
    // An empty string stands for a condition row that is left alone. It holds no bar, so the
    // test's loop skips it.
    const QStringList none{"", "", "", "", ""};
    // Selecting the whole list gives a star instead of the four names. The expected texts end in a
    // blank, which is part of the query.
    QTest::newRow("every column") << QStringList{"AMOUNT", "CUST_NO", "ORDER_DATE", "ORDER_NO"} << none
                                  << "SELECT * FROM [SALES_ORDERS] ";
    QTest::newRow("one column") << QStringList{"CUST_NO"} << none << "SELECT [CUST_NO] FROM [SALES_ORDERS] ";
    // The names are selected as ORDER_NO, AMOUNT but come out in the order of the list, not in the
    // order of selection.
    QTest::newRow("two in list order") << QStringList{"ORDER_NO", "AMOUNT"} << none
                                       << "SELECT [AMOUNT], [ORDER_NO] FROM [SALES_ORDERS] ";
    // The empty operator leaves the combo box as it was, and LIKE in the expected text is what it
    // starts with.
    QTest::newRow("where alone") << QStringList{"AMOUNT"} << QStringList{"WHERE|||", "", "", "", ""}
                                 << "SELECT [AMOUNT] FROM [SALES_ORDERS] WHERE [] LIKE  ";
    // Dates are set between # signs and numbers stand bare, so the literal's form follows the
    // column's type. The blank second row is passed over and the OR of the third still joins.
    QTest::newRow("typed literals, a blank row skipped")
        << QStringList{"AMOUNT"}
        << QStringList{"WHERE|ORDER_DATE|>=|2001-01-31", "", "OR|CUST_NO|=|10", "AND|AMOUNT|<|9", ""}
        << "SELECT [AMOUNT] FROM [SALES_ORDERS] WHERE [ORDER_DATE] >= #2001-01-31# OR [CUST_NO] = 10 "
           "AND [AMOUNT] < 9 ";
    // A blank first row drops the conditions after it as well, unlike the blank second row above,
    // which drops out alone.
    QTest::newRow("rows without where count not")
        << QStringList{"AMOUNT"} << QStringList{"", "AND|CUST_NO|=|10", "", "", ""}
        << "SELECT [AMOUNT] FROM [SALES_ORDERS] ";
}

void tst_frmTableData::queries()
{
    QFETCH(QStringList, selected);
    QFETCH(QStringList, rows);
    QFETCH(QString, expected);
    frmTableCriteria dialog;
    QVERIFY(dialog.Prepare(editor_.dsn, "SALES", "ORDERS"));
    QCOMPARE(dialog.lblTable()->text(), QStringLiteral("From SALES_ORDERS"));
    // The name has to be in the list, as first() may not be called on an empty result.
    for (const QString &column : selected)
        dialog.lstColumns()->findItems(column, Qt::MatchExactly).first()->setSelected(true);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList parts = rows[i].split('|');
        // A filled row has four parts even when fields are empty, since split keeps empty parts:
        // "WHERE|||" gives four, "" gives one.
        if (parts.size() < 4)
            continue;
        dialog.cboAndOr(i)->setCurrentText(parts[0]);
        dialog.cboAndOr_Click(i);
        dialog.cboColumn(i)->setCurrentIndex(dialog.cboColumn(i)->findText(parts[1]));
        if (!parts[2].isEmpty())
            dialog.cboCriteria(i)->setCurrentText(parts[2]);
        dialog.txtCriteria(i)->setText(parts[3]);
    }
    QCOMPARE(dialog.BuildQuery(), expected);
}

void tst_frmTableData::okWithoutColumnsAsks()
{
    frmTableCriteria dialog;
    QVERIFY(dialog.Prepare(editor_.dsn, "SALES", "ORDERS"));
    QVERIFY(!dialog.cmdSelectNone()->isEnabled());
    // The answer is queued first because the question is asked inside cmdOK_Click, which does not
    // return before it is answered.
    editor_.Prompt().Answer(Prompt::Ok);
    dialog.cmdOK_Click();
    QCOMPARE(editor_.Prompt().Questions().size(), 1);
    QCOMPARE(editor_.Prompt().Questions().first().text,
             QStringLiteral("You must select at least one column to return."));
    // After the refusal the dialog still counts as cancelled, so a caller would not take its
    // half-made query for an accepted one.
    QCOMPARE(dialog.Answer(), frmTableCriteria::Cancelled);
    dialog.cmdSelectAll_Click();
    QVERIFY(dialog.cmdSelectNone()->isEnabled());
    dialog.cmdOK_Click();
    QCOMPARE(dialog.Answer(), frmTableCriteria::Accepted);
}

// The rows form a chain: a row's joiner opens its own fields and the joiner of the next row, but
// not the next row's fields.
void tst_frmTableData::conditionRowsFollowTheirJoiners()
{
    frmTableCriteria dialog;
    QVERIFY(dialog.Prepare(editor_.dsn, "SALES", "ORDERS"));
    QVERIFY(!dialog.cboAndOr(1)->isEnabled());
    QVERIFY(!dialog.cboColumn(0)->isEnabled());
    dialog.cboAndOr(0)->setCurrentIndex(1);
    dialog.cboAndOr_Click(0);
    QVERIFY(dialog.cboColumn(0)->isEnabled());
    QVERIFY(dialog.cboAndOr(1)->isEnabled());
    QVERIFY(!dialog.cboColumn(1)->isEnabled());
    dialog.cboAndOr(1)->setCurrentIndex(2);
    dialog.cboAndOr_Click(1);
    QVERIFY(dialog.txtCriteria(1)->isEnabled());
    // Taking back the first joiner closes the second row but keeps the OR chosen there. Resetting
    // the choices is left to cmdClear_Click, after which the operators read LIKE again.
    dialog.cboAndOr(0)->setCurrentIndex(0);
    dialog.cboAndOr_Click(0);
    QVERIFY(!dialog.txtCriteria(1)->isEnabled());
    QCOMPARE(dialog.cboAndOr(1)->currentText(), QStringLiteral("OR"));
    dialog.cmdClear_Click();
    QCOMPARE(dialog.cboAndOr(1)->currentIndex(), 0);
    QCOMPARE(dialog.cboCriteria(3)->currentText(), QStringLiteral("LIKE"));
}

// The query of several lines is never cut off: the description grows to
// show it, and past its share of the pane it scrolls to its last line.
void tst_frmTableData::theWholeQueryCanBeRead()
{
    answerOrdersSince("2001-01-31");
    QCOMPARE(editor_.Main().PaneDisplay("frmTableData", {editor_.dsn, "SALES", "ORDERS"}), 0);
    QLabel *text = pane()->lblDescription();
    QScrollArea *box = pane()->scrDescription();
    QVERIFY(text->text().contains("[SALES_ORDERS]"));
    QVERIFY(text->text().contains("2001-01-31"));

    // At 600 the text has to fit without scrolling. At 200 the box may be shorter than its label,
    // and the scroll range then has to equal the part that is hidden.
    for (const int height : {600, 200}) {
        pane()->resize(pane()->width(), height);
        // The layout reacts to the new size through events, so they are processed before the
        // geometry is read.
        QApplication::processEvents();
        QVERIFY(box->isVisible());
        QVERIFY(box->geometry().bottom() < pane()->dbgEdit()->geometry().top());
        // The label holds every line of its text ...
        QVERIFY(text->height() >= text->heightForWidth(text->width()));
        // ... and what the box does not show at once, it scrolls to.
        const int hidden = text->height() - box->viewport()->height();
        QCOMPARE(box->verticalScrollBar()->maximum(), std::max(0, hidden));
        // Exactly zero also means that the box is no taller than its text, as spare room would
        // make the difference negative.
        if (height == 600)
            QCOMPARE(hidden, 0);
    }
}

void tst_frmTableData::conditionValuesTakeNoControlCharacter_data()
{
    QTest::addColumn<QString>("way");
    for (const QString &way : WaysIn::Pasting() + QStringList{QStringLiteral("input method")})
        QTest::newRow(qPrintable(way)) << way;
}

// A condition's value takes any character a key types, and none that no
// key types, however it comes in: the query carries no control character.
void tst_frmTableData::conditionValuesTakeNoControlCharacter()
{
    QFETCH(QString, way);
    frmTableCriteria dialog;
    QVERIFY(dialog.Prepare(editor_.dsn, "SALES", "ORDERS"));
    dialog.cboAndOr(0)->setCurrentIndex(1);
    dialog.cboAndOr_Click(0);
    dialog.show();
    // Keys and focus go to the active window, so the test waits for the dialog before it clicks
    // into the field.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit *value = dialog.txtCriteria(0);
    WaysIn::ClickToEnd(value);
    // The NUL is added as a QChar because a literal would end at it, and the text is split after
    // \x1b because the following 0 would be read as another hex digit. Without NUL, ESC, DEL and
    // BEL, what remains is 1, 0, 0 and "; x".
    WaysIn::Put(value, way, WaysIn::Text(QStringLiteral("1") + QChar(0) + "0\x1b" + "0\x7f; x\a"));
    QCOMPARE(value->text(), QStringLiteral("100; x"));
    dialog.hide();
}

void tst_frmTableData::rowsOfTheSample()
{
    answerOrdersSince("2001-01-31");
    QCOMPARE(editor_.Main().PaneDisplay("frmTableData", {editor_.dsn, "SALES", "ORDERS"}), 0);

    QCOMPARE(pane()->Query(), QStringLiteral("SELECT * FROM [SALES_ORDERS] WHERE [ORDER_DATE] >= #2001-01-31# "));
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("SALES_ORDERS - Table Data"));
    QVERIFY(pane()->lblDescription()->text().startsWith("This is the results of a sample snapshot query:\r\n\r\n"));
    QVERIFY(pane()->lblDescription()->text().endsWith(" run against the Datasource '" + editor_.dsn + "'"));
    QVERIFY(pane()->dbgEdit()->isVisible());
    QVERIFY(pane()->lblExplain()->isHidden());
    QCOMPARE(pane()->dbgEdit()->model()->rowCount(), 2);
    // Rows count from 0 here, so index 1 is the second row found, order 3. MoveTo counts the same
    // way, while the record label counts from 1.
    QCOMPARE(pane()->dbgEdit()->model()->index(1, 0).data().toString(), QStringLiteral("3"));
    QCOMPARE(pane()->datPrimary()->text(), QStringLiteral("Record 1 of 2"));
    pane()->MoveTo(1);
    QCOMPARE(pane()->datPrimary()->text(), QStringLiteral("Record 2 of 2"));
    QVERIFY(refresh()->isEnabled());

    // The new order meets the condition of the query. No answer is queued, so Refresh has to
    // repeat the query the pane holds without opening the dialog.
    editor_.db->Exec("INSERT INTO SALES_ORDERS VALUES (4, 12, '2002-01-01', 1)");
    pane()->tbr_ButtonClick(refresh());
    QCOMPARE(pane()->dbgEdit()->model()->rowCount(), 3);

    // Another pane routed to discards the sample.
    editor_.Main().PaneDisplay("frmTable", {editor_.dsn, "SALES", "ORDERS"});
    FlushDeletes();
    QVERIFY(!editor_.Main().LoadedForm("frmTableData"));
}

void tst_frmTableData::demoDataTablesShowTheirRows_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("dataTable");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("customers") << "SALES" << "CUSTOMERS" << "SALES_CUSTOMERS"
                               << QStringList{"O'Neill's Bakery", "München"};
    QTest::newRow("names with apostrophes and a blank")
        << "O'HARA" << "O'BRIEN'S LOG" << "O'HARA_O'BRIEN'S LOG"
        << QStringList{"Year's books opened", "Kassenprüfung in München"};
}

// The demo catalog comes with rows behind some of its tables, apostrophes
// and letters beyond ASCII among them, as they are shown.
void tst_frmTableData::demoDataTablesShowTheirRows()
{
    QFETCH(QString, database);
    QFETCH(QString, table);
    QFETCH(QString, dataTable);
    QFETCH(QStringList, texts);
    // The count is read past the pane, from the catalog's own file, to have something independent
    // to compare with. The name stands in double quotes because it can hold apostrophes and a
    // blank.
    const int rows = editor_.db->Value("SELECT COUNT(*) FROM \"" + dataTable + "\"").toInt();
    QVERIFY(rows >= 5);
    answerDialog([](frmTableCriteria &dialog) {
        dialog.cmdSelectAll_Click();
        dialog.cmdOK_Click();
    });
    QCOMPARE(editor_.Main().PaneDisplay("frmTableData", {editor_.dsn, database, table}), 0);

    QCOMPARE(pane()->Query(), "SELECT * FROM [" + dataTable + "] ");
    // Should the query fail, the pane's own explanation becomes the message of the failed test.
    QVERIFY2(pane()->lblExplain()->isHidden(), qPrintable(pane()->lblExplain()->text()));
    QCOMPARE(pane()->dbgEdit()->model()->rowCount(), rows);
    QCOMPARE(pane()->datPrimary()->text(), "Record 1 of " + QString::number(rows));
    QStringList shown;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < pane()->dbgEdit()->model()->columnCount(); ++col)
            shown << pane()->dbgEdit()->model()->index(row, col).data().toString();
    for (const QString &text : texts)
        QVERIFY2(shown.contains(text), qPrintable(text));
}

void tst_frmTableData::explanations_data()
{
    // Database and table share this column, parted by a bar. An empty value means a query without
    // a condition, and the explanation is compared by its start, so the reason after it may vary.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("explanation");
    QTest::newRow("no rows") << "SALES|ORDERS" << "2010-01-01" << "The Query did not return any data.";
    QTest::newRow("no data table") << "MÜNCHEN|KUNDEN" << "" << "The query was unsuccessfull because:\r\n";
}

void tst_frmTableData::explanations()
{
    QFETCH(QString, table);
    QFETCH(QString, value);
    QFETCH(QString, explanation);
    answerDialog([value](frmTableCriteria &dialog) {
        dialog.cmdSelectAll_Click();
        if (!value.isEmpty()) {
            dialog.cboAndOr(0)->setCurrentIndex(1);
            dialog.cboAndOr_Click(0);
            dialog.cboColumn(0)->setCurrentIndex(dialog.cboColumn(0)->findText("ORDER_DATE"));
            dialog.cboCriteria(0)->setCurrentText(">=");
            dialog.txtCriteria(0)->setText(value);
        }
        dialog.cmdOK_Click();
    });
    editor_.Main().PaneDisplay("frmTableData", {editor_.dsn, table.section('|', 0, 0), table.section('|', 1)});
    QVERIFY2(pane()->lblExplain()->text().startsWith(explanation), qPrintable(pane()->lblExplain()->text()));
    QVERIFY(pane()->lblExplain()->isVisible());
    QVERIFY(pane()->dbgEdit()->isHidden());
    QVERIFY(!refresh()->isEnabled());
    QCOMPARE(pane()->lblTitle(0)->text(), QStringLiteral("Table Data"));
    QVERIFY(pane()->lblDescription()->text().startsWith("This is the results of a sample snapshot query (SELECT"));
    // The failure is told in the pane itself; nothing may be reported through the session's error
    // responder besides.
    QCOMPARE(editor_.Responder().Errors().size(), 0);
}

void tst_frmTableData::cancelShowsTheTableRecord()
{
    // Cancelling does not leave an empty data pane: the same database and table are shown as a
    // record in frmTable instead.
    answerDialog([](frmTableCriteria &dialog) { dialog.cmdCancel_Click(); });
    editor_.Main().PaneDisplay("frmTableData", {editor_.dsn, "SALES", "ORDERS"});
    auto *table = qobject_cast<frmTable *>(editor_.Main().LoadedForm("frmTable"));
    QVERIFY(table);
    QVERIFY(table->isVisible());
    QCOMPARE(table->RowKey(), QStringLiteral("ORDERS"));
}

void tst_frmTableData::defaultDatabaseRefusesOtherDatabases_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("refused");
    QTest::newRow("the default database") << "SALES" << false;
    // The name is compared with its case, so "sales" is refused under the default "SALES".
    QTest::newRow("letter case differs") << "sales" << true;
    QTest::newRow("another database") << "O'HARA" << true;
}

void tst_frmTableData::defaultDatabaseRefusesOtherDatabases()
{
    QFETCH(QString, database);
    QFETCH(bool, refused);
    setDefaultDatabase("SALES");
    // For a refused database no answer is queued: the refusal has to come before the dialog opens,
    // as nothing would close that dialog.
    if (!refused) {
        answerDialog([](frmTableCriteria &dialog) {
            // With a default database the table goes by its own name.
            QCOMPARE(dialog.TableReference(), QStringLiteral("ORDERS"));
            dialog.cmdCancel_Click();
        });
    }
    editor_.Main().PaneDisplay("frmTableData", {editor_.dsn, database, "ORDERS"});
    if (refused) {
        QCOMPARE(pane()->lblExplain()->text(),
                 QStringLiteral("You cannot view data from any Table in this Database because\r\n"
                                "the datasource specifies the default Database as 'SALES'"));
        QVERIFY(pane()->dbgEdit()->isHidden());
    } else {
        QVERIFY(editor_.Main().LoadedForm("frmTable"));
    }
}

// The .moc file is included below because the class with Q_OBJECT is declared in this source file
// and its generated code needs the full declaration.
KX_TEST_MAIN(tst_frmTableData)
#include "tst_frmTableData.moc"
