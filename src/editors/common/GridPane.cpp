#include "editors/common/GridPane.h"

#include "core/AppInfo.h"
#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/FlagScope.h"
#include "core/errors/CallStack.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "core/modString.h"
#include "gui/CMouseSleeper.h"
#include "gui/RedrawGuard.h"
#include "gui/modAPIMisc.h"
#include "editors/common/DropdownLists.h"
#include "editors/common/TreeSync.h"
#include "shell/kit/PaneTitleBar.h"
#include "shell/panes/DropDownBox.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/KeyRouter.h"
#include "shell/panes/PaneLook.h"
#include "shell/panes/TypedKey.h"
#include "shell/panes/ctlTextLookup.h"
#include "shell/panes/modBoundControls.h"
#include "shell/panes/modGUI.h"
#include "shell/panes/modGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

namespace {

constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Escape = 27;

QString Member(const char *array, int index)
{
    return QLatin1String(array) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// The code a key typed on the grid reaches grd_KeyPress with, for the keys
// the protocol names, known by the key itself; 0 for any other key, which
// either types a text (TypedKey) or is the table's.
int ProtocolKeyCode(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Delete:
        return GridPane::DeleteKey;
    case Qt::Key_Tab:
        return Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Enter;
    case Qt::Key_Escape:
        return Escape;
    case Qt::Key_Backspace:
        return Backspace;
    default:
        return 0;
    }
}

// The line edit in which an editor takes typed text.
QLineEdit *TypingBox(QWidget *editor)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->lineEdit();
    if (auto *box = qobject_cast<QLineEdit *>(editor))
        return box;
    return editor->findChild<QLineEdit *>();
}

}

GridPane::GridPane(const QString &formName, QWidget *parent) : Pane(formName, parent)
{
    titleBar_ = new PaneTitleBar(this, QStringLiteral("picTitlebar"), QStringLiteral("lblTitle"), QString());
    grd_ = new FlexGrid(this);
    grd_->setObjectName(QStringLiteral("grd"));
    grd_->installEventFilter(this);
    connect(grd_, &FlexGrid::EnterCell, this, &GridPane::grd_EnterCell);
    connect(grd_, &QTableWidget::cellDoubleClicked, this, [this] { grd_DblClick(); });
    connect(grd_->verticalScrollBar(), &QScrollBar::valueChanged, this, &GridPane::grd_Scroll);
    connect(grd_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridPane::grd_Scroll);

    txtCell_ = new QLineEdit(this);
    txtCell_->setObjectName(QStringLiteral("txtCell"));
    txtCell_->hide();
    connect(txtCell_, &QLineEdit::textChanged, this, [this] { cellChanged_ = true; });
    new KeyRouter(txtCell_, [this](int &key) { Cell_Keypress(key); });
    WatchEditor(txtCell_);
    cellEditor_ = txtCell_;
    modGUI::ApplyPaneStyle(this);
}

QComboBox *GridPane::AddComboEditor(int index, const QStringList &items)
{
    // The grid hears of the list before it shows, to read it again.
    auto *combo = new DropDownBox(this, [this, index] { cboCell_DropDown(index); });
    combo->setObjectName(Member("cboCell", index));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->hide();
    const auto changed = [this, index] {
        cellChanged_ = true;
        if (!settingEditor_)
            cboCell_Change(index);
    };
    connect(combo, &QComboBox::editTextChanged, this, changed);
    connect(combo, &QComboBox::activated, this, changed);
    KeyRouter::ForCombo(combo, [this](int &key) { Cell_Keypress(key); });
    WatchEditor(combo);
    WatchEditor(combo->lineEdit());
    return combo;
}

QLineEdit *GridPane::AddTextEditor(int index, bool password)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(Member("txtCell", index));
    if (password)
        box->setEchoMode(QLineEdit::Password);
    box->hide();
    connect(box, &QLineEdit::textChanged, this, [this] { cellChanged_ = true; });
    new KeyRouter(box, [this](int &key) { Cell_Keypress(key); });
    WatchEditor(box);
    return box;
}

