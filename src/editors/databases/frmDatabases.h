#pragma once

#include "core/catalog/DatabaseSql.h"
#include "editors/common/GridPane.h"

// The grid of a data source's databases, one KX_DB row per grid row,
// edited in place. It adds, changes and renames databases; a rename carries
// the new name into the database's tables, columns and privileges, so that
// none is left under a name a new database could take. The system database
// is shown only when the system tables are, and never opens an editor.
class frmDatabases : public GridPane {
    Q_OBJECT
public:
    explicit frmDatabases(QWidget *parent = nullptr);
    static void Register();

    int Display(const QStringList &values) override;
    // There is no level above a data source's databases: every button is
    // accepted and does nothing.
    void tbr_ButtonClick(QAction *button) override;

    // The name under which the row being edited is stored; empty for the
    // new row.
    const QString &OrigDatabaseName() const { return origDatabaseName_; }

protected:
    QWidget *EditorFor(int col) const override;
    bool RowReadOnly(int row) const override;
    void cboCell_DropDown(int index) override;
    void CaptureKey(int row) override;
    bool NewRow() const override { return origDatabaseName_.isEmpty(); }
    void ClearCapturedKey() override { origDatabaseName_.clear(); }
    int LastValidatedColumn() const override { return 6; }
    std::optional<QString> CellRule(int row, int col) override;
    bool CommitRow(int row, bool keyChanged) override;
    QString FolderKey() const override;
    QStringList BlankRow() const override;

private:
    DatabaseSql::Values RowValues(int row) const;
    void PopulateDriverCombo();

    QString origDatabaseName_;
};
