#pragma once

#include "shell/kit/Pane.h"

#include <QString>

class PaneTitleBar;
class QLabel;
class QScrollArea;
class QStandardItemModel;
class QTableView;
class QToolButton;

// A sample of one catalog table's rows as the data source itself serves
// them, by a query the user puts together first. The rows are shown, not
// edited; the pane is discarded whenever another pane is shown.
class frmTableData : public Pane {
    Q_OBJECT
public:
    explicit frmTableData(QWidget *parent = nullptr);
    static void Register();

    int Display(const QStringList &values) override;
    void tbr_ButtonClick(QAction *button) override;
    QToolBar *PaneToolbar() const override;
    bool UnloadWhenLeft() const override { return true; }

    QLabel *lblTitle(int index) const;
    QLabel *lblDescription() const { return lblDescription_; }
    // The box the description scrolls in when it is taller than the room it gets.
    QScrollArea *scrDescription() const { return scrDescription_; }
    QLabel *lblExplain() const { return lblExplain_; }
    QTableView *dbgEdit() const { return dbgEdit_; }
    // The data control's caption: the record position.
    QLabel *datPrimary() const { return datPrimary_; }
    QString Query() const { return query_; }

    void datPrimary_Reposition();
    void MoveTo(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Runs the query and fills the grid; the explanation when it fails.
    bool Refresh();
    void Explain(const QString &text);
    // Places the controls; the description takes the height its text needs.
    void LayOut();

    QString dsn_;
    QString query_;
    PaneTitleBar *titleBar_;
    QLabel *lblDescription_;
    QScrollArea *scrDescription_;
    QLabel *lblExplain_;
    QTableView *dbgEdit_;
    QStandardItemModel *model_;
    QWidget *dataBar_;
    QLabel *datPrimary_;
};
