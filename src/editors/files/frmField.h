#pragma once

#include "core/catalog/FieldSql.h"
#include "editors/common/RecordPane.h"

class QLabel;
class QPushButton;

// The record pane of one field of a catalog file, a KX_FIELD row. The
// field's local data type decides the defaults and bounds of its length,
// precision, scale and format; the fields of the catalog's own files are
// shown locked.
class frmField : public RecordPane {
    Q_OBJECT
public:
    explicit frmField(QWidget *parent = nullptr);
    static void Register();

    QString CalcParentKey() const override;
    bool ValidateFields() override;

    FieldSql::Values Values() const;
    QString FileName() const;
    // Whether the length differs, as a number, from the one the row was
    // loaded with; for a new field, whether a length was given.
    bool LengthChanged() const;

    QLabel *lblMinMax(int index) const;
    QPushButton *cmdNextFieldNumber() const { return cmdNextFieldNumber_; }
    QPushButton *cmdCalcOffset() const { return cmdCalcOffset_; }
    QPushButton *cmdFormat() const { return cmdFormat_; }

    void cmdNextFieldNumber_Click();
    void cmdCalcOffset_Click();
    void cmdFormat_Click();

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
    void RowFetched(const Recordset &row) override;
    void BoxChanged(const QString &tag, const QString &text, bool loading) override;
    QString ComboValue(const QComboBox *combo) const override;
    void ShowInCombo(QComboBox *combo, const QString &text) override;

private:
    void ApplyLocalType(const QString &localType);
    // The attribute string of a local type of the pane's data source; false
    // when the catalog has no such type.
    bool Attributes(const QString &localType, QString &attributes) const;
    void SetPackedBounds(int length);
    void SetBoundsToLength(int length);
    void PrecisionFollowsLength(int length);
    void CascadeLength();

    QString origFieldNumber_;
    // What the row was loaded with; empty for a new field.
    struct Stored {
        QString localType;
        QString length;
        QString precision;
    };
    Stored stored_;
    bool precisionIsLength_ = false;
    QPushButton *cmdNextFieldNumber_;
    QPushButton *cmdCalcOffset_;
    QPushButton *cmdFormat_;
};
