/*
 * Compares whole results of the plain-text error report, its mailto link and its names derived
 * from the application title. The layout rows vary the call stack and the lines it should give,
 * while the test body fixes the other fields and passes the time in, so the outcome doesn't hang
 * on the clock.
 */
#include "CoreTestMain.h"

#include "core/AppInfo.h"
#include "core/errors/ErrorReport.h"

#include <QUrlQuery>

class tst_ErrorReport : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void mailLink();
    void names();
};

void tst_ErrorReport::layout_data()
{
    QTest::addColumn<QStringList>("stack");
    QTest::addColumn<QStringList>("stackLines");
    QTest::newRow("nested procedures")
        << QStringList{"frmKXErr.cmdReport_Click", "frmTable.Edit", "mdiMain.mnu_TableEdit_Click"}
        << QStringList{"Call Stack:   \tfrmKXErr.cmdReport_Click", "              \tfrmTable.Edit",
                       "              \tmdiMain.mnu_TableEdit_Click", "", ""};
    // An empty list still gets its label, with the word Empty, and one blank line after it; a
    // filled stack is followed by two.
    QTest::newRow("empty stack") << QStringList{} << QStringList{"Call Stack:   \tEmpty", ""};
}

void tst_ErrorReport::layout()
{
    QFETCH(QStringList, stack);
    QFETCH(QStringList, stackLines);

    ErrorReport report;
    report.application = "Tolvaris RODI Vadeduvuvarir";
    report.version = "1.0.1";
    report.systemInfo = "Linux v6.1 Debian";
    report.errorNumber = "ODBC Error";
    // The leading break leaves the Description label alone on its line. Although the text ends
    // with a break too, just one blank line is expected before Additional.
    report.description = "\r\nError: &H13\r\nUNIQUE constraint failed (#19)\r\n";
    report.additional = "INSERT INTO \r\n\tKX_DB";
    report.trappedIn = "frmTable.Edit";
    report.callStack = stack;
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QLocale locale = QLocale::system();
    // Built from the system locale's long formats, so the expected date follows the machine the
    // test runs on.
    const QString date = locale.toString(now.date(), QLocale::LongFormat) + " " +
                         locale.toString(now.time(), QLocale::LongFormat);

    QStringList expected{"Application:  \tTolvaris RODI Vadeduvuvarir",
                         "Version:      \t1.0.1",
                         "",
                         "Sys Info:     \tLinux v6.1 Debian",
                         "",
                         "Error No:     \tODBC Error",
                         "Description:  \t",
                         "Error: &H13",
                         "UNIQUE constraint failed (#19)",
                         "",
                         "Additional:   \tINSERT INTO ",
                         "\tKX_DB",
                         "",
                         "Trapped In:   \tfrmTable.Edit"};
    // The last empty item stands for the line break that ends the report after Comments.
    expected << stackLines << "Date:         \t" + date << "" << "Comments:" << "";
    QCOMPARE(report.Text(now).split("\r\n"), expected);
    QVERIFY(!report.Text(now).remove("\r\n").contains('\n'));
}

void tst_ErrorReport::mailLink()
{
    const QUrl url = ErrorReport::MailUrl();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), AppInfo::SupportEmail());
    const QUrlQuery query(url);
    QCOMPARE(query.queryItems(),
             (QList<QPair<QString, QString>>{{"subject", "RODI Vadeduvuvarir Error Report"},
                                             {"body", "Paste Error text here and comments after"}}));
    // The encoded form matters as well as the decoded items: blanks must be written %20, since a
    // plus sign in a mailto link means a plus.
    QCOMPARE(url.toString(QUrl::FullyEncoded),
             "mailto:" + AppInfo::SupportEmail() +
                 "?subject=RODI%20Vadeduvuvarir%20Error%20Report&body=Paste%20Error%20text%20here%20and%20comments%20after");
}

void tst_ErrorReport::names()
{
    QCOMPARE(ErrorReport::DefaultFileName(), AppInfo::Title() + " Error Report.txt");
    QCOMPARE(ErrorReport::PrintHeading(), AppInfo::Title() + " - Unexpected Error Report");
}

KX_CORE_TEST_MAIN(tst_ErrorReport)
#include "tst_ErrorReport.moc"
