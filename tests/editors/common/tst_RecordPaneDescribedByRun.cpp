#include "DirectCatalog.h"
#include "EditorTestSupport.h"
#include "ShellTestSupport.h"
#include "TestFixture.h"
#include "TestMain.h"

#include "editors/common/RecordPane.h"
#include "shell/panes/ControlArray.h"
#include "shell/window/mdiMain.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace EditorTestSupport;

// Some drivers describe a statement's result only once it has run: before
// that they answer no column, or refuse. Every record pane still knows its
// columns' rules behind such a driver, and a box takes only what its column
// holds.
class tst_RecordPaneDescribedByRun : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void boxesKeepTheirColumnsRules_data();
    void boxesKeepTheirColumnsRules();

private:
    EditorSession editor_;
};

void tst_RecordPaneDescribedByRun::cleanup()
{
    if (editor_.session)
        editor_.Finish();
}

void tst_RecordPaneDescribedByRun::boxesKeepTheirColumnsRules_data()
{
    QTest::addColumn<int>("describing");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("row"); // the row's WHERE condition
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored"); // set before the pane opens; empty: as the demo has it
    QTest::addColumn<QString>("typed");  // at the end of the box
    QTest::addColumn<QString>("expected");

    struct Pane {
        const char *form;
        QStringList values;
        const char *table;
        const char *row;
    };
    const Pane panes[] = {
        {"frmFile", {"ORDERS"}, "KX_FILE", "FILE_NAME = 'ORDERS'"},
        {"frmField", {"ORDERS", "AMOUNT"}, "KX_FIELD", "FILE_NAME = 'ORDERS' AND FIELD_NAME = 'AMOUNT'"},
        {"frmDatabase", {"SALES"}, "KX_DB", "DATABASE_NAME = 'SALES'"},
        {"frmTable", {"SALES", "ORDERS"}, "KX_TABLE", "DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS'"},
        {"frmColumn", {"SALES", "ORDERS", "AMOUNT"}, "KX_COLUMN",
         "DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS' AND COLUMN_NAME = 'AMOUNT'"},
        {"frmUser", {"CLERK"}, "KX_USER", "USER_NAME = 'CLERK'"},
        {"frmDBPRV", {"SALES", "CLERK"}, "KX_DBPRV", "DATABASE_NAME = 'SALES' AND USER_NAME = 'CLERK'"},
        {"frmTBLPRV", {"SALES", "ORDERS", "CLERK"}, "KX_TBLPRV",
         "DATABASE_NAME = 'SALES' AND TABLE_NAME = 'ORDERS' AND USER_NAME = 'CLERK'"},
    };
    const std::pair<TestFixture::DescribeBeforeRun, const char *> drivers[] = {
        {TestFixture::DescribeBeforeRun::Nothing, "no column until run"},
        {TestFixture::DescribeBeforeRun::Refused, "description refused until run"},
    };
    // Two characters short of the column's 254.
    const QString nearlyFull(252, QLatin1Char('r'));
    for (const auto &[describing, driver] : drivers) {
        for (const Pane &pane : panes)
            QTest::addRow("%s, %s: remarks past the column's size", pane.form, driver)
                << int(describing) << pane.form << pane.values << pane.table << pane.row << "REMARKS" << nearlyFull
                << "abcd" << nearlyFull + "ab";
        QTest::addRow("frmFile, %s: a letter in the record size", driver)
            << int(describing) << "frmFile" << QStringList{"ORDERS"} << "KX_FILE" << "FILE_NAME = 'ORDERS'"
            << "RECORD_SIZE" << QString() << "x5" << "225";
    }
}

// The box clicked into, the keys typed at its end and the row saved with
// the pane's action button: no error is shown, and the row holds what the
// column's rule let in.
void tst_RecordPaneDescribedByRun::boxesKeepTheirColumnsRules()
{
    QFETCH(int, describing);
    QFETCH(QString, form);
    QFETCH(QStringList, values);
    QFETCH(QString, table);
    QFETCH(QString, row);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QVERIFY(editor_.StartDescribingOnlyRun("DESCRIBEDBYRUN", TestFixture::DescribeBeforeRun(describing)));
    if (!stored.isEmpty())
        editor_.db->Exec("UPDATE " + table + " SET " + column + " = '" + stored + "' WHERE " + row);

    editor_.Main().PaneEdit(form, QStringList{editor_.dsn} + values);
    auto *pane = editor_.Loaded<RecordPane>(form);
    QVERIFY(pane);
    QVERIFY(pane->isVisible());
    QWidget *box = nullptr;
    for (QWidget *widget : pane->findChildren<QWidget *>())
        if (ControlArray::Tag(widget) == column && widget->isVisible())
            box = widget;
    QVERIFY(box);
    QTest::mouseClick(box, Qt::LeftButton);
    const bool memo = qobject_cast<QPlainTextEdit *>(box) != nullptr;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, memo ? Qt::ControlModifier : Qt::NoModifier);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::mouseClick(pane->cmdAction(), Qt::LeftButton);

    QCOMPARE(editor_.Responder().Errors().size(), 0);
    QCOMPARE(editor_.db->Value("SELECT " + column + " FROM " + table + " WHERE " + row), expected);
    QCOMPARE(int(pane->CurrentMode()), int(RecordPane::Mode::View));
}

KX_TEST_MAIN(tst_RecordPaneDescribedByRun)
#include "tst_RecordPaneDescribedByRun.moc"
