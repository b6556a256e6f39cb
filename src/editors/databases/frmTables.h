#pragma once

#include "core/catalog/TableSql.h"
#include "editors/common/GridPane.h"

// The grid of one database's tables, one KX_TABLE row per grid row, edited
// in place. It adds, changes and renames tables; a rename carries the new
// name into the table's columns and privileges, so that none is left under
// a name a new table could take. The system database's tables are shown
// read-only.
class frmTables : public GridPane {
    Q_OBJECT
public:
    explicit frmTables(QWidget *parent = nullptr);
    static void Register();

    // Values: the data source, the database.
    int Display(const QStringList &values) override;
    // Every button goes up to the database.
    void tbr_ButtonClick(QAction *button) override;

    // The name under which the row being edited is stored; empty for the
    // new row.
    const QString &OrigTableName() const { return origTableName_; }
    bool ReadOnly() const { return readOnly_; }
    // The button of lookup 0 counts the table's columns, that of lookup 1
    // opens the criteria builder.
    void ctlLUCell_ButtonClick(int index);

protected:
    QWidget *EditorFor(int col) const override;
    bool RowReadOnly(int row) const override;
    void CaptureKey(int row) override;
    bool NewRow() const override { return origTableName_.isEmpty(); }
    void ClearCapturedKey() override { origTableName_.clear(); }
    int LastValidatedColumn() const override { return 7; }
    std::optional<QString> CellRule(int row, int col) override;
    bool CommitRow(int row, bool keyChanged) override;
    QString FolderKey() const override;
    QStringList BlankRow() const override;

private:
    TableSql::Values RowValues(int row) const;
    void PopulateFileCombo();
    void CountColumns();
    void BuildCriteria();

    QString database_;
    QString origTableName_;
    bool readOnly_ = false;
};
