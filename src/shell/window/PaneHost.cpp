/*
 * Loads panes by name when first asked for, makes one of them active and carries each display,
 * add, edit or delete request to it. A route first unloads the pane being left if that pane wants
 * it, then finds or creates its target, switches to it, emits Showing, lays it out and calls its
 * entry point inside a guarded step. A pane that shows itself outside a route comes in through the
 * event filter and Adopt instead. Panes are held by guarded pointers, so one destroyed meanwhile
 * reads as null.
 */
#include "shell/window/PaneHost.h"

#include "core/Settings.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "gui/CMouseSleeper.h"
#include "shell/kit/Pane.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/kit/PaneRouter.h"
#include "shell/panes/PaneLook.h"

#include <QEvent>
#include <QToolBar>

namespace {

// The first n values, or a failure when fewer were given.
QStringList Leading(const QStringList &values, int n)
{
    // Extra values are dropped: with n = 2, three values give the first two and one value raises.
    // A negative n would get past this test and mid would return the whole list, so callers rule
    // it out first.
    if (values.size() < n)
        ProgramError::Raise(ProgramError::SubscriptOutOfRange);
    return values.mid(0, n);
}

}

PaneHost::PaneHost(PaneRouter &router, QWidget *parent) : QWidget(parent), router_(router)
{
    setObjectName(QStringLiteral("PaneHost"));
    setAutoFillBackground(true);
    modGUI::SetClientArea(this);
}

PaneHost::~PaneHost() = default;

Pane *PaneHost::ActivePane() const { return active_; }

void PaneHost::SetActivePane(Pane *pane)
{
    // Set before the loop, so that anything set off by hiding the other panes already finds the
    // new active pane. With a null pane every loaded pane is hidden and disabled and none is
    // active.
    active_ = pane;
    for (const QPointer<Pane> &loaded : std::as_const(loaded_)) {
        if (!loaded || loaded == pane)
            continue;
        loaded->hide();
        loaded->setEnabled(false);
    }
    if (pane)
        pane->setEnabled(true);
}

Pane *PaneHost::Form(const QString &name)
{
    if (Pane *pane = Loaded(name))
        return pane;
    Pane *pane = PaneRegistry::Create(name, this);
    // Nothing is stored for a name that yields no pane, so the next call tries to create it again.
    if (!pane)
        return nullptr;
    pane->SetRouter(&router_);
    pane->hide();
    pane->setEnabled(false);
    pane->installEventFilter(this);
    // The key has to equal the pane's objectName: the event filter and UnloadPaneLeft look the
    // pane up by that name and compare the instance.
    loaded_.insert(name, pane);
    return pane;
}

Pane *PaneHost::Loaded(const QString &name) const { return loaded_.value(name).data(); }

QStringList PaneHost::LoadedNames() const
{
    QStringList names;
    // An entry outlives a pane destroyed elsewhere, with its pointer turned null; such names are
    // left out.
    for (auto it = loaded_.cbegin(); it != loaded_.cend(); ++it)
        if (it.value())
            names.append(it.key());
    return names;
}

void PaneHost::Unload(const QString &name)
{
    // Taking the entry out first lets Form create a fresh pane of this name at once, while the old
    // object still waits for its deletion.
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

void PaneHost::Layout()
{
    // The same routine name as in mdiMain::MDIForm_Resize, so both ways of laying out the pane go
    // by one name.
    const QString routine = QStringLiteral("mdiMain.MDIForm_Resize");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] { LayoutActivePane(); });
}

void PaneHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit Resized();
}

// Panes are compared by name. A pane of the active pane's name that was
// unloaded and loaded again replaces it without counting as a change.
bool PaneHost::SwitchTo(Pane *pane)
{
    // Read before SetActivePane overwrites it. The new pane must not be null, since its name is
    // read below; with no pane active before, the switch counts as a change.
    Pane *active = ActivePane();
    SetActivePane(pane);
    return !active || active->objectName() != pane->objectName();
}

