#pragma once

#include "core/catalog/FieldSql.h"
#include "core/types/LocalTypeRules.h"
#include "editors/common/GridPane.h"

// The grid of one file's fields, one KX_FIELD row per grid row, edited in
// place. The local type of a row decides which of its length, precision,
// scale and format cells open and within which bounds they are accepted;
// choosing a type writes its defaults into the row. It adds, changes and
// renames fields; a rename carries the new name into the columns that map
// the field, as the field's record pane does. The fields of the catalog's
// own files are shown read-only.
class frmFields : public GridPane {
    Q_OBJECT
public:
    enum Column {
        FieldName = 0,
        FieldNumber,
        Offset,
        LocalTypeName,
        Length,
        Precision,
        Scale,
        Encrypted,
        Format,
        DefaultValue,
        Remarks
    };

    explicit frmFields(QWidget *parent = nullptr);
    static void Register();

    int Display(const QStringList &values) override;
    void tbr_ButtonClick(QAction *button) override;

    const QString &FileName() const { return fileName_; }
    // The name and number under which the row being edited is stored; empty
    // for the new row.
    const QString &OrigFieldName() const { return origFieldName_; }
    const QString &OrigFieldNumber() const { return origFieldNumber_; }
    // The rules of the row's type as last applied: the flags of the cells
    // that open and the bounds the checks use.
    const LocalTypeRules &TypeRules() const { return rules_; }

    // Applies the rules of a local type to a row; unless queryOnly, the
    // type's defaults are written into its length, precision, scale and
    // format cells. An empty type opens none of those cells; a type the
    // local type catalog does not hold applies no rules: the cells open, are
    // held to the bounds of their columns and keep what they show.
    void FetchTypeInfo(const QString &localType, int row, bool queryOnly);

    // The button of the open lookup editor: 0 next field number, 1 next
    // offset, 2 format builder.
    void ctlLUCell_ButtonClick(int index);

    // The code stored for an encryption text; a code the list does not
    // name is kept as it was read.
    static QString ToEncrypted(const QString &text);
    static QString EncryptedText(const QString &code);

protected:
    QWidget *EditorFor(int col) const override;
    bool RowReadOnly(int row) const override;
    bool ColumnRefused(int col) const override;
    void CellWritten(int row, int col) override;
    void CaptureKey(int row) override;
    bool NewRow() const override { return origFieldName_.isEmpty(); }
    void ClearCapturedKey() override;
    int LastValidatedColumn() const override { return Format; }
    std::optional<QString> CellRule(int row, int col) override;
    bool CommitRow(int row, bool keyChanged) override;
    QString FolderKey() const override;
    QStringList BlankRow() const override;

private:
    QString FileKey() const;
    // The rules of a type as the grid applies them, with the flag and
    // bound cases of an empty type and of a type the catalog does not hold.
    LocalTypeRules RulesOf(const QString &localType, bool *known = nullptr, QString *attributes = nullptr) const;
    // The same for a row as it stands: where the precision follows the
    // length, its bounds follow the row's length, not the type's default.
    LocalTypeRules RowRules(int row, bool *followsLength = nullptr) const;
    void PopulateTypeCombo();
    FieldSql::Values RowValues(int row) const;
    bool InRange(int row, int col, int low, int high) const;
    static QString RangeMessage(const QString &what, int low, int high);

    QString fileName_;
    bool readOnly_ = false;
    QString origFieldName_;
    QString origFieldNumber_;
    LocalTypeRules rules_;
};
