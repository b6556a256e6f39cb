#pragma once

#include "shell/kit/PaneRouter.h"

#include <QAction>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <QWidget>

// A pane of the main window: one form shown at a time beside the explorer
// tree. Its object name is its form name ("frmTable"), by which the routing
// knows it. The routing passes each entry point exactly the number of values
// the pane takes, data source first. A non-zero result means the entry point
// failed; the entry point shows the pane itself.
class Pane : public QWidget {
    Q_OBJECT
public:
    explicit Pane(const QString &formName, QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(formName);
    }

    QString FormName() const { return objectName(); }

    virtual int Display(const QStringList &values)
    {
        Q_UNUSED(values);
        return 0;
    }
    virtual int AddNew(const QStringList &) { return 0; }
    virtual int Edit(const QStringList &) { return 0; }
    virtual int Delete(const QStringList &) { return 0; }

    // A click on a button of the pane's toolbar band; the button's object
    // name is its key.
    virtual void tbr_ButtonClick(QAction *button) { Q_UNUSED(button); }

    // The values that name the object the pane shows, as the routing passes
    // them, data source first; none for a pane that shows no node, such as
    // a record being added.
    virtual QStringList NodeValues() const { return {}; }

    // The pane's band of the main window's toolbars, if it has one.
    virtual QToolBar *PaneToolbar() const { return nullptr; }

    // A pane that holds a live query result, such as a table's data, is
    // discarded as soon as another pane is routed to.
    virtual bool UnloadWhenLeft() const { return false; }

    // The window the pane lives in, given by the pane host when it loads the
    // pane; nullptr for a pane made on its own.
    PaneRouter *Router() const { return router_; }
    void SetRouter(PaneRouter *router) { router_ = router; }

private:
    PaneRouter *router_ = nullptr;
};
