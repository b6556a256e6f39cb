#pragma once

#include "core/catalog/DatabaseSql.h"
#include "editors/common/RecordPane.h"

// The record pane of one database of a data source's catalog, a KX_DB row.
// The system database is shown locked; its driver is the system driver,
// which no other database is offered.
class frmDatabase : public RecordPane {
    Q_OBJECT
public:
    explicit frmDatabase(QWidget *parent = nullptr);
    static void Register();

    QString CalcParentKey() const override;
    DatabaseSql::Values Values() const;
    bool ValidateFields() override;
    void PopulateCombos() override;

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
    bool CommitDelete() override;
    void ModeEntered(Mode mode) override;
    void AfterAdd() override;
    void AfterEdit() override;
};
