#pragma once

#include "editors/common/GridPane.h"

// The grid of the users' rights on one table, one KX_TBLPRV row per grid
// row, edited in place. The tables of the system database are shown
// read-only. A change of user moves the one row.
class frmTBLPRVs : public GridPane {
    Q_OBJECT
public:
    explicit frmTBLPRVs(QWidget *parent = nullptr);
    static void Register();

    int Display(const QStringList &values) override;
    void tbr_ButtonClick(QAction *button) override;

    const QString &OrigUserName() const { return origUserName_; }
    bool ReadOnly() const { return readOnly_; }

protected:
    QWidget *EditorFor(int col) const override;
    bool RowReadOnly(int row) const override;
    void CaptureKey(int row) override;
    bool NewRow() const override { return origUserName_.isEmpty(); }
    void ClearCapturedKey() override { origUserName_.clear(); }
    int LastValidatedColumn() const override { return 5; }
    std::optional<QString> CellRule(int row, int col) override;
    bool CommitRow(int row, bool keyChanged) override;
    QString FolderKey() const override;
    QStringList BlankRow() const override;

private:
    void ReadUsers() const;

    QString database_;
    QString table_;
    QString origUserName_;
    mutable bool usersRead_ = false;
    bool readOnly_ = false;
};
