#pragma once

#include "shell/kit/Pane.h"
#include "shell/kit/PaneTitleBar.h"

class QLabel;

// The first pane: it greets the user and points at the tree. Every rebuild
// of the data-source list and the options commands return to it.
class frmWelcome : public Pane {
    Q_OBJECT
public:
    explicit frmWelcome(QWidget *parent = nullptr);
    // Makes the pane known to the routing.
    static void Register();

    int Display(const QStringList &values) override;

    QLabel *lblTitleBar(int index) const;
    QLabel *lblDescription() const;
    QLabel *imgCorner() const;
    QWidget *picTitlebar() const;

    void picTitlebar_Resize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    PaneTitleBar *titleBar_;
    PaneBody body_{this};
};