QLineEdit *GridPane::txtCell(int index) const { return findChild<QLineEdit *>(Member("txtCell", index)); }

ctlTextLookup *GridPane::AddLookupEditor(int index)
{
    auto *lookup = new ctlTextLookup(this);
    lookup->setObjectName(Member("ctlLUCell", index));
    lookup->hide();
    connect(lookup, &ctlTextLookup::Change, this, [this] { cellChanged_ = true; });
    connect(lookup, &ctlTextLookup::KeyPress, this, [this](int &key) { Cell_Keypress(key); });
    for (QWidget *part : lookup->findChildren<QLineEdit *>())
        WatchEditor(part);
    return lookup;
}

QComboBox *GridPane::cboCell(int index) const { return findChild<QComboBox *>(Member("cboCell", index)); }

ctlTextLookup *GridPane::ctlLUCell(int index) const { return findChild<ctlTextLookup *>(Member("ctlLUCell", index)); }

void GridPane::SetTitle(const QString &title)
{
    titleBar_->Label(0)->setText(title);
    titleBar_->Label(1)->setText(title);
}

QWidget *GridPane::EditorFor(int col) const
{
    Q_UNUSED(col);
    return txtCell_;
}

void GridPane::cboCell_DropDown(int index) { Q_UNUSED(index); }

void GridPane::cboCell_Change(int index) { Q_UNUSED(index); }

bool GridPane::RowReadOnly(int row) const
{
    Q_UNUSED(row);
    return false;
}

bool GridPane::ColumnRefused(int col) const
{
    Q_UNUSED(col);
    return false;
}

bool GridPane::MaskedColumn(int col) const
{
    Q_UNUSED(col);
    return false;
}

QString GridPane::StoredName(int row, int col, const QString &captured) const
{
    return RowChanged() && row == EditRow() ? captured : grd_->TextMatrix(row, col);
}

void GridPane::CellWritten(int row, int col)
{
    Q_UNUSED(row);
    Q_UNUSED(col);
}

// ---- Opening an editor ----

void GridPane::grd_DblClick()
{
    if (grd_->Row() == 0 || !enterCellArmed_ || RowReadOnly(grd_->Row())) {
        enterCellArmed_ = true;
        return;
    }
    enterCellArmed_ = false;
    editRow_ = grd_->Row();
    editCol_ = grd_->Col();
    if (!rowChanged_) {
        CaptureKey(editRow_);
        typedSecret_.clear();
    }
    cellEditor_ = EditorFor(editCol_);
    rowAtOpen_.clear();
    for (int col = 0; col < grd_->Cols(); ++col)
        rowAtOpen_ << grd_->TextMatrix(editRow_, col);
    if (ColumnRefused(editCol_)) {
        enterCellArmed_ = true;
        return;
    }
    PlaceEditor(cellEditor_);
    SetEditorText(cellEditor_, grd_->Text());
    cellChanged_ = false;
    cellEditor_->show();
    cellEditor_->raise();
    cellEditor_->setFocus();
    if (MaskedColumn(editCol_))
        SetCaret(cellEditor_, 0, true);
    else
        SetCaret(cellEditor_, static_cast<int>(EditorText(cellEditor_).size()), false);
    editorText_ = EditorText(cellEditor_);
    enterCellArmed_ = true;
}

void GridPane::PlaceEditor(QWidget *editor)
{
    const QRect cell = grd_->CellRect();
    const QPoint at = grd_->mapTo(this, cell.topLeft());
    editor->setGeometry(at.x() - 1, at.y() - 1, cell.width() + 2, std::max(editor->sizeHint().height(), cell.height() + 2));
}

// ---- The cell-entry step ----

