#pragma once

#include "core/catalog/ColumnSql.h"
#include "editors/common/GridPane.h"

class CSQLDT;

// The grid of a table's ordinary columns, one KX_COLUMN row per grid row,
// edited in place. It adds, changes, renumbers and renames columns; a
// rename here replaces the one row and leaves the criteria that name the
// column as they are. The special columns of the table are not shown and
// never touched. A column's SQL type shuts the cells it governs, unless it
// is a character type, and choosing the type fills them with its values.
class frmColumns : public GridPane {
    Q_OBJECT
public:
    explicit frmColumns(QWidget *parent = nullptr);
    static void Register();

    int Display(const QStringList &values) override;
    void tbr_ButtonClick(QAction *button) override;
    QToolBar *PaneToolbar() const override;

    // The row being edited as it is stored; all empty for the new row.
    const QString &OrigColumnNumber() const { return origColumnNumber_; }
    const QString &OrigColumnName() const { return origColumnName_; }
    const QString &OrigFieldName() const { return origFieldName_; }
    bool IsReadOnly() const { return readOnly_; }

    void ctlLUCell_ButtonClick();
    void cboCell_Change(int index) override;

    static int ToBoolean(const QString &text);
    static int ToSearchable(const QString &text);
    // Whether the SQL type named in the edited row admits the value.
    bool IsValidLength(int value) const;
    bool IsValidPrecision(int value) const;
    // The cells whose values the row's SQL type governs.
    static bool IsTypedColumn(int col);

protected:
    QWidget *EditorFor(int col) const override;
    bool RowReadOnly(int row) const override;
    bool ColumnRefused(int col) const override;
    void CellWritten(int row, int col) override;
    void CaptureKey(int row) override;
    bool NewRow() const override { return origColumnNumber_.isEmpty(); }
    void ClearCapturedKey() override;
    int LastValidatedColumn() const override { return 19; }
    std::optional<QString> CellRule(int row, int col) override;
    bool CommitRow(int row, bool keyChanged) override;
    QString FolderKey() const override;
    QStringList BlankRow() const override;

private:
    const CSQLDT &SqlType(const QString &name) const;
    void PopulateCombos();
    void ShowCodesAsTexts();
    ColumnSql::Values RowValues(int row) const;
    QString TableKey() const;

    QString database_;
    QString table_;
    // The descriptions of KX_COLUMN, read when a row is first inserted.
    std::optional<FieldInfos> tableFields_;
    QString origColumnNumber_;
    QString origColumnName_;
    QString origFieldName_;
    // The name or field cell was written back: the row is replaced, not
    // updated, as for a changed number.
    bool nameOrFieldChanged_ = false;
    bool readOnly_ = false;
};
