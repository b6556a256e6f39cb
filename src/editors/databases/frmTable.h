#pragma once

#include "core/catalog/TableSql.h"
#include "editors/common/RecordPane.h"

class QPushButton;

// The record pane of one table of a catalog database, a KX_TABLE row: the
// record file it presents, the file's specification, its column count and
// criteria. The tables of the system database are shown locked.
class frmTable : public RecordPane {
    Q_OBJECT
public:
    explicit frmTable(QWidget *parent = nullptr);
    static void Register();

    QString CalcParentKey() const override;
    TableSql::Values Values() const;
    bool ValidateFields() override;
    void PopulateCombos() override;

    QPushButton *cmdCalcColumns() const { return cmdCalcColumns_; }
    QPushButton *cmdCriteria() const { return cmdCriteria_; }
    void cmdCalcColumns_Click();
    void cmdCriteria_Click();

protected:
    QString SelectSql() const override;
    QString ViewTitle() const override;
    QString AddTitle() const override;
    QString EditTitle() const override;
    QString DeleteTitle() const override;
    bool ReadOnly() const override;
    QString NodeKeyFor(const QString &key) const override;
    QString InsertSql() const override;
    QString UpdateSql() const override;
    bool Rename(const QString &oldKey, const QString &newKey) override;
    QString RenameKind() const override;
    std::shared_ptr<void> BeforeRenameChange(const QString &oldKey, const QString &newKey) override;
    QStringList DeleteSql() const override;
    void EnableEdit(bool enabled) override;
    void ModeEntered(Mode mode) override;
    void PaneButton(const QString &key) override;

private:
    QString DatabaseName() const { return Parents().value(0); }

    QPushButton *cmdCalcColumns_;
    QPushButton *cmdCriteria_;
};