void GridPane::grd_EnterCell()
{
    if (filling_)
        return;
    if (!enterCellArmed_) {
        enterCellArmed_ = true;
        return;
    }
    enterCellArmed_ = false;
    FlagScope stepping(stepping_);
    // Cell changes before the first Display find no row to work on.
    if (!grd_->isVisible() || !cellEditor_) {
        enterCellArmed_ = true;
        return;
    }
    const bool editEnds = EditorShown();
    cellEditor_->hide();
    const QString text = EditorText(cellEditor_);
    if (text == editorText_ || !EditorMayHold(text)) {
        cellChanged_ = false;
        // An edit that ends on the text it opened with is dropped, and with
        // it what a choice made on the way filled in: the row shows what it
        // held, as after Esc, and nothing of it is written. So is an edit
        // that leaves a drop-down on no entry of its list (emptied by the
        // Delete key, say): its cell holds what it held.
        if (editEnds)
            RestoreRowAtOpen();
    }
    if (cellChanged_ && editRow_ > 0 && editRow_ < grd_->Rows()) {
        if (editCol_ == 0)
            keyChanged_ = true;
        rowChanged_ = true;
        if (MaskedColumn(editCol_)) {
            typedSecret_ = text;
            const QString mask = QLatin1String(CatalogSchema::PasswordMask);
            SetEditorText(cellEditor_, mask);
            grd_->SetTextMatrix(editRow_, editCol_, mask);
        } else {
            grd_->SetTextMatrix(editRow_, editCol_, text);
        }
        cellChanged_ = false;
        CellWritten(editRow_, editCol_);
    }
    if (editRow_ == 0) {
        editRow_ = grd_->Row();
        editCol_ = grd_->Col();
    } else if (grd_->Row() != editRow_ && rowChanged_) {
        if (!ValidateRow(editRow_)) {
            enterCellArmed_ = true;
            grd_DblClick();
        } else {
            Commit();
        }
    }
    enterCellArmed_ = true;
}

bool GridPane::ValidateRow(int row)
{
    for (int col = 0; col <= LastValidatedColumn(); ++col)
        if (!ValidateCell(row, col))
            return false;
    return true;
}

// A check that cannot read the catalog counts as failed: nothing is written
// on a row that was not seen to be valid.
bool GridPane::ValidateCell(int row, int col)
{
    std::optional<QString> message;
    const QString routine = Routine("EnterCell");
    if (!StandardHandler::RunStep(routine, QString(), [&] { message = CellRule(row, col); })) {
        MoveQuietly(row, col);
        return false;
    }
    if (!message)
        return true;
    Inform(*message);
    MoveQuietly(row, col);
    return false;
}

void GridPane::Commit()
{
    const bool newRow = NewRow();
    if (!CommitRow(editRow_, keyChanged_)) {
        MoveQuietly(editRow_, editCol_);
        return;
    }
    typedSecret_.clear();
    if (newRow)
        AddBlankRow();
    TreeSync::Select(FolderKey());
    grd_->setFocus();
    cellChanged_ = false;
    rowChanged_ = false;
    keyChanged_ = false;
    ClearCapturedKey();
}

// ---- Keys ----

void GridPane::RestoreRowAtOpen()
{
    if (editRow_ <= 0 || editRow_ >= grd_->Rows() || rowAtOpen_.size() != grd_->Cols())
        return;
    for (int col = 0; col < grd_->Cols(); ++col)
        if (grd_->TextMatrix(editRow_, col) != rowAtOpen_.at(col))
            grd_->SetTextMatrix(editRow_, col, rowAtOpen_.at(col));
}

void GridPane::grd_KeyPress(int &keyAscii)
{
    switch (keyAscii) {
    case Escape:
        keyAscii = 0;
        return;
    case Backspace:
    case DeleteKey:
        // A drop-down holds one of its entries: neither key takes its text
        // away, so on its cell neither opens the editor.
        if (qobject_cast<QComboBox *>(EditorFor(grd_->Col())))
            return;
        grd_DblClick();
        if (EditorShown())
            SetEditorText(cellEditor_, QString());
        return;
    case Tab:
        if (grd_->Col() == grd_->Cols() - 1 && grd_->Row() == grd_->Rows() - 1) {
            grd_->SetRow(0);
            QCoreApplication::processEvents();
            if (!EditorShown()) {
                grd_->SetRow(grd_->Rows() - 1);
                grd_->SetCol(0);
            }
        } else {
            modGrid::NextCell(grd_);
        }
        keyAscii = 0;
        return;
    case Enter:
        grd_DblClick();
        return;
    default:
        break;
    }
    // A control code no case above names is no character: it never opens
    // the editor to become part of the cell's text.
    if (!TypedKey::Insertable(keyAscii)) {
        keyAscii = 0;
        return;
    }
    TypeOnCell(modString::CharText(keyAscii));
}

