#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class Pane;

// The client area beside the tree: it loads each pane on first use, keeps it
// (hidden or shown) until it is unloaded, and lays the active pane over its
// whole area. One instance of each pane, known by its form name.
class PaneHost : public QWidget {
    Q_OBJECT
public:
    explicit PaneHost(QWidget *parent = nullptr);

    // The loaded pane of that name, loading it first when needed; nullptr
    // for a pane not built.
    Pane *Form(const QString &name);
    // The loaded pane of that name, or nullptr; never loads.
    Pane *Loaded(const QString &name) const;
    QStringList LoadedNames() const;
    // Discards a pane so that its next use loads it afresh. The pane goes
    // later, so a pane may unload itself from its own handler.
    void Unload(const QString &name);

    Pane *ActivePane() const { return active_; }
    void SetActivePane(Pane *pane) { active_ = pane; }
    // Fits the active pane to the client area.
    void LayoutActivePane();

signals:
    void Resized();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QHash<QString, QPointer<Pane>> loaded_;
    QPointer<Pane> active_;
};