bool PaneHost::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShowToParent) {
        auto *pane = qobject_cast<Pane *>(watched);
        // The active pane needs no adopting, and a pane already taken out of loaded_ must not
        // become active again while it waits for deletion.
        if (pane && pane != ActivePane() && Loaded(pane->objectName()) == pane)
            Adopt(pane);
    }
    return QWidget::eventFilter(watched, event);
}

// The tree goes to the node of what the pane shows now, as it does for a
// pane routed to. A pane that shows no node, such as a record being added
// anew after its commit, leaves the tree where the commit left it: on the
// record just written.
void PaneHost::Adopt(Pane *pane)
{
    UnloadPaneLeft();
    const bool changed = SwitchTo(pane);
    const QStringList values = pane->NodeValues();
    if (!values.isEmpty())
        emit Showing(pane->objectName(), values);
    Layout();
    if (changed)
        CoolbarContextToolbar();
}

void PaneHost::UnloadPaneLeft()
{
    Pane *active = ActivePane();
    // The instance is compared as well as the name, so a newer pane loaded under the same name is
    // not discarded in its place. The pane left lives on until its deferred deletion, so SwitchTo
    // can still compare its name.
    if (active && active->UnloadWhenLeft() && Loaded(active->objectName()) == active)
        Unload(active->objectName());
}

int PaneHost::PaneDisplay(const QString &form, const QStringList &values)
{
    const QString routine = QStringLiteral("mdiMain.PaneDisplay");
    using StandardHandler::StepEnd;
    // The main window steps aside while the error dialog is up; a missing
    // object ends the routing quietly.
    QWidget *main = window();
    bool wasVisible = false;
    // Remembers whether the window was visible when the question began, so that a window already
    // hidden is not brought up afterwards.
    const StandardHandler::AsideWhileAsking aside = [&](bool asking) {
        if (asking) {
            wasVisible = main->isVisible();
            if (wasVisible)
                main->hide();
        } else if (wasVisible) {
            main->show();
        }
    };
    const auto step = [&](auto &&body) {
        return StandardHandler::RunStepQuietOn(routine, {ProgramError::ObjectNotSet}, body, aside);
    };

    int result = 0;
    const auto finish = [&](StepEnd end) {
        // A quiet end returns -1 and leaves the status text alone; other ends set Ready and return
        // result, which stays 0 unless Display has returned a value.
        if (end == StepEnd::Quiet)
            return -1;
        router_.Status(QStringLiteral("Ready"));
        return result;
    };

    UnloadPaneLeft();
    bool asEdit = false;
    StepEnd end = step([&] {
        // The settings store is opened only for a record pane, the one kind
        // the option concerns: a collapse shows a pane every time.
        asEdit = PaneRegistry::Traits(form).IsRecordPane() &&
                 Settings::GetInt(QStringLiteral("Options"), QStringLiteral("Items"), 1) == 1;
    });
    if (end != StepEnd::Done)
        return finish(end);
    if (asEdit) {
        // RouteRecord calls UnloadPaneLeft again. If the call above unloaded the pane, its entry
        // is gone from loaded_ and the second call does nothing.
        PaneEdit(form, values);
        router_.Status(QStringLiteral("Ready"));
        return 0;
    }

    CMouseSleeper hourglass;
    QPointer<Pane> pane;
    bool changed = false;
    end = step([&] {
        pane = Form(form);
        // A name without a pane becomes ObjectNotSet, which the step ends quietly, so the caller
        // gets -1.
        if (!pane)
            ProgramError::Raise(ProgramError::ObjectNotSet);
        changed = SwitchTo(pane);
    });
    if (end != StepEnd::Done)
        return finish(end);
    // Said before the pane displays: a pane that routes on to another
    // pane meanwhile is followed by the other.
    emit Showing(form, values);
    Layout();
    const int count = PaneRegistry::Traits(form).displayValues;
    end = step([&] {
        // A negative count means Display is not called, though the pane is already active. A count
        // of 0 does call it, with an empty list.
        if (count < 0)
            return;
        const QStringList passed = Leading(values, count);
        if (!pane)
            ProgramError::Raise(ProgramError::ObjectNotSet);
        result = pane->Display(passed);
    });
    if (end != StepEnd::Done)
        return finish(end);
    // Layout fits whichever pane is active now, which is another one if Display routed on.
    Layout();
    if (changed)
        CoolbarContextToolbar();
    return finish(StepEnd::Done);
}

