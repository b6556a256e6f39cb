// A stand-in for the program: a main window that saves its geometry to the
// settings when it closes, and a menu command that fails under the standard
// handler. The error dialog is answered by a key: Enter (Abort) or Esc
// (Ignore). Prints "continued" when the failing command returns.
//
// Usage: kx_abort_child <settings folder> abort|ignore

#include "core/Settings.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "gui/errors/frmKXErr.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class MainWindow : public QWidget {
protected:
    void closeEvent(QCloseEvent *event) override
    {
        Settings::Save(QStringLiteral("mdiMain"), QStringLiteral("Left"), x() * 15);
        Settings::Save(QStringLiteral("mdiMain"), QStringLiteral("Top"), y() * 15);
        Settings::Save(QStringLiteral("mdiMain"), QStringLiteral("Width"), width() * 15);
        Settings::Save(QStringLiteral("mdiMain"), QStringLiteral("Height"), height() * 15);
        event->accept();
    }
};

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[1]));
    const bool abort = qstrcmp(argv[2], "abort") == 0;

    MainWindow window;
    window.resize(500, 400);
    window.show();
    window.move(123, 77);

    frmKXErr dialog(&window);
    ErrorResponder::Install(&dialog);

    QTimer::singleShot(0, &window, [&] {
        ProcedureScope scope(QStringLiteral("mdiMain.mnu_Test_Click"));
        // Answered once the dialog waits for its answer.
        QTimer::singleShot(0, &dialog, [&dialog, abort] {
            QKeyEvent press(QEvent::KeyPress, abort ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &press);
        });
        StandardHandler::RunStep(scope.Name(), [] {
            ProgramError::Raise(ProgramError::InvalidProcedureCall);
        });
        std::puts("continued");
        std::fflush(stdout);
        window.close();
        QApplication::quit();
    });
    return QApplication::exec();
}
