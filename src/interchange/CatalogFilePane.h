#pragma once

#include "shell/kit/Pane.h"
#include "shell/kit/PaneTitleBar.h"

class QLabel;
class QPushButton;

// What the export and import panes share: the title bar, the one action
// button under it, and the data source they were shown for.
class CatalogFilePane : public Pane {
    Q_OBJECT
public:
    QLabel *lblTitle(int index) const;
    QPushButton *cmdAction() const { return cmdAction_; }
    virtual void cmdAction_Click() = 0;

protected:
    CatalogFilePane(const QString &formName, const QString &title, const QString &actionCaption, QWidget *parent);

    // Connects the data source named first in values and keeps its name;
    // false, with the welcome pane back, when it cannot be connected.
    bool Open(const QString &routine, const QStringList &values);
    // Shows the pane and marks its data source's node as connected.
    void ShowConnected();
    const QString &Dsn() const { return dsn_; }

    void resizeEvent(QResizeEvent *event) override;

private:
    PaneTitleBar *titleBar_;
    PaneBody body_{this};
    QPushButton *cmdAction_;
    QString dsn_;
};
