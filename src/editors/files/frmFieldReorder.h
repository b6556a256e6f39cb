#pragma once

#include "editors/common/ReorderDialog.h"

// The modal dialog that renumbers the fields of one file: the names in a
// list the user puts in order (moves, or by name or offset), and on OK the
// numbers 1 to n in list order, as one catalog change. It opens where the
// column reorder dialog was last closed and keeps no position of its own.
class frmFieldReorder : public ReorderDialog {
    Q_OBJECT
public:
    explicit frmFieldReorder(QWidget *parent = nullptr);
    static void Register();

    // The dialog filled and placed but not shown, as Display prepares it;
    // false when the data source is not open.
    bool Prepare(const QString &dsn, const QString &file);

    QListWidget *lstField() const { return List(); }
    QCheckBox *chkSortOffset() const { return OffsetToggle(); }

public slots:
    void cmdOK_Click() override;

protected:
    bool PrepareValues(const QStringList &values) override;
    QString NamesQuery(Toggle toggle, bool checked) const override;

private:
    QString fileName_;
};
