#include "CoreTestMain.h"

// Test functions that each log one kind of message; the guard's test runs
// them one at a time and reads the verdict from the exit code.
class GuardedChild : public QObject {
    Q_OBJECT

private slots:
    void unexpectedWarning() { qWarning("the catalog went missing"); }
    void allowedWarning() { qWarning("This plugin does not support propagateSizeHints()"); }
    void allowedTextInsideAnother() { qWarning("This plugin does not support raise() of a dialog"); }
    void announcedWarning()
    {
        QTest::ignoreMessage(QtWarningMsg, "the catalog went missing");
        qWarning("the catalog went missing");
    }
    void unexpectedCritical() { qCritical("the catalog is corrupt"); }
    void debugMessage() { qDebug("rows fetched: 3"); }
};

KX_CORE_TEST_MAIN(GuardedChild)

#include "GuardedChild.moc"
