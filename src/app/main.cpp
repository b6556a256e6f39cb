#include "core/AppInfo.h"
#include "core/errors/ErrorResponder.h"
#include "core/errors/Prompt.h"
#include "core/errors/ui/MessageBoxPrompt.h"
#include "core/errors/ui/frmKXErr.h"
#include "editors/columns/ColumnEditors.h"
#include "editors/databases/DatabaseEditors.h"
#include "editors/files/FileEditors.h"
#include "editors/security/SecurityEditors.h"
#include "interchange/Interchange.h"
#include "shell/ShellPanes.h"
#include "shell/mdiMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::Title());
    QApplication::setOrganizationName(QStringLiteral("Tolvaris"));

    RegisterShellPanes();
    RegisterFileEditors();
    RegisterInterchangePanes();
    RegisterDatabaseEditors();
    RegisterColumnEditors();
    RegisterSecurityEditors();
    MessageBoxPrompt prompt;
    Prompt::Install(&prompt);
    mdiMain window;
    // The error dialog stays loaded, hidden, between errors.
    auto *errors = new frmKXErr(&window);
    ErrorResponder::Install(errors);

    window.MDIForm_Load();
    window.show();
    const int result = QApplication::exec();

    ErrorResponder::Install(nullptr);
    Prompt::Install(nullptr);
    return result;
}
