#pragma once

#include "editors/security/PrivilegePane.h"

class QLineEdit;

// The record pane of one user's privileges on a database, a KX_DBPRV row:
// the user, the database user name and password kept for the user, the
// four rights, the security level and remarks. A change of user moves the
// row and the user's table privileges in the database. The stored password
// is never shown; one is written only when typed and confirmed, or empty
// when the user changes and no new one is given.
class frmDBPRV : public PrivilegePane {
    Q_OBJECT
public:
    explicit frmDBPRV(QWidget *parent = nullptr);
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
    bool MoveRow(const QString &oldUser, const QString &newUser) override;
    QStringList DeleteSql() const override;
    void Filled() override;
    void AfterAdd() override;

private:
    QString Database() const;
    PrivilegeSql::DatabasePrivilege Row() const;

    QLineEdit *txtConfirm_;
};
