#pragma once

#include "shell/Pane.h"
#include "shell/PaneTitleBar.h"

class QLabel;
class QPushButton;

// The import pane: asks for a catalog text file and hands it, with the
// pane's data source, to the validation window, which checks and imports it.
class frmCSVImport : public Pane {
    Q_OBJECT
public:
    explicit frmCSVImport(QWidget *parent = nullptr);
    // Makes the pane known to the routing.
    static void Register();

    // Connects the data source and shows the pane for it; without a
    // connection the welcome pane stays and the result is non-zero.
    int Display(const QStringList &values) override;

    QLabel *lblTitle(int index) const;
    QPushButton *cmdAction() const { return cmdAction_; }

    void cmdAction_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PaneTitleBar *titleBar_;
    PaneBody body_{this};
    QPushButton *cmdAction_;
    QString dsn_;
};
