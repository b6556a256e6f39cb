#pragma once

#include "core/catalog/FileRecord.h"
#include "editors/common/GridPane.h"

// The grid of a data source's files, one KX_FILE row per grid row, edited
// in place. It adds, changes and renames files; a rename carries the new
// name into the file's fields and the tables that present it, as the file's
// record pane does, so that none of them is left naming a file the catalog
// does not hold.
class frmFiles : public GridPane {
    Q_OBJECT
public:
    explicit frmFiles(QWidget *parent = nullptr);
    static void Register();

    int Display(const QStringList &values) override;

    // The name under which the row being edited is stored; empty for the
    // new row.
    const QString &OrigFileName() const { return origFileName_; }
    void ctlLUCell_ButtonClick();

    // Value conversions every grid pane carries.
    static int ToBoolean(const QString &text);
    static int ToSearchable(const QString &text);

protected:
    QWidget *EditorFor(int col) const override;
    bool RowReadOnly(int row) const override;
    void CaptureKey(int row) override;
    bool NewRow() const override { return origFileName_.isEmpty(); }
    void ClearCapturedKey() override { origFileName_.clear(); }
    int LastValidatedColumn() const override { return 5; }
    std::optional<QString> CellRule(int row, int col) override;
    bool CommitRow(int row, bool keyChanged) override;
    QString FolderKey() const override;
    QStringList BlankRow() const override;

private:
    FileRecord::Values RowValues(int row) const;

    QString origFileName_;
};
