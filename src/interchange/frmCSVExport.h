#pragma once

#include "interchange/CatalogFilePane.h"

// The export pane: writes the catalog of one data source to a catalog text
// file chosen by the user, telling its progress on the status line.
class frmCSVExport : public CatalogFilePane {
    Q_OBJECT
public:
    explicit frmCSVExport(QWidget *parent = nullptr);
    // Makes the pane known to the routing.
    static void Register();

    // Connects the data source and shows the pane for it; without a
    // connection the welcome pane stays and the result is non-zero.
    int Display(const QStringList &values) override;
    void tbr_ButtonClick(QAction *button) override;

    // Asks for the file and writes every block of the catalog into it.
    void Export();

    // The file chosen last, offered by the next save dialog.
    const QString &LastFileName() const { return fileName_; }

    void cmdAction_Click() override;
    void lblTitle_Change(int index);

private:
    void Status(const QString &text);
    void AccessProblem(const QString &path);

    QString fileName_;
    bool exporting_ = false;
};