// The editor opens empty and takes the text as its box takes it typed, so
// a closed cell starts an edit with exactly what its box would take. The
// text replaces the cell's, and is judged against an empty box: a cell
// already at its column's size still takes a new first character, and a
// drop-down's type-ahead chooses from its whole list. A text of which the
// box takes nothing (a character its rule refuses, a key that begins no
// entry of a drop-down, a control character, a tab or a line break
// alone), however it comes, leaves the cell as it was, with no editor
// open: the box's own beep is the only answer.
void GridPane::TypeOnCell(const QString &text)
{
    if (TypedKey::Characters(text).isEmpty())
        return;
    grd_DblClick();
    if (!EditorShown())
        return;
    SetEditorText(cellEditor_, QString());
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(TypingBox(cellEditor_), &typed);
    if (EditorShown() && EditorText(cellEditor_).isEmpty())
        CloseUntouchedEditor();
}

// The editor closes as though it never opened: the cell shows what it held
// and the cursor stays on it, with nothing of the row changed.
void GridPane::CloseUntouchedEditor()
{
    cellEditor_->hide();
    SetEditorText(cellEditor_, editorText_);
    cellChanged_ = false;
    RestoreRowAtOpen();
    grd_->setFocus();
}

void GridPane::Cell_Keypress(int &keyAscii)
{
    if (keyAscii == Enter) {
        keyAscii = 0;
        grd_->setFocus();
        return;
    }
    if (keyAscii == Escape) {
        keyAscii = 0;
        // Hidden first, the editor's loss of the focus moves nothing: the
        // dropped edit moves the cursor on here, as any other way out does.
        cellEditor_->hide();
        cellChanged_ = false;
        RestoreRowAtOpen();
        grd_->setFocus();
        MoveToNextCell();
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(cellEditor_)) {
        modAPIMisc::ComboKeyPress(*combo, keyAscii);
        return;
    }
    if (const std::optional<Recordset::Column> field = FieldOfColumn(editCol_))
        modGUI::ControlKeyPress(cellEditor_, keyAscii, *field);
}

void GridPane::MoveToNextCell()
{
    QCoreApplication::processEvents();
    StandardHandler::RunStep(Routine("MoveToNextCell"), [&] { modGrid::NextCell(grd_); });
}

void GridPane::grd_Scroll()
{
    if (scrolling_ || filling_ || !cellEditor_)
        return;
    FlagScope scrolling(scrolling_);
    if (scrollRule_ == ScrollRule::FollowsCell) {
        PlaceEditor(cellEditor_);
        return;
    }
    // A scroll that the cursor's own move brings about (the cursor has
    // already left the edited cell) is that move's business.
    if (!EditorShown() || stepping_ || grd_->Row() != editRow_ || grd_->Col() != editCol_)
        return;
    {
        // The editor's loss of the focus is this move's own.
        FlagScope quiet(stepping_);
        grd_->setFocus();
    }
    // The view stays where the user scrolled it; the cursor moves on
    // without pulling it back.
    const bool autoScroll = grd_->hasAutoScroll();
    grd_->setAutoScroll(false);
    StandardHandler::RunStep(Routine("grd_Scroll"), [&] { modGrid::NextCell(grd_); });
    grd_->setAutoScroll(autoScroll);
    // A row that failed its check has its editor open again: its cell is
    // shown, with the editor over it.
    if (EditorShown()) {
        grd_->scrollTo(grd_->currentIndex());
        PlaceEditor(cellEditor_);
    }
}

