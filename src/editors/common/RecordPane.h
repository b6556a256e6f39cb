#pragma once

#include "core/dao/Recordset.h"
#include "shell/kit/Pane.h"
#include "shell/panes/CCtrls.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class CatalogChange;
class Database;
class PaneTitleBar;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class UpDown;

// The pane of one catalog row and the cycle every such pane goes through:
// view, add, edit and delete modes; the pending action kept in the OK
// button of the pane's toolbar; commit, Cancel and Undo; the bound boxes with
// their mirror boxes behind the drop-downs; the key filter and the cut to
// the column's size; the tracking of a changed key; the title.
//
// The entry points take the data source, the names of the row's parents
// and, but for AddNew, the row's own name. A concrete pane builds its
// controls, gives its Points and the statements, checks and titles that are
// its own, and overrides a step of the cycle only where it departs from it.
class RecordPane : public Pane {
    Q_OBJECT
public:
    // What varies from one record pane to the next.
    struct Points {
        QString catalogTable;   // "KX_FILE"
        QString tagWord;        // "File": the pending actions are "File Add", "File Edit", "File Delete"
        QString keyColumn;      // the column of the row's own name
        QStringList parentKeyColumns; // preset with the parents' names, never typed into
        QStringList rekeyColumns; // further columns whose change re-keys the row (a field's offset)
        QString parentGrid;     // the grid pane that Up, Cancel of an addition and a delete go to
        QString deleteQuestion;
        QString addCaption = QStringLiteral("&Add");
        QString editCaption = QStringLiteral("&Update");
        // Enter presses cmdAction and Esc presses cmdCancel wherever the
        // focus is in the pane, as a dialog's default and cancel buttons.
        bool actionIsDefault = false;
        bool cancelIsCancel = false;
        // Undo of an addition starts it afresh, as the toolbar's add does,
        // rather than only emptying the boxes.
        bool undoRestartsAdd = false;
        // The columns whose captions are bold, and whether cmdAction and
        // cmdCancel are: the pane's most important boxes and its buttons
        // stand out.
        QStringList boldPrompts;
        bool boldButtons = false;
    };

    enum class Mode { View, Locked, Adding, Editing, Deleting };

    int Display(const QStringList &values) override;
    int AddNew(const QStringList &values) override;
    int Edit(const QStringList &values) override;
    int Delete(const QStringList &values) override;
    void tbr_ButtonClick(QAction *button) override;
    QToolBar *PaneToolbar() const override;
    QStringList NodeValues() const override;

    Mode CurrentMode() const { return mode_; }
    // The action the toolbar's OK commits: "File Add", ..., or empty.
    QString PendingAction() const;
    bool KeyChanged() const { return keyChanged_; }
    // The row's name as the pane works on it, and as it was last loaded.
    const QString &RowKey() const { return key_; }
    const QString &LoadedKey() const { return loadedKey_; }
    // Whether the last load found the row: its name may be the empty text,
    // so an empty key box tells nothing.
    bool RowFound() const { return rowFound_; }
    QString DataSource() const { return dsn_; }

    QWidget *txtProperty(int index) const;
    QComboBox *cboDropdown(int index) const;
    UpDown *spnUpDn(int index) const;
    QCheckBox *chkProperty(int index) const;
    QLabel *lblTitle(int index) const;
    QPushButton *cmdAction() const { return cmdAction_; }
    QPushButton *cmdCancel() const { return cmdCancel_; }
    // The text of the bound box of a column, and setting it as the program
    // puts a value there: held to the column's size, but for a row being
    // loaded and the parents' names; the text the box holds already
    // changes nothing.
    QString Text(const QString &column) const;
    void SetText(const QString &column, const QString &text);
    // A builder's answer for the box of a column: an answer equal to the
    // box's text (a Cancel) changes nothing, any other goes in as it is.
    void TakeAnswer(const QString &column, const QString &answer);

    // The tree's key of the parent folder and of the row's node.
    virtual QString CalcParentKey() const = 0;
    QString CalcNodeKey() const { return NodeKeyFor(key_); }

    void cmdAction_Click();
    void cmdCancel_Click();
    void txtProperty_Change(int index);
    void cboDropdown_Change(int index);

protected:
    RecordPane(const QString &formName, Points points, QWidget *parent);

