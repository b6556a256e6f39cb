/*
 * Builds panes through PaneRegistry on demand and holds them by QPointer, so that a pane destroyed
 * elsewhere reads as null and Form builds it again.
 */
#include "shell/PaneHost.h"

#include "shell/Pane.h"
#include "shell/PaneRegistry.h"

PaneHost::PaneHost(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaneHost"));
    setAutoFillBackground(true);
}

Pane *PaneHost::Form(const QString &name)
{
    if (Pane *pane = Loaded(name))
        return pane;
    Pane *pane = PaneRegistry::Create(name, this);
    if (!pane)
        return nullptr;
    // A new pane starts hidden; showing it is left to the caller.
    pane->hide();
    loaded_.insert(name, pane);
    return pane;
}

Pane *PaneHost::Loaded(const QString &name) const { return loaded_.value(name).data(); }

QStringList PaneHost::LoadedNames() const
{
    QStringList names;
    for (auto it = loaded_.cbegin(); it != loaded_.cend(); ++it)
        if (it.value())
            names.append(it.key());
    return names;
}

void PaneHost::Unload(const QString &name)
{
    // Taken out before deletion, so Form builds a new pane even while the old one awaits the event
    // loop.
    const QPointer<Pane> pane = loaded_.take(name);
    if (!pane)
        return;
    pane->hide();
    pane->deleteLater();
}

void PaneHost::LayoutActivePane()
{
    if (active_)
        active_->setGeometry(0, 0, width(), height());
}

void PaneHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit Resized();
}
