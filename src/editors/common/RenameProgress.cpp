#include "editors/common/RenameProgress.h"

#include "gui/CMouseSleeper.h"
#include "shell/kit/PaneRouter.h"

namespace RenameProgress {

void Show(PaneRouter *router, const QString &kind, const QString &oldName, const QString &newName)
{
    if (router)
        router->Status(QStringLiteral("Renaming ") + kind + QStringLiteral(" '") + oldName + QStringLiteral("' to '") +
                       newName + QStringLiteral("'"));
}

bool Run(PaneRouter *router, const QString &kind, const QString &oldName, const QString &newName,
         const std::function<bool()> &rename)
{
    CMouseSleeper hourglass;
    Show(router, kind, oldName, newName);
    const bool stood = rename();
    if (router)
        router->Status(QStringLiteral("Ready"));
    return stood;
}

}
