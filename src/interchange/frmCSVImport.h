#pragma once

#include "interchange/CatalogFilePane.h"

// The import pane: asks for a catalog text file and hands it, with the
// pane's data source, to the validation window, which checks and imports it.
class frmCSVImport : public CatalogFilePane {
    Q_OBJECT
public:
    explicit frmCSVImport(QWidget *parent = nullptr);
    // Makes the pane known to the routing.
    static void Register();

    // Connects the data source and shows the pane for it; without a
    // connection the welcome pane stays and the result is non-zero.
    int Display(const QStringList &values) override;
    void cmdAction_Click() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
