#pragma once

#include "editors/security/PrivilegePane.h"

// The record pane of one user's rights on a table, a KX_TBLPRV row: the
// user, the four rights and remarks. A change of user moves the row.
class frmTBLPRV : public PrivilegePane {
    Q_OBJECT
public:
    explicit frmTBLPRV(QWidget *parent = nullptr);
    static void Register();

    QString CalcParentKey() const override;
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
    bool MoveRow(const QString &oldUser, const QString &newUser) override;
    QStringList DeleteSql() const override;
    void AfterAdd() override;

private:
    QString Database() const;
    QString Table() const;
    PrivilegeSql::TablePrivilege Row() const;
};