void PaneHost::PaneAddNew(const QString &form, const QStringList &values)
{
    RouteRecord(form, values, RecordOperation::AddNew);
}

void PaneHost::PaneEdit(const QString &form, const QStringList &values)
{
    RouteRecord(form, values, RecordOperation::Edit);
}

void PaneHost::PaneDelete(const QString &form, const QStringList &values)
{
    RouteRecord(form, values, RecordOperation::Delete);
}

void PaneHost::RouteRecord(const QString &form, const QStringList &values, RecordOperation operation)
{
    const QString routine = operation == RecordOperation::AddNew ? QStringLiteral("mdiMain.PaneAddNew")
                            : operation == RecordOperation::Edit ? QStringLiteral("mdiMain.PaneEdit")
                                                                 : QStringLiteral("mdiMain.PaneDelete");
    CMouseSleeper hourglass;
    UnloadPaneLeft();
    QPointer<Pane> pane;
    bool changed = false;
    if (!StandardHandler::RunStep(routine, [&] {
            pane = Form(form);
            if (pane)
                changed = SwitchTo(pane);
        })) {
        router_.Status(QStringLiteral("Ready"));
        return;
    }
    // Unlike PaneDisplay, a name without a pane raises nothing here: the route just ends, with the
    // active pane and the status as they were.
    if (!pane)
        return;
    emit Showing(form, operation == RecordOperation::AddNew ? QStringList() : values);
    Layout();
    const PaneTraits traits = PaneRegistry::Traits(form);
    // Edit and Delete take the same number of values; AddNew has a count of its own.
    const int count = operation == RecordOperation::AddNew ? traits.AddNewValues() : traits.editValues;
    if (!StandardHandler::RunStep(routine, [&] {
            if (count < 0)
                return;
            const QStringList passed = Leading(values, count);
            if (!pane)
                ProgramError::Raise(ProgramError::ObjectNotSet);
            switch (operation) {
            case RecordOperation::AddNew: pane->AddNew(passed); break;
            case RecordOperation::Edit: pane->Edit(passed); break;
            case RecordOperation::Delete: pane->Delete(passed); break;
            }
        })) {
        router_.Status(QStringLiteral("Ready"));
        return;
    }
    if (changed)
        CoolbarContextToolbar();
    router_.Status(QStringLiteral("Ready"));
}

QToolBar *PaneHost::Band(const QString &toolbar) const
{
    if (toolbar.isEmpty())
        return nullptr;
    for (QToolBar *band : bands_)
        if (band->objectName() == toolbar)
            return band;
    return nullptr;
}

void PaneHost::CoolbarContextToolbar()
{
    // The first band must be the main toolbar, because it alone is shown without regard to the
    // active pane. The others are all hidden before one is chosen, so no band of an earlier pane
    // stays up.
    if (!bands_.isEmpty())
        bands_.first()->setVisible(rebarVisible_);
    for (int i = 1; i < bands_.size(); ++i)
        bands_[i]->setVisible(false);
    if (Pane *active = ActivePane())
        if (QToolBar *band = Band(PaneRegistry::Traits(active->objectName()).toolbar))
            band->setVisible(rebarVisible_);
}

void PaneHost::SetRebarVisible(bool visible)
{
    rebarVisible_ = visible;
    CoolbarContextToolbar();
}
