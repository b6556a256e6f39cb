#pragma once

#include "core/dao/Recordset.h"
#include "shell/kit/Pane.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class CConnection;
class Database;
class FlexGrid;
class PaneTitleBar;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class ctlTextLookup;

// A pane that edits a whole collection of catalog rows in place, one grid
// row per catalog row, and the row protocol every such grid follows: a
// blank last row for a new entry; an editor laid over the cell being
// edited; a changed editor text written back into its cell when the cursor
// moves; a row whose cells were written back checked and committed as soon
// as the cursor leaves it; Esc dropping an edit.
//
// A commit that does not stand (a failed check, or a failure the user
// ignored) is never shown as saved: the row stays pending with the cursor
// back on it, and leaving it again tries again.
//
// A concrete grid gives its columns' editors, its read-only rows, its key
// cells, its checks, its statements and the tree folder it refreshes.
class GridPane : public Pane {
    Q_OBJECT
public:
    FlexGrid *grd() const { return grd_; }
    QLineEdit *txtCell() const { return txtCell_; }
    // A further text editor added by the grid.
    QLineEdit *txtCell(int index) const;
    QComboBox *cboCell(int index) const;
    ctlTextLookup *ctlLUCell(int index) const;
    QWidget *CellEditor() const { return cellEditor_; }

    // The row's pending state.
    int EditRow() const { return editRow_; }
    int EditCol() const { return editCol_; }
    bool CellChanged() const { return cellChanged_; }
    bool RowChanged() const { return rowChanged_; }
    bool KeyChanged() const { return keyChanged_; }
    // The text typed into a masked cell of the row being edited, held aside
    // until the row's commit and forgotten then; empty when none was typed.
    const QString &TypedSecret() const { return typedSecret_; }

    // The protocol's handlers.
    void grd_DblClick();
    void grd_EnterCell();
    // A key typed on the grid, by character code; the Delete key, which
    // has none, comes as DeleteKey. Enter, Esc, Tab, Backspace and Delete
    // act on the grid; a character opens the cell's editor with it; any
    // other control code does nothing. A key of several characters, and
    // the letters an input method composes, open the editor with them too.
    void grd_KeyPress(int &keyAscii);
    // A key typed in an editor.
    void Cell_Keypress(int &keyAscii);
    void MoveToNextCell();
    // The grid scrolled, by the wheel, a scroll bar or a key.
    void grd_Scroll();

    // What a scroll of the grid does to its cell editor.
    enum class ScrollRule {
        // An open editor ends as the cursor moves on one cell, its edit
        // written back like any other way out of it.
        EndsEdit,
        // The editor, open or not, keeps its place over its cell.
        FollowsCell,
    };

    static constexpr int DeleteKey = -46;

protected:
    explicit GridPane(const QString &formName, QWidget *parent = nullptr);

    // Adds the editors a grid needs beyond txtCell.
    QComboBox *AddComboEditor(int index, const QStringList &items);
    // A text editor beside txtCell, its characters shown as "*" for a
    // password.
    QLineEdit *AddTextEditor(int index, bool password);
    ctlTextLookup *AddLookupEditor(int index);
    void SetTitle(const QString &title);
    void SetScrollRule(ScrollRule rule) { scrollRule_ = rule; }
    // The name a row holds in the catalog: while its edit is pending, the
    // name captured as the edit began, since the cell shows what was typed.
    QString StoredName(int row, int col, const QString &captured) const;

    // ---- What each grid gives ----
    // The editor of a column; txtCell unless the grid says otherwise.
    virtual QWidget *EditorFor(int col) const;
    virtual bool RowReadOnly(int row) const;
    virtual bool ColumnRefused(int col) const;
    // A column whose cells show the mask, never a value: its editor opens
    // with the mask selected, so that typing replaces it; an unchanged mask
    // writes nothing; a typed text becomes the row's TypedSecret and the
    // cell shows the mask again.
    virtual bool MaskedColumn(int col) const;
    // A changed editor text has just been written back into its cell, for
    // a grid whose other cells follow that one.
    virtual void CellWritten(int row, int col);
    // A drop-down editor is about to show its list, which a grid may read
    // again here.
    virtual void cboCell_DropDown(int index);
    // The user changed a drop-down editor's text: typed it, completed it by
    // the type-ahead or chose it from the list. The grid's own setting of an
    // editor's text, as it opens one over a cell or empties it for a typed
    // key, is no such change and does not come here.
    virtual void cboCell_Change(int index);
    // Takes the key of a row from its cells as the row's first editor opens.
    virtual void CaptureKey(int row) = 0;
    // Whether the captured key is empty: the row is new.
    virtual bool NewRow() const = 0;
    virtual void ClearCapturedKey() = 0;
    virtual int LastValidatedColumn() const = 0;
    // The message of a cell that fails its check, or nullopt. A failure
    // reading the catalog is raised.
    virtual std::optional<QString> CellRule(int row, int col) = 0;
    // Writes the row to the catalog as one change; true when it stands.
    virtual bool CommitRow(int row, bool keyChanged) = 0;
    // The tree folder read again after a commit.
    virtual QString FolderKey() const = 0;
    // The cells of the blank row, by column; an empty text for the rest.
    virtual QStringList BlankRow() const = 0;