    // ---- Building the controls (from the pane's constructor) ----
    QLineEdit *AddTextBox(int index, const QString &tag, const QString &prompt, const QString &toolTip = {});
    QPlainTextEdit *AddMemoBox(int index, const QString &tag, const QString &prompt, const QString &toolTip = {});
    // A drop-down and its mirror box, the hidden text box of the same column
    // that loading and writing the row deal with.
    QComboBox *AddDropdown(int comboIndex, int mirrorIndex, const QString &tag, const QStringList &items,
                           const QString &prompt, const QString &toolTip = {});
    UpDown *AddSpinner(int index, QLineEdit *buddy, int minimum, int maximum);
    // A bound box whose characters show as "*" and whose whole text is
    // selected when it takes the focus, so that typing replaces it.
    QLineEdit *AddPasswordBox(int index, const QString &tag, const QString &prompt, const QString &toolTip = {});
    // A box of the pane's own that no column is loaded into or written from,
    // such as the confirmation of a password: its keys pass the filter of
    // filterColumn, it is enabled and disabled with the bound boxes, and
    // typing in it is no change of the row.
    QLineEdit *AddUnboundBox(const QString &name, const QString &prompt, const QString &filterColumn,
                             bool password);
    // A check box and its mirror box, the hidden text box of the same column
    // that loading and writing the row deal with: "1" checks it, anything
    // else clears it, and a click writes "1" or "0".
    QCheckBox *AddCheckBox(int checkIndex, int mirrorIndex, const QString &tag, const QString &prompt,
                           const QString &toolTip = {});
    // A heading over the rows that follow, bold and larger than the prompts.
    QLabel *AddHeading(const QString &text);
    // A widget of the pane's own beside the last row added.
    void AddBeside(QWidget *widget);
    QLabel *AddNote(const QString &name, const QString &text);
    // Binds the arrays by their Tags and wires their events; the last step of
    // the constructor.
    void FinishControls();

    // ---- The pane's own points ----
    virtual QString SelectSql() const = 0;
    virtual QString ViewTitle() const = 0;
    virtual QString AddTitle() const = 0;
    virtual QString EditTitle() const = 0;
    virtual QString DeleteTitle() const = 0;
    // A row shown locked: viewed, never edited (a system object).
    virtual bool ReadOnly() const { return false; }
    virtual QString NodeKeyFor(const QString &key) const = 0;
    virtual bool ValidateFields() = 0;
    virtual QString InsertSql() const;
    virtual QString UpdateSql() const = 0;
    // Carries a new name into the dependent rows; false when it failed.
    virtual bool Rename(const QString &oldKey, const QString &newKey) = 0;
    // The kind of object ("File") whose rename shows the hourglass and
    // names itself on the status line until its change has ended, as it
    // may carry the name into many rows; none by default.
    virtual QString RenameKind() const { return {}; }
    // Work of a rename done before its change opens a transaction, held
    // until the change has ended; nothing by default.
    virtual std::shared_ptr<void> BeforeRenameChange(const QString &oldKey, const QString &newKey)
    {
        Q_UNUSED(oldKey);
        Q_UNUSED(newKey);
        return {};
    }
    virtual QStringList DeleteSql() const = 0;
    // Questions of the delete commit beyond the one Delete asked.
    virtual bool ConfirmCommitDelete() { return true; }
    virtual void PopulateCombos() {}
    virtual void EnableEdit(bool enabled);
    // Controls of the pane's own that follow the mode. It runs as loading
    // runs: what it sets in the boxes is no change of the user's.
    virtual void ModeEntered(Mode mode) { Q_UNUSED(mode); }
    // The column whose control takes the keyboard when the pane opens for
    // adding or editing; empty leaves the focus where the user had it (in
    // the tree, when a node was selected with the mouse).
    virtual QString OpeningFocus(Mode mode) const
    {
        Q_UNUSED(mode);
        return {};
    }
    // Toolbar buttons of the pane's own.
    virtual void PaneButton(const QString &key) { Q_UNUSED(key); }
    // The row just read, before its values reach the boxes.
    virtual void RowFetched(const Recordset &row) { Q_UNUSED(row); }
    // A bound box changed to a non-empty text; loading while a row is read
    // into the boxes or they are emptied.
    virtual void BoxChanged(const QString &tag, const QString &text, bool loading)
    {
        Q_UNUSED(tag);
        Q_UNUSED(text);
        Q_UNUSED(loading);
    }
    // The boxes were just emptied or loaded, while still loading: what a
    // pane sets here is no change of the user's.
    virtual void Filled() {}
    // A refusal of the pane's own before a delete goes on: at the toolbar's
    // delete button, before the question of Delete, and at the commit. True
    // when refused; the pane has said why, and the mode stays as it is.
    enum class DeleteStep { Button, Question, Commit };
    virtual bool RefuseDelete(DeleteStep step)
    {
        Q_UNUSED(step);
        return false;
    }
    // A refusal of a new name at the edit's commit, before any check; the
    // pane stays in edit mode.
    virtual bool RefuseRename(const QString &oldKey, const QString &newKey)
    {
        Q_UNUSED(oldKey);
        Q_UNUSED(newKey);
        return false;
    }
    // What a drop-down writes into its mirror box, and how it shows the
    // mirror's text: by default the text itself both ways, the list's entry
    // of that text being the current one.
    virtual QString ComboValue(const QComboBox *combo) const;
    virtual void ShowInCombo(QComboBox *combo, const QString &text);

