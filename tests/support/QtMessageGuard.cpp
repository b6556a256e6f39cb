#include "QtMessageGuard.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QtTest>

namespace QtMessageGuard {

namespace {

QtMessageHandler &testLibraryHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

const QList<QRegularExpression> &AllowList()
{
    static const QList<QRegularExpression> allowed = {
        // The offscreen platform has no window manager: it cannot pass on
        // size hints, raise a window or hand a popup menu the keyboard.
        QRegularExpression(QStringLiteral("^This plugin does not support propagateSizeHints\\(\\)$")),
        QRegularExpression(QStringLiteral("^This plugin does not support raise\\(\\)$")),
        QRegularExpression(QStringLiteral("^This plugin does not support grabbing the keyboard$")),
    };
    return allowed;
}

void Handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool unexpected = !IsAllowed(message);
    // The test library checks failOnWarning patterns after its ignoreMessage
    // list, so a warning a test announced still passes.
    if (unexpected && type == QtWarningMsg)
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("\\A") + QRegularExpression::escape(message) + QStringLiteral("\\z")));
    testLibraryHandler()(type, context, message);
    if (unexpected && type == QtCriticalMsg)
        QTest::qFail(qPrintable(QStringLiteral("Unexpected critical message: ") + message), context.file, context.line);
}

}

bool IsAllowed(const QString &message)
{
    for (const QRegularExpression &pattern : AllowList()) {
        if (pattern.match(message).hasMatch())
            return true;
    }
    return false;
}

int Exec(QObject *testObject, int argc, char **argv)
{
    // qExec would install the test library's handler and run at once; the
    // guard has to go in between, in front of that handler.
    QTest::qInit(testObject, argc, argv);
    testLibraryHandler() = qInstallMessageHandler(Handler);
    const int failures = QTest::qRun();
    qInstallMessageHandler(testLibraryHandler());
    QTest::qCleanup();
    return failures;
}

}
