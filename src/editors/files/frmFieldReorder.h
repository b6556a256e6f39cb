#pragma once

#include "core/catalog/FieldSql.h"
#include "shell/Pane.h"

class QCheckBox;
class QDialog;
class QListWidget;
class QPushButton;

// The modal dialog that renumbers the fields of one file: the names in a
// list the user puts in order (moves, or by name or offset), and on OK the
// numbers 1 to n in list order, as one catalog change. It opens where the
// column reorder dialog was last closed and keeps no position of its own.
class frmFieldReorder : public Pane {
    Q_OBJECT
public:
    explicit frmFieldReorder(QWidget *parent = nullptr);
    static void Register();

    // Takes the data source and the file; shows the dialog modally and
    // returns once it has closed. Non-zero when the data source is not open.
    int Display(const QStringList &values) override;

    // The dialog filled and placed but not shown, as Display prepares it;
    // false when the data source is not open.
    bool Prepare(const QString &dsn, const QString &file);

    QDialog *dialog() const { return dialog_; }
    QListWidget *lstField() const { return lstField_; }
    QCheckBox *chkSortAlpha() const { return chkSortAlpha_; }
    QCheckBox *chkSortOffset() const { return chkSortOffset_; }
    QStringList Names() const;

public slots:
    void chkSortAlpha_Click();
    void chkSortOffset_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Fill(const QString &routine, FieldSql::ListOrder order);
    void Move(int by);
    void Place();

    QString dsn_;
    QString fileName_;
    QDialog *dialog_;
    QListWidget *lstField_;
    QCheckBox *chkSortAlpha_;
    QCheckBox *chkSortOffset_;
};
