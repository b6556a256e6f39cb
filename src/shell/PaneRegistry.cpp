/*
 * Keeps the factories in one hash by form name and builds a pane by calling the one filed under
 * the name asked for.
 */
#include "shell/PaneRegistry.h"

#include "shell/Pane.h"

#include <QHash>

namespace {
QHash<QString, PaneRegistry::Factory> &factories()
{
    // A local static is created on its first use, so registrations that run during static
    // initialisation of other source files find it ready.
    static QHash<QString, PaneRegistry::Factory> registered;
    return registered;
}
}

void PaneRegistry::Register(const QString &formName, Factory factory) { factories().insert(formName, std::move(factory)); }

void PaneRegistry::Unregister(const QString &formName) { factories().remove(formName); }

bool PaneRegistry::IsRegistered(const QString &formName) { return factories().contains(formName); }

Pane *PaneRegistry::Create(const QString &formName, QWidget *parent)
{
    const auto found = factories().constFind(formName);
    if (found == factories().constEnd() || !*found)
        return nullptr;
    Pane *pane = (*found)(parent);
    if (pane)
        pane->setObjectName(formName);
    return pane;
}

QStringList PaneRegistry::Names() { return factories().keys(); }
