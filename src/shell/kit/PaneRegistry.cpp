/*
 * Keeps one program-wide table from form name to factory and traits, which Create consults to make
 * panes.
 */
#include "shell/kit/PaneRegistry.h"

#include "shell/kit/Pane.h"

#include <QHash>

namespace {
struct Entry {
    PaneRegistry::Factory factory;
    PaneTraits traits;
};

QHash<QString, Entry> &entries()
{
    // Built on the first call, so registering works at any point of start-up.
    static QHash<QString, Entry> registered;
    return registered;
}
}

void PaneRegistry::Register(const QString &formName, Factory factory, PaneTraits traits)
{
    entries().insert(formName, {std::move(factory), std::move(traits)});
}

void PaneRegistry::Unregister(const QString &formName) { entries().remove(formName); }

bool PaneRegistry::IsRegistered(const QString &formName) { return entries().contains(formName); }

// An unknown name yields a default entry, whose value counts are -1.
PaneTraits PaneRegistry::Traits(const QString &formName) { return entries().value(formName).traits; }

Pane *PaneRegistry::Create(const QString &formName, QWidget *parent)
{
    const auto found = entries().constFind(formName);
    if (found == entries().constEnd() || !found->factory)
        return nullptr;
    Pane *pane = found->factory(parent);
    // The pane takes the name it was registered under, whatever its constructor set.
    if (pane)
        pane->setObjectName(formName);
    return pane;
}

QStringList PaneRegistry::Names() { return entries().keys(); }