    // ---- Steps of the cycle a pane may replace ----
    virtual bool CommitAdd();
    virtual bool CommitEdit();
    virtual bool CommitDelete();
    // The tree after a commit: the parent folder is read again.
    virtual void AfterAdd();
    virtual void AfterEdit();
    virtual void Up();
    virtual void Cancel();
    virtual void Undo(QAction *button);

    // ---- Services for the steps ----
    Database &Db() const;
    const FieldInfos &FieldInfo() const { return fieldInfo_; }
    std::optional<Recordset::Column> FieldOf(const QString &column) const;
    // The most characters a text column holds; 0 for a column of no such
    // limit, or one the pane has no description of.
    qsizetype CharacterLimit(const QString &column) const;
    QString Routine(const char *procedure) const;
    const QStringList &Parents() const { return parents_; }
    QStringList ParentValues() const;
    QStringList OwnValues() const;
    QAction *ToolbarButton(const QString &key) const;
    void PressToolbar(const QString &key);
    // An information message captioned with the application title, then
    // the focus on the column's control (its drop-down when it has one).
    void Refuse(const QString &message, const QString &column);
    bool Confirm(const QString &question);
    // Runs body as one catalog change; true when it stands.
    bool Change(const QString &routine, const std::function<void(CatalogChange &)> &body);
    // Runs each statement through ExecuteStep, all of them as one change.
    bool RunStatements(const QString &routine, const QStringList &statements);
    // Runs one statement of a commit. A DELETE from the pane's own catalog
    // table is aimed at the pane's row and must find it; any other, such as
    // the removal of the rows that go with it, may find none.
    void ExecuteStep(const QString &sql);
    void FocusColumn(const QString &column);
    bool Loading() const { return loading_; }
    // The check box of a column, as a yes-or-no value.
    bool Checked(const QString &column) const;
    // Shows a password column's box and its confirmation as blanks, one
    // fewer than the column's size: never the stored value.
    void ShowPasswordBlanks(const QString &column, QLineEdit *confirm);
    // Empties the password box and its confirmation for a new row.
    void ClearPassword(const QString &column, QLineEdit *confirm);
    // Turns Undo off again after the pane's own changes.
    void QuietUndo();
    // Runs a step of the pane's own, such as refilling a drop-down's list,
    // as loading runs: the boxes it changes mark no change of the user's.
    void Quietly(const std::function<void()> &step);
    CCtrls CheckCtrls;

    const Points &points() const { return points_; }
    CCtrls TextCtrls;
    CCtrls ComboCtrls;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool Open(const QString &dsn);
    void ClearControls();
    void LoadRow();
    void SetTitle(const QString &title);
    void EnterMode(Mode mode);
    void PresetParentKeys();
    void ShowFormButtons(bool visible, const QString &caption = {});
    bool IsKeyColumn(const QString &tag) const;
    void Dispatch(QAction *button);
    void AddRow(QLabel *prompt, QWidget *field);
    void EmboldenCaptionsAndButtons();
    QList<QWidget *> unbound_;

    Points points_;
    QString dsn_;
    QStringList parents_;
    QString key_;
    QString loadedKey_;
    FieldInfos fieldInfo_;
    bool haveFieldInfo_ = false;
    bool keyChanged_ = false;
    bool loading_ = false;
    bool rowFound_ = false;
    Mode mode_ = Mode::View;

    PaneTitleBar *titleBar_;
    QWidget *body_;
    QGridLayout *grid_;
    int rows_ = 0;
    QPushButton *cmdAction_;
    QPushButton *cmdCancel_;
};
