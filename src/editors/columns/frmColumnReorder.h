#pragma once

#include "editors/common/ReorderDialog.h"

// The modal dialog that renumbers the ordinary columns of one table: by
// number (highest first, as it opens), by name or by the offset of each
// column's field, with single moves; OK numbers the listed columns 1 to n as
// one catalog change and shows the table's columns grid. The special
// columns are never listed and keep their number 1. Closing it by any way
// stores where it was left.
class frmColumnReorder : public ReorderDialog {
    Q_OBJECT
public:
    explicit frmColumnReorder(QWidget *parent = nullptr);
    static void Register();

    // The dialog filled and placed but not shown, as Display prepares it;
    // false when the data source is not open.
    bool Prepare(const QString &dsn, const QString &database, const QString &table);

    QListWidget *lstColumn() const { return List(); }
    QCheckBox *chkOffset() const { return OffsetToggle(); }

public slots:
    void cmdOK_Click() override;

protected:
    bool PrepareValues(const QStringList &values) override;
    QString NamesQuery(Toggle toggle, bool checked) const override;

private:
    QString databaseName_;
    QString tableName_;
};
