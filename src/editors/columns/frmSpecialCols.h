#pragma once

#include "core/dao/Recordset.h"
#include "shell/kit/Pane.h"

#include <QList>
#include <QString>

class CConnection;
class PaneBody;
class PaneTitleBar;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The eight special columns of one table as check boxes, switched on and
// off in one edit: a ticked box inserts its fixed row, a cleared box
// deletes it, and the relative index keeps the column chosen for it in its
// remarks. Which boxes may change depends on the driver of the table's
// database and the organisation of its record file; the system database is
// shown read-only.
class frmSpecialCols : public Pane {
    Q_OBJECT
public:
    explicit frmSpecialCols(QWidget *parent = nullptr);
    ~frmSpecialCols() override;
    static void Register();

    // Takes the data source, the database and the table; shows the special
    // columns in view mode. Non-zero when the data source is not open or a
    // name is missing (nothing shown).
    int Display(const QStringList &values) override;
    void tbr_ButtonClick(QAction *button) override;
    QToolBar *PaneToolbar() const override;

    // Types 1 to 8.
    QCheckBox *chkActive(int type) const;
    QLabel *lblPrompt(int type) const;
    QComboBox *cboRIColumn() const { return cboRIColumn_; }
    QPushButton *cmdAction() const { return cmdAction_; }
    QPushButton *cmdCancel() const { return cmdCancel_; }
    QLabel *lblTitle(int index) const;
    QLabel *lblDescription() const;
    bool Editing() const { return editing_; }
    // Whether the row of the type was there at the last display: the
    // baseline OK compares the boxes with.
    bool WasPresent(int type) const;

    void chkActive_Click(int type);
    void cboRIColumn_Click();
    void cboRIColumn_Change();
    void cmdAction_Click();
    void cmdCancel_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Show(CConnection &connection);
    // The toolbar's buttons by key; the form's buttons press OK and Cancel.
    void Press(const QString &key);
    void Edit(CConnection &connection);
    void Commit(CConnection &connection);
    QAction *ToolbarButton(const QString &key) const;
    void EnableButton(const QString &key, bool enabled) const;
    void EnableBoxes(bool enabled);
    bool SystemDatabase() const;

    QString dsn_;
    QString databaseName_;
    QString tableName_;
    bool editing_ = false;
    QList<bool> present_;
    // KX_COLUMN.REMARKS as the catalog describes it: the relative index's
    // column is kept there.
    std::optional<Recordset::Column> remarksField_;
    PaneTitleBar *titleBar_;
    PaneBody *paneBody_;
    QWidget *body_;
    QList<QCheckBox *> boxes_;
    QList<QLabel *> prompts_;
    QComboBox *cboRIColumn_;
    QPushButton *cmdAction_;
    QPushButton *cmdCancel_;
};
