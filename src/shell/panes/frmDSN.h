#pragma once

#include "shell/kit/Pane.h"
#include "shell/kit/PaneTitleBar.h"

class QLabel;

// The data-source pane: names the data source of the selected node and
// tells whether it is connected.
class frmDSN : public Pane {
    Q_OBJECT
public:
    explicit frmDSN(QWidget *parent = nullptr);
    // Makes the pane known to the routing.
    static void Register();

    int Display(const QStringList &values) override;

    QLabel *lblTitle(int index) const;
    QLabel *lblDescription() const;
    void lblTitle_Change(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    PaneTitleBar *titleBar_;
    PaneBody body_{this};
};
