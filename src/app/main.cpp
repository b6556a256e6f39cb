/*
 * Sets up the application, registers the panes, installs the prompt and the error dialog, then
 * loads the window and runs the event loop.
 */
#include "app/AllPanes.h"
#include "core/AppInfo.h"
#include "core/errors/ErrorResponder.h"
#include "core/errors/Prompt.h"
#include "gui/errors/MessageBoxPrompt.h"
#include "gui/errors/frmKXErr.h"
#include "shell/window/mdiMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::Title());
    QApplication::setOrganizationName(QStringLiteral("Tolvaris"));

    RegisterAllPanes();
    MessageBoxPrompt prompt;
    Prompt::Install(&prompt);
    mdiMain window;
    // The error dialog stays loaded, hidden, between errors.
    auto *errors = new frmKXErr(&window);
    ErrorResponder::Install(errors);

    window.MDIForm_Load();
    window.show();
    const int result = QApplication::exec();

    // Uninstalled while both still exist: leaving main destroys window, which deletes its child
    // errors, and then prompt.
    ErrorResponder::Install(nullptr);
    Prompt::Install(nullptr);
    return result;
}
