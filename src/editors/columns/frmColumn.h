#pragma once

#include "core/catalog/ColumnSql.h"
#include "editors/common/RecordPane.h"

class CSQLDT;
class QCheckBox;
class QPushButton;

// The record pane of one ordinary column of a catalog table, a KX_COLUMN
// row mapping a field of the table's file. The column's SQL type locks the
// values it governs, unless it is a character type, and choosing a type
// fills them with the type's; a stored column keeps its own. The flags are
// check boxes whose values hidden boxes carry. The columns of the
// system database are shown locked.
class frmColumn : public RecordPane {
    Q_OBJECT
public:
    explicit frmColumn(QWidget *parent = nullptr);
    static void Register();

    int Display(const QStringList &values) override;

    QString CalcParentKey() const override;
    bool ValidateFields() override;
    ColumnSql::Values Values() const;
    const QString &OrigFieldName() const { return origFieldName_; }

    QCheckBox *chkProperty(int index) const;
    QPushButton *cmdNextColumnNumber() const { return cmdNextColumnNumber_; }
    void cmdNextColumnNumber_Click();
    void chkProperty_Click(int index);
    // Opens or closes the controls whose values the SQL type governs.
    void EnableDatatype(bool enabled);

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
    QStringList DeleteSql() const override;
    bool ConfirmCommitDelete() override;
    void PopulateCombos() override;
    void EnableEdit(bool enabled) override;
    void ModeEntered(Mode mode) override;
    QString OpeningFocus(Mode mode) const override;
    void AfterAdd() override;
    void AfterEdit() override;
    void Cancel() override;
    void Undo(QAction *button) override;
    void BoxChanged(const QString &tag, const QString &text, bool loading) override;
    QString ComboValue(const QComboBox *combo) const override;
    void ShowInCombo(QComboBox *combo, const QString &text) override;

private:
    QString DatabaseName() const { return Parents().value(0); }
    QString TableName() const { return Parents().value(1); }
    QLineEdit *HiddenBox(int index, const QString &tag);
    void AddFlags();
    void ApplyType();
    void WriteTypeValues(const CSQLDT &sqlType);
    // Shows the message of a failed check and answers false.
    bool Fails(const QString &message, const QString &focusColumn, const QString &caption = QString());

    QString origFieldName_;
    QPushButton *cmdNextColumnNumber_;
};
