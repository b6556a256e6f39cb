#include "core/AppInfo.h"
#include "shell/mdiMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::Title());
    QApplication::setOrganizationName(QStringLiteral("Tolvaris"));
    mdiMain window;
    window.show();
    return QApplication::exec();
}
