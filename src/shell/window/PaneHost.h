#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class Pane;
class PaneRouter;
class QToolBar;

// The client area beside the tree: it loads each pane on first use, keeps it
// (hidden or shown) until it is unloaded, lays the active pane over its
// whole area, and routes to the panes: it switches the active pane and the
// toolbar band that goes with it, and hands each entry point the values it
// takes. One instance of each pane, known by its form name.
//
// The active pane is the only one shown and the only one that takes keys:
// every other loaded pane is hidden and disabled, so that no key, click or
// assistive tool's press reaches a pane the person does not see. A pane
// shows itself from its entry points; one that shows itself while another
// is active, as a record pane does after its commit read the tree again and
// the tree showed another pane on its way, becomes the active pane.
class PaneHost : public QWidget {
    Q_OBJECT
public:
    PaneHost(PaneRouter &router, QWidget *parent = nullptr);
    ~PaneHost() override;

    // The routing behind PaneRouter's entry points.
    int PaneDisplay(const QString &form, const QStringList &values);
    void PaneAddNew(const QString &form, const QStringList &values);
    void PaneEdit(const QString &form, const QStringList &values);
    void PaneDelete(const QString &form, const QStringList &values);

    // The loaded pane of that name, loading it first when needed; nullptr
    // for a pane not built.
    Pane *Form(const QString &name);
    // The loaded pane of that name, or nullptr; never loads.
    Pane *Loaded(const QString &name) const;
    QStringList LoadedNames() const;
    // Discards a pane so that its next use loads it afresh. The pane goes
    // later, so a pane may unload itself from its own handler.
    void Unload(const QString &name);

    Pane *ActivePane() const;
    void SetActivePane(Pane *pane);
    // Fits the active pane to the client area.
    void LayoutActivePane();

    // The toolbar bands, band 1 (the main toolbar) first.
    void SetBands(const QList<QToolBar *> &bands) { bands_ = bands; }
    // Shows the active pane's band beside the main toolbar, hides the rest.
    // While the bands are switched off they all stay hidden; the choice
    // still follows the active pane and shows once they are on again.
    void CoolbarContextToolbar();
    void SetRebarVisible(bool visible);
    bool RebarVisible() const { return rebarVisible_; }

signals:
    void Resized();
    // A pane becomes the one shown, routed with these values, or shown by
    // itself with the values of its node; no values for a record being
    // routed to for adding, which has no node yet.
    void Showing(const QString &form, const QStringList &values);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class RecordOperation { AddNew, Edit, Delete };

    void RouteRecord(const QString &form, const QStringList &values, RecordOperation operation);
    bool SwitchTo(Pane *pane);
    // Makes a pane that showed itself the active pane, as routing to it would.
    void Adopt(Pane *pane);
    void UnloadPaneLeft();
    void Layout();
    QToolBar *Band(const QString &toolbar) const;

    PaneRouter &router_;
    QHash<QString, QPointer<Pane>> loaded_;
    QPointer<Pane> active_;
    QList<QToolBar *> bands_;
    bool rebarVisible_ = true;
};