void GridPane::TabOutOfEditor(bool backwards)
{
    {
        // The keyboard goes back to the grid; the move is the key's own.
        FlagScope quiet(stepping_);
        grd_->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    }
    if (!backwards) {
        int tab = Tab;
        grd_KeyPress(tab);
        return;
    }
    QCoreApplication::processEvents();
    StandardHandler::RunStep(Routine("MoveToNextCell"), [&] { modGrid::PreviousCell(grd_); });
}

// Keys an open editor would otherwise keep: Tab would take the keyboard out
// of the grid, and a drop-down keeps Enter and Esc from the protocol.
bool GridPane::EditorKey(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        TabOutOfEditor(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
        return true;
    }
    auto *combo = qobject_cast<QComboBox *>(cellEditor_);
    if (!combo || combo->view()->isVisible())
        return false;
    int code = 0;
    if (key->key() == Qt::Key_Escape)
        code = Escape;
    else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        code = Enter;
    if (code == 0)
        return false;
    Cell_Keypress(code);
    return true;
}

bool GridPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grd_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A paste on a closed cell starts an edit as typing does, with the
        // clipboard's text, and by no other way into the grid.
        if (key->matches(QKeySequence::Paste)) {
            TypeOnCell(QGuiApplication::clipboard()->text());
            return true;
        }
        if (int code = ProtocolKeyCode(key)) {
            grd_KeyPress(code);
            return true;
        }
        const QString typed = TypedKey::Text(key);
        if (typed.isEmpty())
            return false;
        TypeOnCell(typed);
        return true;
    }
    if (watched == grd_ && event->type() == QEvent::InputMethod) {
        const auto *composed = static_cast<QInputMethodEvent *>(event);
        const QString committed = TypedKey::Committed(composed);
        if (committed.isEmpty())
            return false;
        TypeOnCell(committed);
        // A composition begun in the same event goes on in the editor the
        // commit opened, which now has the focus.
        if (EditorShown() && !composed->preeditString().isEmpty()) {
            QInputMethodEvent composing(composed->preeditString(), composed->attributes());
            QCoreApplication::sendEvent(TypingBox(cellEditor_), &composing);
        }
        return true;
    }
    if (event->type() == QEvent::KeyPress && EditorShown()) {
        auto *editor = qobject_cast<QWidget *>(watched);
        if (editor && (editor == cellEditor_ || cellEditor_->isAncestorOf(editor)) &&
            EditorKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    // An editor that loses the focus to the user's next act moves the
    // cursor on; a question or a drop-down taking the focus is no such act,
    // nor is the drop-down editor's own list opened, and neither is the
    // editor hidden by a step of the protocol.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || stepping_ ||
            !cellEditor_ || cellEditor_->isHidden())
            return false;
        auto *editor = qobject_cast<QWidget *>(watched);
        if (editor && (editor == cellEditor_ || cellEditor_->isAncestorOf(editor)) && !FocusStaysInEditor())
            MoveToNextCell();
    }
    return false;
}

void GridPane::WatchEditor(QWidget *editor) { editor->installEventFilter(this); }

bool GridPane::FocusStaysInEditor() const
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return false;
    if (cellEditor_->isAncestorOf(focused))
        return true;
    const auto *combo = qobject_cast<const QComboBox *>(cellEditor_);
    return combo && focused->window() == combo->view()->window();
}

bool GridPane::EditorShown() const { return cellEditor_ && !cellEditor_->isHidden(); }

// ---- Rows ----

void GridPane::ResetEditState()
{
    editRow_ = 0;
    editCol_ = 0;
    ClearCapturedKey();
    cellChanged_ = false;
    rowChanged_ = false;
    keyChanged_ = false;
    typedSecret_.clear();
    if (cellEditor_)
        cellEditor_->hide();
    cellEditor_ = txtCell_;
}

void GridPane::Refill(const std::function<void()> &fill, bool blankRow)
{
    ResetEditState();
    {
        FlagScope filling(filling_);
        fill();
        if (blankRow)
            AddBlankRow();
        if (grd_->Rows() > 1 && grd_->Cols() > 0)
            MoveQuietly(1, 0);
    }
    enterCellArmed_ = true;
}

