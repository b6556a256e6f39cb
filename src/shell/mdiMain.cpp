#include "shell/mdiMain.h"

#include "core/AppInfo.h"

mdiMain::mdiMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(AppInfo::Title());
    resize(640, 580);
}
