#pragma once

#include "editors/common/GridPane.h"

// The grid of the users' privileges on one database, one KX_DBPRV row per
// grid row, edited in place. Every password cell shows the mask; a password
// typed into a row is written by the row's commit and then forgotten. A
// change of user moves the one row.
class frmDBPRVs : public GridPane {
    Q_OBJECT
public:
    explicit frmDBPRVs(QWidget *parent = nullptr);
    static void Register();

    int Display(const QStringList &values) override;
    void tbr_ButtonClick(QAction *button) override;

    const QString &OrigUserName() const { return origUserName_; }

protected:
    QWidget *EditorFor(int col) const override;
    bool MaskedColumn(int col) const override;
    void CaptureKey(int row) override;
    bool NewRow() const override { return origUserName_.isEmpty(); }
    void ClearCapturedKey() override { origUserName_.clear(); }
    int LastValidatedColumn() const override { return 8; }
    std::optional<QString> CellRule(int row, int col) override;
    bool CommitRow(int row, bool keyChanged) override;
    QString FolderKey() const override;
    QStringList BlankRow() const override;

private:
    void ReadUsers() const;

    QString database_;
    QString origUserName_;
    mutable bool usersRead_ = false;
};