void GridPane::MoveQuietly(int row, int col)
{
    const bool armed = enterCellArmed_;
    enterCellArmed_ = false;
    grd_->SetRow(row);
    enterCellArmed_ = false;
    grd_->SetCol(col);
    enterCellArmed_ = armed;
}

void GridPane::AddBlankRow()
{
    grd_->SetRows(grd_->Rows() + 1);
    const int row = grd_->Rows() - 1;
    const QStringList cells = BlankRow();
    for (int col = 0; col < grd_->Cols(); ++col)
        grd_->SetTextMatrix(row, col, cells.value(col));
    MoveQuietly(row, 0);
    enterCellArmed_ = true;
}

// ---- Services ----

int GridPane::DisplayGrid(const QString &title, const QString &dsn, const std::function<void(Database &)> &fill)
{
    ProcedureScope scope(Routine("Display"));
    CMouseSleeper hourglass;
    RedrawGuard redraw(this);
    SetTitle(title);
    CConnection *connection = Connections().Item(dsn);
    if (!connection)
        return -1;
    dsn_ = connection->db().Name();
    fill(connection->db());
    show();
    return 0;
}

void GridPane::RefillFrom(Database &db, const QString &sql, bool blankRow, const std::function<void()> &afterFill)
{
    std::optional<FieldInfos> fields;
    Refill(
        [&] {
            fields = modGrid::PopulateGrid(grd_, db, sql);
            if (afterFill)
                afterFill();
        },
        blankRow);
    fieldInfo_ = fields.value_or(FieldInfos());
}

CConnection *GridPane::Source() const { return dsn_.isEmpty() ? nullptr : Connections().Item(dsn_); }

Database &GridPane::CatalogOf(const QString &dsn)
{
    CConnection *connection = dsn.isEmpty() ? nullptr : Connections().Item(dsn);
    if (!connection)
        ProgramError::Raise(ProgramError::ObjectNotSet);
    return connection->db();
}

std::optional<Recordset::Column> GridPane::FieldOfColumn(int col) const
{
    const QString name = modGrid::ColumnName(grd_->TextMatrix(0, col));
    for (const Recordset::Column &field : fieldInfo_)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return std::nullopt;
}

QString GridPane::Routine(const char *procedure) const
{
    return FormName() + QLatin1Char('.') + QLatin1String(procedure);
}

void GridPane::Inform(const QString &message)
{
    Prompt::Current().MsgBox(message, Prompt::OkOnly, Prompt::Information, AppInfo::Title());
}

QString GridPane::EditorText(const QWidget *editor) const { return modBoundControls::Value(editor); }

void GridPane::SetEditorText(QWidget *editor, const QString &text)
{
    FlagScope setting(settingEditor_);
    // A drop-down stands on the entry it shows: left on another, it would
    // take the text for a choice when the user leaves it unchanged.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        DropdownLists::Show(combo, text);
    else
        modBoundControls::SetValue(editor, text);
}

void GridPane::SetCaret(QWidget *editor, int position, bool selectToEnd)
{
    QLineEdit *box = TypingBox(editor);
    if (!box)
        return;
    if (selectToEnd)
        box->setSelection(position, static_cast<int>(box->text().size()) - position);
    else
        box->setCursorPosition(position);
}

bool GridPane::EditorMayHold(const QString &text) const
{
    const auto *combo = qobject_cast<const QComboBox *>(cellEditor_);
    return !combo || DropdownLists::IsEntry(combo, text);
}

void GridPane::resizeEvent(QResizeEvent *event)
{
    Pane::resizeEvent(event);
    titleBar_->setGeometry(0, 0, width(), PaneTitleBar::Height);
    titleBar_->Label(0)->resize(std::max(0, width() - titleBar_->Label(0)->x()), titleBar_->Label(0)->height());
    titleBar_->Label(1)->resize(titleBar_->Label(0)->size());
    if (height() > PaneTitleBar::Height)
        grd_->setGeometry(0, PaneTitleBar::Height, width(), height() - PaneTitleBar::Height);
}
