#pragma once

#include "core/catalog/FileRecord.h"
#include "editors/common/RecordPane.h"

class QPushButton;

// The record pane of one catalog file, a KX_FILE row: its name, open
// string, record size, organisation, record type and remarks. The catalog's
// own files are shown locked.
class frmFile : public RecordPane {
    Q_OBJECT
public:
    explicit frmFile(QWidget *parent = nullptr);
    static void Register();

    QString CalcParentKey() const override;
    QPushButton *cmdCalcRecordSize() const { return cmdCalcRecordSize_; }
    void cmdCalcRecordSize_Click();

    // The boxes as the file's values.
    FileRecord::Values Values() const;

    bool ValidateFields() override;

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
    bool ConfirmCommitDelete() override;
    void EnableEdit(bool enabled) override;
    void ModeEntered(Mode mode) override;
    QString OpeningFocus(Mode mode) const override;
    void AfterAdd() override;
    void AfterEdit() override;

private:
    QPushButton *cmdCalcRecordSize_;
};
