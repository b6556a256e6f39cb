/*
 * Runs a separate guarded test program once for each data row, naming the one test function it
 * should execute, and judges the message guard from outside by that program's exit code and
 * standard output.
 */
#include "CoreTestMain.h"

#include <QProcess>

class tst_QtMessageGuard : public QObject {
    Q_OBJECT

private slots:
    void verdictOfOneMessage_data();
    void verdictOfOneMessage();
};

void tst_QtMessageGuard::verdictOfOneMessage_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("reported");

    QTest::newRow("unexpected warning") << "unexpectedWarning" << false
                                        << "Received a warning that resulted in a failure";
    QTest::newRow("warning of the offscreen platform") << "allowedWarning" << true << "QWARN";
    // The guard must not accept a warning merely because an allowed text occurs somewhere inside
    // it.
    QTest::newRow("allowed text inside a longer one") << "allowedTextInsideAnother" << false
                                                      << "Received a warning that resulted in a failure";
    QTest::newRow("warning the test announced") << "announcedWarning" << true << "PASS";
    QTest::newRow("unexpected critical") << "unexpectedCritical" << false
                                         << "Unexpected critical message: the catalog is corrupt";
    QTest::newRow("debug output") << "debugMessage" << true << "QDEBUG";
}

void tst_QtMessageGuard::verdictOfOneMessage()
{
    QFETCH(QString, function);
    QFETCH(bool, passes);
    QFETCH(QString, reported);

    QProcess child;
    child.start(QStringLiteral(KX_GUARDED_CHILD), {function});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // Qt Test exits with the number of failed tests, so an exit code of 1 gives false, which
    // matches a row whose passes is false.
    QVERIFY2((child.exitCode() == 0) == passes, qPrintable(output));
    // The exit code alone could hide a failure for some other reason.
    QVERIFY2(output.contains(reported), qPrintable(output));
}

KX_CORE_TEST_MAIN(tst_QtMessageGuard)

#include "tst_QtMessageGuard.moc"
