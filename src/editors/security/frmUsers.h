#pragma once

#include "editors/common/GridPane.h"

// The grid of a data source's users, one KX_USER row per grid row, edited
// in place: it adds users and changes their names, passwords and remarks.
// Every password cell shows the mask; a password typed into a row is
// written by the row's commit and then forgotten. ADMIN's name cell never
// opens. A new name is carried into the user's privileges, as the user
// record pane carries it.
class frmUsers : public GridPane {
    Q_OBJECT
public:
    explicit frmUsers(QWidget *parent = nullptr);
    static void Register();

    int Display(const QStringList &values) override;

    // The name under which the row being edited is stored; empty for the
    // new row.
    const QString &OrigUserName() const { return origUserName_; }

protected:
    QWidget *EditorFor(int col) const override;
    bool ColumnRefused(int col) const override;
    bool MaskedColumn(int col) const override;
    void CaptureKey(int row) override;
    bool NewRow() const override { return origUserName_.isEmpty(); }
    void ClearCapturedKey() override { origUserName_.clear(); }
    int LastValidatedColumn() const override { return 2; }
    std::optional<QString> CellRule(int row, int col) override;
    bool CommitRow(int row, bool keyChanged) override;
    QString FolderKey() const override;
    QStringList BlankRow() const override;

private:
    QString origUserName_;
};
