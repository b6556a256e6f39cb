#pragma once

#include "shell/explorer/DragItem.h"

#include <QString>
#include <QStringList>

class QToolBar;

// What panes, the tree's handlers and the object commands may ask of the
// main window: show a pane by form name with the values of the current
// item (data source first; each pane gets as many leading values as it
// takes), the status line, the current item, and the few window-wide acts a
// pane triggers. A pane not built is not shown.
class PaneRouter {
public:
    virtual ~PaneRouter() = default;

    virtual int PaneDisplay(const QString &form, const QStringList &values = {}) = 0;
    virtual void PaneAddNew(const QString &form, const QStringList &values) = 0;
    virtual void PaneEdit(const QString &form, const QStringList &values) = 0;
    virtual void PaneDelete(const QString &form, const QStringList &values) = 0;

    // A step of the work, shown at once: the statement that follows may run
    // long without letting the window paint, and the line names that step
    // meanwhile.
    virtual void Status(const QString &message) = 0;
    // A text of a loop that gives one per row, shown at a person's pace:
    // texts that come faster than anyone reads them cost no painting, and
    // the last one given always ends up shown.
    virtual void LoopStatus(const QString &message) { Status(message); }
    // Shows the loop's text still held back for the pace, before a
    // statement that may run long: the line then names what that statement
    // works on while it runs. Nothing when no text waits.
    virtual void ShowWaitingStatus() {}
    // The last text given.
    virtual QString StatusText() const = 0;
    // While the status is held, its texts are only remembered, and the last
    // is painted with the rest of the window when it is let go: for a short
    // act that writes more than one, such as a collapse. Holds nest.
    virtual void HoldStatus(bool held) { static_cast<void>(held); }
    class HeldStatus {
    public:
        explicit HeldStatus(PaneRouter &router) : router_(router) { router_.HoldStatus(true); }
        ~HeldStatus() { router_.HoldStatus(false); }
        HeldStatus(const HeldStatus &) = delete;
        HeldStatus &operator=(const HeldStatus &) = delete;

    private:
        PaneRouter &router_;
    };

    // The node the commands work on: the one last pressed in the tree.
    virtual DragItem &CurrentItem() = 0;

    // A toolbar band by name ("tbrTable"), or nullptr.
    virtual QToolBar *Toolbar(const QString &name) const = 0;
    // Discards a pane (later, so that a pane may unload itself).
    virtual void UnloadForm(const QString &name) = 0;
    // Discards every pane but those named and closes every other window but
    // the error dialog.
    virtual void UnloadAllForms(const QStringList &except = {}) = 0;
    // Lists the data sources afresh: every node, connection and pane but
    // the welcome pane is gone afterwards.
    virtual void FetchTreeviewRoot() = 0;

    // Shows the pane of the item's node type with the item's names; shows
    // nothing for a node without a pane, and never fails.
    void DisplayNode(const DragItem &item);
};