    // ---- Services ----
    // The opening every grid's Display shares: under the routine's scope,
    // the hourglass and a held redraw, sets the title and looks up the data
    // source's connection; without one it gives -1 and shows nothing.
    // Otherwise the pane keeps the data source (Dsn, Source, Db), fill
    // reads and fills the grid, and the pane shows.
    int DisplayGrid(const QString &title, const QString &dsn, const std::function<void(Database &)> &fill);
    // Refills the grid from the query (see Refill), then runs afterFill on
    // the rows it read, before the blank row is added. The query's own
    // column descriptions become the fields of the grid's columns, which
    // the key filter follows: a query that selects a catalog table's
    // columns by name needs no second read of the table to describe it.
    void RefillFrom(Database &db, const QString &sql, bool blankRow = true,
                    const std::function<void()> &afterFill = {});
    // The data source of the last Display that found one; empty before.
    const QString &Dsn() const { return dsn_; }
    // Its connection; nullptr before such a Display.
    CConnection *Source() const;
    // Its open catalog; raises when there is none.
    Database &Db() const { return CatalogOf(dsn_); }
    // Clears the whole edit state and refills the grid by fill, then adds
    // the blank row (unless the grid is read-only) and puts the cursor on
    // the first cell; the cursor moves on the way run no protocol step.
    void Refill(const std::function<void()> &fill, bool blankRow = true);
    void ResetEditState();
    // Puts the cursor on a cell without running the cell-entry step.
    void MoveQuietly(int row, int col);
    void AddBlankRow();
    // The open catalog of a data source; raises when it has no connection.
    static Database &CatalogOf(const QString &dsn);
    void SetFieldInfo(const FieldInfos &fields) { fieldInfo_ = fields; }
    const FieldInfos &FieldInfo() const { return fieldInfo_; }
    std::optional<Recordset::Column> FieldOfColumn(int col) const;
    QString Routine(const char *procedure) const;
    void Inform(const QString &message);
    QString EditorText(const QWidget *editor) const;
    // Puts the grid's own text into an editor: no change of the user's.
    void SetEditorText(QWidget *editor, const QString &text);

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ValidateRow(int row);
    bool ValidateCell(int row, int col);
    void Commit();
    void PlaceEditor(QWidget *editor);
    void SetCaret(QWidget *editor, int position, bool selectToEnd);
    void WatchEditor(QWidget *editor);
    bool EditorShown() const;
    // Puts back the cells the dropped edit's choices filled.
    void RestoreRowAtOpen();
    bool EditorKey(QKeyEvent *key);
    // Starts an edit of the current cell with a text typed or pasted on the
    // grid.
    void TypeOnCell(const QString &text);
    void CloseUntouchedEditor();
    // Whether the open editor's text may stand in its cell: a drop-down
    // holds one of its entries, or what it held.
    bool EditorMayHold(const QString &text) const;
    bool FocusStaysInEditor() const;
    void TabOutOfEditor(bool backwards);

    PaneTitleBar *titleBar_;
    FlexGrid *grd_;
    QLineEdit *txtCell_;
    QWidget *cellEditor_;
    FieldInfos fieldInfo_;
    QString dsn_;

    int editRow_ = 0;
    int editCol_ = 0;
    QString editorText_;
    // The editing row's cells as its editor opened: a drop-down choice may
    // fill other cells, and a dropped edit (Esc, or the opening text chosen
    // again) drops them with the choice.
    QStringList rowAtOpen_;
    QString typedSecret_;
    bool cellChanged_ = false;
    bool rowChanged_ = false;
    bool keyChanged_ = false;
    bool enterCellArmed_ = true;
    bool stepping_ = false;
    bool filling_ = false;
    bool settingEditor_ = false;
    ScrollRule scrollRule_ = ScrollRule::EndsEdit;
    bool scrolling_ = false;
};
