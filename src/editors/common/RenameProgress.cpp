/*
 * Shows a rename on the router's status line for the lifetime of a scope object: the constructor
 * writes the message, the destructor puts "Ready" back.
 */
#include "editors/common/RenameProgress.h"

#include "shell/kit/PaneRouter.h"

RenameProgress::RenameProgress(PaneRouter *router, const QString &kind, const QString &oldName,
                               const QString &newName)
    : router_(router)
{
    // A null router is allowed: no status line is then written.
    if (router_)
        router_->Status(QStringLiteral("Renaming ") + kind + QStringLiteral(" '") + oldName +
                        QStringLiteral("' to '") + newName + QStringLiteral("'"));
}

RenameProgress::~RenameProgress()
{
    if (router_)
        router_->Status(QStringLiteral("Ready"));
}
