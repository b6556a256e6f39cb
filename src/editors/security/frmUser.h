#pragma once

#include "core/catalog/UserSql.h"
#include "editors/common/RecordPane.h"

class QLineEdit;

// The record pane of one catalog user, a KX_USER row: its name, password
// and remarks. A rename carries the name into the user's privileges; a
// delete takes them along. ADMIN is neither renamed nor deleted. The stored
// password is never shown: its box and the confirmation show blanks, and a
// password is written only when one was typed and confirmed.
class frmUser : public RecordPane {
    Q_OBJECT
public:
    explicit frmUser(QWidget *parent = nullptr);
    static void Register();

    QString CalcParentKey() const override;
    QLineEdit *txtConfirm() const { return txtConfirm_; }
    bool ValidateFields() override;

protected:
    QString SelectSql() const override;
    QString ViewTitle() const override;
    QString AddTitle() const override;
    QString EditTitle() const override;
    QString DeleteTitle() const override;
    QString NodeKeyFor(const QString &key) const override;
    QString InsertSql() const override;
    QString UpdateSql() const override;
    bool Rename(const QString &oldKey, const QString &newKey) override;
    QString RenameKind() const override;
    std::shared_ptr<void> BeforeRenameChange(const QString &oldKey, const QString &newKey) override;
    QStringList DeleteSql() const override;
    bool CommitDelete() override;
    void Filled() override;
    bool RefuseDelete(DeleteStep step) override;
    bool RefuseRename(const QString &oldKey, const QString &newKey) override;
    void AfterAdd() override;
    void AfterEdit() override;
    QString OpeningFocus(Mode mode) const override;

private:
    UserSql::Values Values() const;
    // Whether the OK in hand gives the row a new name: always for a new user.
    bool Renaming() const;
    void RekeyPrivilegeNodes(const QString &oldName, const QString &newName);

    QLineEdit *txtConfirm_;
    QString renamedFrom_;
};
