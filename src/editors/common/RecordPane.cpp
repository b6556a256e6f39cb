/*
 * Shows one catalog row as a form of labelled boxes and takes it through viewing, adding, editing
 * and deleting. The Add functions build the rows one after another, and FinishControls must follow
 * them to bind the boxes and connect their change events. Display, AddNew, Edit and Delete open
 * the data source, fill the boxes and enter a mode; the toolbar's OK then runs the commit that
 * matches the pending action. The txtProperty boxes hold the values that are loaded and inserted,
 * and drop-downs and check boxes work through hidden text boxes of the same column. While loading_
 * is set, changes to the boxes do not count as the user's.
 */
#include "editors/common/RecordPane.h"

#include "core/AppInfo.h"
#include "core/CatalogChange.h"
#include "core/Connections.h"
#include "core/FlagScope.h"
#include "core/errors/CallStack.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "core/modDatabase.h"
#include "gui/CMouseSleeper.h"
#include "gui/RedrawGuard.h"
#include "gui/modAPIMisc.h"
#include "editors/common/DropdownLists.h"
#include "editors/common/FormButtonKeys.h"
#include "editors/common/RenameProgress.h"
#include "editors/common/SelectAllOnFocus.h"
#include "editors/common/TreeSync.h"
#include "shell/explorer/CNodes.h"
#include "shell/explorer/ExplorerTree.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/kit/PaneTitleBar.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/DropDownBox.h"
#include "shell/panes/KeyRouter.h"
#include "shell/panes/MemoBox.h"
#include "shell/panes/PaneLook.h"
#include "shell/panes/UpDown.h"
#include "shell/panes/modBoundControls.h"
#include "shell/panes/modGUI.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

namespace {

// Gives the object name of a control array's element, by which the accessors find it again:
// "txtProperty" and 3 make "txtProperty(3)".
QString Member(const char *array, int index)
{
    return QLatin1String(array) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// Drawn apart from the boxes a user types into, for the debug mode that
// shows them.
void MirrorLook(QLineEdit *box)
{
    box->setStyleSheet(QStringLiteral("background-color: teal; color: white;"));
    // The box can be shown, but neither Tab nor a click may put the cursor in it: its value comes
    // from the control it mirrors.
    box->setFocusPolicy(Qt::NoFocus);
    box->hide();
}

}

// Makes only the frame: title bar, body and the two buttons. The rows come from the Add functions,
// and the buttons get their place in the grid in FinishControls, below the last row.
RecordPane::RecordPane(const QString &formName, Points points, QWidget *parent)
    : Pane(formName, parent), points_(std::move(points))
{
    titleBar_ = new PaneTitleBar(this, QStringLiteral("picTitlebar"), QStringLiteral("lblTitle"), QString());
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("picBody"));
    grid_ = new QGridLayout(body_);
    grid_->setColumnStretch(1, 1);
    cmdAction_ = new QPushButton(QStringLiteral("&OK"), this);
    cmdAction_->setObjectName(QStringLiteral("cmdAction"));
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdAction_, &QPushButton::clicked, this, &RecordPane::cmdAction_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &RecordPane::cmdCancel_Click);
    // A button that is not to answer its key is passed as nullptr; when neither is wanted no
    // handler is made. The handler gets the pane as its parent.
    if (points_.actionIsDefault || points_.cancelIsCancel)
        new FormButtonKeys(this, points_.actionIsDefault ? cmdAction_ : nullptr,
                           points_.cancelIsCancel ? cmdCancel_ : nullptr);
}

// ---- Controls ----

void RecordPane::AddRow(QLabel *prompt, QWidget *field)
{
    grid_->addWidget(prompt, rows_, 0, Qt::AlignLeft | Qt::AlignTop);
    grid_->addWidget(field, rows_, 1);
    // Column 2 starts as an empty layout, which AddBeside fills with a mirror, a spinner or a note
    // for this row.
    auto *extras = new QHBoxLayout;
    grid_->addLayout(extras, rows_, 2);
    // The count rises last. Callers name their label by rows_ before calling AddRow, so the label
    // carries its own row's number, and afterwards rows_ - 1 is the row AddBeside adds to.
    ++rows_;
}

// The tag is the column the box stands for: bound values, key filter and bold prompts are all
// matched by it. The buddy link also lets EmboldenCaptionsAndButtons get from the label to that
// column.
QLineEdit *RecordPane::AddTextBox(int index, const QString &tag, const QString &prompt, const QString &toolTip)
{
    auto *box = new QLineEdit(body_);
    box->setObjectName(Member("txtProperty", index));
    ControlArray::SetTag(box, tag);
    box->setToolTip(toolTip);
    auto *label = new QLabel(prompt, body_);
    label->setObjectName(Member("lblPrompt", rows_));
    label->setBuddy(box);
    AddRow(label, box);
    return box;
}

QPlainTextEdit *RecordPane::AddMemoBox(int index, const QString &tag, const QString &prompt, const QString &toolTip)
{
    auto *box = new MemoBox(body_);
    box->setObjectName(Member("txtProperty", index));
    ControlArray::SetTag(box, tag);
    box->setToolTip(toolTip);
    // Tab moves on to the next control as in the single-line boxes, instead of being typed into
    // the text.
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *label = new QLabel(prompt, body_);
    label->setObjectName(Member("lblPrompt", rows_));
    label->setBuddy(box);
    AddRow(label, box);
    return box;
}

// Makes two controls with the same tag: the visible combo and a hidden txtProperty box that holds
// the column's value. The mirror's index must be one no other text box uses, as both share the
// txtProperty array. The two are kept equal by txtProperty_Change and cboDropdown_Change.
QComboBox *RecordPane::AddDropdown(int comboIndex, int mirrorIndex, const QString &tag, const QStringList &items,
                                   const QString &prompt, const QString &toolTip)
{
    auto *combo = new DropDownBox(body_);
    combo->setObjectName(Member("cboDropdown", comboIndex));
    ControlArray::SetTag(combo, tag);
    // Editable, so that a stored value outside the list still shows and is
    // written back unchanged; the key handler keeps typed text out.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // Adding entries to an empty combo selects the first one; -1 leaves it without a choice, so no
    // value seems set before a row is loaded.
    combo->setCurrentIndex(-1);
    combo->setToolTip(toolTip);
    auto *label = new QLabel(prompt, body_);
    label->setObjectName(Member("lblPrompt", rows_));
    label->setBuddy(combo);
    AddRow(label, combo);

    auto *mirror = new QLineEdit(body_);
    mirror->setObjectName(Member("txtProperty", mirrorIndex));
    ControlArray::SetTag(mirror, tag);
    MirrorLook(mirror);
    AddBeside(mirror);
    return combo;
}

// The spinner goes into the row added last, so it must be added right after its buddy's row to
// stand beside it.
UpDown *RecordPane::AddSpinner(int index, QLineEdit *buddy, int minimum, int maximum)
{
    auto *spinner = new UpDown(body_);
    spinner->setObjectName(Member("spnUpDn", index));
    spinner->SetBuddy(buddy);
    spinner->SetMin(minimum);
    spinner->SetMax(maximum);
    spinner->SetIncrement(1);
    AddBeside(spinner);
    return spinner;
}

QLineEdit *RecordPane::AddPasswordBox(int index, const QString &tag, const QString &prompt, const QString &toolTip)
{
    QLineEdit *box = AddTextBox(index, tag, prompt, toolTip);
    box->setEchoMode(QLineEdit::Password);
    SelectAllOnFocus::Install(box);
    return box;
}

QLineEdit *RecordPane::AddUnboundBox(const QString &name, const QString &prompt, const QString &filterColumn,
                                     bool password)
{
    auto *box = new QLineEdit(body_);
    box->setObjectName(name);
    // The Tag names the column whose key filter the box follows; the box
    // belongs to no bound array, so nothing loads or writes it.
    ControlArray::SetTag(box, filterColumn);
    if (password) {
        box->setEchoMode(QLineEdit::Password);
        SelectAllOnFocus::Install(box);
    }
    auto *label = new QLabel(prompt, body_);
    label->setObjectName(Member("lblPrompt", rows_));
    label->setBuddy(box);
    AddRow(label, box);
    // The pane's walks over the txtProperty array do not reach this box, so clearing, enabling and
    // the key filter go through this list instead.
    unbound_ << box;
    return box;
}

// The check box shows the column and the hidden mirror holds it as "1" or "0". Loading a row sets
// the mirror, which ticks the box; a click on the box sets the mirror.
QCheckBox *RecordPane::AddCheckBox(int checkIndex, int mirrorIndex, const QString &tag, const QString &prompt,
                                   const QString &toolTip)
{
    auto *check = new QCheckBox(body_);
    check->setObjectName(Member("chkProperty", checkIndex));
    ControlArray::SetTag(check, tag);
    check->setToolTip(toolTip);
    auto *label = new QLabel(prompt, body_);
    label->setObjectName(Member("lblPrompt", rows_));
    label->setToolTip(toolTip);
    label->setBuddy(check);
    AddRow(label, check);

    auto *mirror = new QLineEdit(body_);
    mirror->setObjectName(Member("txtProperty", mirrorIndex));
    ControlArray::SetTag(mirror, tag);
    MirrorLook(mirror);
    AddBeside(mirror);
    // Only the exact text "1" ticks the box; an empty text or any other value clears it.
    connect(mirror, &QLineEdit::textChanged, check,
            [check](const QString &text) { check->setChecked(text == QLatin1String("1")); });
    // The clicked signal comes from the user's click and not from setChecked, so a tick that
    // followed the mirror does not write back to it.
    connect(check, &QCheckBox::clicked, this, [this, checkIndex] {
        ProcedureScope scope(Routine("chkProperty_Click"));
        if (QCheckBox *box = chkProperty(checkIndex))
            SetText(ControlArray::Tag(box), box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    return check;
}

// As much larger than the prompts as a heading of 9.75 points is over
// prompts of 8.25.
QLabel *RecordPane::AddHeading(const QString &text)
{
    auto *heading = new QLabel(text, body_);
    heading->setObjectName(Member("lblPrompt", rows_));
    modGUI::Embolden(heading);
    QFont font = heading->font();
    // The factor is 9.75 / 8.25, about 1.18, so prompts of 11 points get a heading of 13.
    font.setPointSizeF(font.pointSizeF() * 9.75 / 8.25);
    heading->setFont(font);
    grid_->addWidget(heading, rows_, 0, 1, 3, Qt::AlignLeft | Qt::AlignBottom);
    ++rows_;
    return heading;
}

// Finds a prompt's column through its buddy's tag. Headings and notes have no buddy and are passed
// over here.
void RecordPane::EmboldenCaptionsAndButtons()
{
    for (QLabel *label : body_->findChildren<QLabel *>()) {
        if (label->buddy() && points_.boldPrompts.contains(ControlArray::Tag(label->buddy())))
            modGUI::Embolden(label);
    }
    if (points_.boldButtons) {
        modGUI::Embolden(cmdAction_);
        modGUI::Embolden(cmdCancel_);
    }
}

// Adds to the row made last, so a call to AddRow must come before it. A heading's cell holds a
// label and no layout: after AddHeading the widget would get its parent but no place in the grid.
void RecordPane::AddBeside(QWidget *widget)
{
    widget->setParent(body_);
    if (auto *extras = qobject_cast<QHBoxLayout *>(grid_->itemAtPosition(rows_ - 1, 2)->layout()))
        extras->addWidget(widget);
}

QLabel *RecordPane::AddNote(const QString &name, const QString &text)
{
    auto *note = new QLabel(text, body_);
    note->setObjectName(name);
    AddBeside(note);
    return note;
}

// Must run once, after the last row is added: the buttons take the row after it, and the controls
// are bound and connected as they exist now. Text box 0 has to exist, while drop-downs and check
// boxes are optional and recognised by their element 0.
void RecordPane::FinishControls()
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAction_);
    buttons->addWidget(cmdCancel_);
    grid_->addLayout(buttons, rows_, 0, 1, 3);
    // The empty row below the buttons takes the spare height, which keeps the rows together at the
    // top.
    grid_->setRowStretch(rows_ + 1, 1);
    EmboldenCaptionsAndButtons();

    TextCtrls.BindControls(this, txtProperty(0), true);
    if (cboDropdown(0))
        ComboCtrls.BindControls(this, cboDropdown(0), true);
    if (chkProperty(0))
        CheckCtrls.BindControls(this, chkProperty(0), true);
    // The filter is given the address of fieldInfo_ and not a copy, because the column
    // descriptions are read later, by Open.
    for (QWidget *box : std::as_const(unbound_))
        modGUI::InstallKeyFilter(qobject_cast<QLineEdit *>(box), &fieldInfo_);

    for (QWidget *member : ControlArray(this, txtProperty(0)).Members()) {
        const int index = ControlArray::Index(member);
        if (auto *box = qobject_cast<QLineEdit *>(member)) {
            connect(box, &QLineEdit::textChanged, this, [this, index] { txtProperty_Change(index); });
            modGUI::InstallKeyFilter(box, &fieldInfo_);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(member)) {
            // The box judges what comes in against its column before it takes it.
            if (auto *limited = qobject_cast<MemoBox *>(memo))
                limited->SetLimit([this, memo] { return CharacterLimit(ControlArray::Tag(memo)); });
            connect(memo, &QPlainTextEdit::textChanged, this, [this, index, memo] {
                // The memo reports a change also when its text is set to the same value.
                const QString text = memo->toPlainText();
                // Before the first report the property is unset and reads as an empty string; the
                // isValid test keeps a first empty text from being taken for a repeat.
                if (memo->property("LastText").toString() == text && memo->property("LastText").isValid())
                    return;
                memo->setProperty("LastText", text);
                txtProperty_Change(index);
            });
        }
    }
    if (cboDropdown(0)) {
        for (QWidget *member : ControlArray(this, cboDropdown(0)).Members()) {
            auto *combo = qobject_cast<QComboBox *>(member);
            const int index = ControlArray::Index(member);
            // A choice from the list can raise both signals. The second call finds the mirror
            // already equal and does nothing.
            connect(combo, &QComboBox::editTextChanged, this, [this, index] { cboDropdown_Change(index); });
            connect(combo, &QComboBox::activated, this, [this, index] { cboDropdown_Change(index); });
            KeyRouter::ForCombo(combo, [combo](int &key) { modAPIMisc::ComboKeyPress(*combo, key); });
        }
    }
    modGUI::ApplyPaneStyle(this);
}

// Returned as a plain QWidget because an element is either a single-line box or a memo. An index
// that was not added gives nullptr, which callers use as a test.
QWidget *RecordPane::txtProperty(int index) const
{
    return findChild<QWidget *>(Member("txtProperty", index));
}

QComboBox *RecordPane::cboDropdown(int index) const
{
    return findChild<QComboBox *>(Member("cboDropdown", index));
}

UpDown *RecordPane::spnUpDn(int index) const { return findChild<UpDown *>(Member("spnUpDn", index)); }

QCheckBox *RecordPane::chkProperty(int index) const { return findChild<QCheckBox *>(Member("chkProperty", index)); }

QLabel *RecordPane::lblTitle(int index) const { return titleBar_->Label(index); }

QString RecordPane::Text(const QString &column) const { return modBoundControls::Value(TextCtrls.Item(column)); }

// What the program works out for a box is held to its column's size, as
// the box holds what the person types; a value the box holds already
// changes nothing, not even a text stored longer than its column. Values
// loaded from the catalog and the parents' names stay as they are stored:
// the pane finds its rows by them.
void RecordPane::SetText(const QString &column, const QString &text)
{
    QWidget *box = TextCtrls.Item(column);
    // Text set while loading and the parents' names skip both the comparison and the size rule.
    const bool judged = !loading_ && !points_.parentKeyColumns.contains(column, Qt::CaseInsensitive);
    if (judged && modBoundControls::Value(box) == text)
        return;
    // An unjudged text has no field looked up, and a column missing from fieldInfo_ gives none
    // either; in both cases the text goes in whole.
    const std::optional<Recordset::Column> field = judged ? FieldOf(column) : std::nullopt;
    modBoundControls::SetValue(box, field ? modGUI::WithinColumn(text, *field) : text);
}

// The builder held what the person built to the column's size, so its
// answer goes in as the builder showed it: a text stored longer than its
// column loses only what the person took out of it there.
void RecordPane::TakeAnswer(const QString &column, const QString &answer)
{
    QWidget *box = TextCtrls.Item(column);
    if (modBoundControls::Value(box) != answer)
        modBoundControls::SetValue(box, answer);
}

// Lays out the title bar and the body by hand, as no layout manages them. The title label runs
// from its own left edge to the pane's right edge: 800 wide with the label at 10 gives 790. The
// lower bound of 0 keeps a very narrow pane from asking for a negative size.
void RecordPane::resizeEvent(QResizeEvent *event)
{
    Pane::resizeEvent(event);
    modGUI::EnforceMinimumSize(this);
    titleBar_->setGeometry(0, 0, width(), PaneTitleBar::Height);
    lblTitle(0)->resize(std::max(0, width() - lblTitle(0)->x()), lblTitle(0)->height());
    lblTitle(1)->resize(lblTitle(0)->size());
    body_->setGeometry(0, PaneTitleBar::Height, width(), std::max(0, height() - PaneTitleBar::Height));
}

// ---- Entry points ----

bool RecordPane::Open(const QString &dsn)
{
    // Open changes nothing when the data source has no connection: the pane keeps the one it had.
    CConnection *connection = Connections().Item(dsn);
    if (!connection)
        return false;
    // The name is taken from the database itself and not from the caller's text; later lookups and
    // the value lists passed to other panes use this form.
    dsn_ = connection->db().Name();
    // The column descriptions are read once in the pane's life and reused by later opens. A failed
    // read leaves the flag unset, so the next Open tries again.
    if (!haveFieldInfo_) {
        const std::optional<FieldInfos> fields = modDatabase::FetchFieldInfo(connection->db(), points_.catalogTable);
        if (!fields)
            return false;
        fieldInfo_ = *fields;
        haveFieldInfo_ = true;
    }
    return true;
}

// Takes the data source first, the row's own key last and the parents' names between them. The
// result is 0 only when the whole step ran through; too few values, a missing connection or an
// error in the step leave -1.
int RecordPane::Display(const QStringList &values)
{
    const QString routine = Routine("Display");
    ProcedureScope scope(routine);
    RedrawGuard redraw(this);
    int result = -1;
    QString sql;
    StandardHandler::RunStep(routine, sql, [&] {
        if (values.size() < 2 || !Open(values.first()))
            return;
        // For the values D, A, B the parents are {A} and the key is B. With just D and B, mid(1,
        // 0) gives an empty parent list.
        parents_ = values.mid(1, values.size() - 2);
        key_ = values.last();
        loadedKey_ = key_;
        SetTitle(ViewTitle());
        // The boxes are emptied first because LoadRow fills them only when it finds a row; a
        // missing row would otherwise leave the previous one's values on show.
        ClearControls();
        EnableEdit(false);
        sql = SelectSql();
        LoadRow();
        // ReadOnly is asked after the load, so its answer can depend on the row just read.
        EnterMode(ReadOnly() ? Mode::Locked : Mode::View);
        result = 0;
        ShowFormButtons(false);
        show();
    });
    return result;
}

// Takes the data source and the parents' names, with no key at the end. The emptied key_ is what
// marks the record as new for Cancel and NodeValues.
int RecordPane::AddNew(const QStringList &values)
{
    const QString routine = Routine("AddNew");
    ProcedureScope scope(routine);
    RedrawGuard redraw(this);
    if (values.isEmpty() || !Open(values.first()))
        return -1;
    parents_ = values.mid(1);
    key_.clear();
    loadedKey_.clear();
    SetTitle(AddTitle());
    ClearControls();
    keyChanged_ = false;
    PopulateCombos();
    EnableEdit(true);
    PresetParentKeys();
    EnterMode(Mode::Adding);
    // Filling in the parents' names runs the boxes' change events, which enable the action button.
    // This call comes after them and disables it again until the user changes something.
    ShowFormButtons(true, points_.addCaption);
    show();
    FocusColumn(OpeningFocus(Mode::Adding));
    return 0;
}

// Starts from a fresh Display, so text typed but not committed is dropped and the stored row is
// read again. Undo relies on this to put back an edited row.
int RecordPane::Edit(const QStringList &values)
{
    ProcedureScope scope(Routine("Edit"));
    const int result = Display(values);
    if (result != 0 || ReadOnly())
        return result;
    PopulateCombos();
    SetTitle(EditTitle());
    EnableEdit(true);
    EnterMode(Mode::Editing);
    ShowFormButtons(true, points_.editCaption);
    show();
    FocusColumn(OpeningFocus(Mode::Editing));
    return result;
}

// A locked row is shown as Display shows it and nothing is asked, as Edit
// does: its toolbar offers no delete either.
int RecordPane::Delete(const QStringList &values)
{
    ProcedureScope scope(Routine("Delete"));
    const int result = Display(values);
    if (result != 0 || ReadOnly())
        return result;
    SetTitle(DeleteTitle());
    EnterMode(Mode::Deleting);
    show();
    // The refusal is asked before the question, so the user does not confirm a delete that is then
    // turned down. A yes goes through the toolbar's OK and so through CommitDelete. After a no the
    // pane stays in the deleting mode, and the result is still 0: it tells that the row was shown,
    // not that it was deleted.
    if (!RefuseDelete(DeleteStep::Question) && Confirm(points_.deleteQuestion))
        PressToolbar(QStringLiteral("OK"));
    return result;
}

// ---- Toolbar ----

void RecordPane::tbr_ButtonClick(QAction *button)
{
    if (!button)
        return;
    const QString routine = Routine("tbr_ButtonClick");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, QString(), [&] { Dispatch(button); });
}

// Routes a button by its object name, which starts with the pane's tagWord for the row actions.
// With the word "View", the button "View Edit" calls Edit, which enters its mode with "View Edit"
// pending; OK finds that text in its Tag and runs CommitEdit. An OK without a matching Tag does
// nothing, and names not known here go to PaneButton.
void RecordPane::Dispatch(QAction *button)
{
    const QString key = button->objectName();
    const QString word = points_.tagWord;
    if (key == QLatin1String("Up1")) {
        Up();
    } else if (key == word + QStringLiteral(" Add")) {
        AddNew(ParentValues());
    } else if (key == word + QStringLiteral(" Edit")) {
        Edit(OwnValues());
    } else if (key == word + QStringLiteral(" Delete")) {
        if (!RefuseDelete(DeleteStep::Button))
            Delete(OwnValues());
    } else if (key == QLatin1String("OK")) {
        const QString pending = button->property("Tag").toString();
        if (pending == word + QStringLiteral(" Add"))
            CommitAdd();
        else if (pending == word + QStringLiteral(" Edit"))
            CommitEdit();
        else if (pending == word + QStringLiteral(" Delete"))
            CommitDelete();
    } else if (key == QLatin1String("Cancel")) {
        Cancel();
    } else if (key == QLatin1String("Undo")) {
        Undo(button);
    } else {
        PaneButton(key);
    }
}

// The band is the one the pane registered with.
QToolBar *RecordPane::PaneToolbar() const
{
    // Without a router there is no toolbar. ToolbarButton then finds nothing and PressToolbar does
    // nothing, so the callers need no test of their own.
    return Router() ? Router()->Toolbar(PaneRegistry::Traits(FormName()).toolbar) : nullptr;
}

QAction *RecordPane::ToolbarButton(const QString &key) const
{
    QToolBar *toolbar = PaneToolbar();
    if (!toolbar)
        return nullptr;
    for (QAction *button : toolbar->actions())
        if (button->objectName() == key)
            return button;
    return nullptr;
}

void RecordPane::PressToolbar(const QString &key)
{
    if (QAction *button = ToolbarButton(key))
        tbr_ButtonClick(button);
}

// Read back from the OK button's Tag, the same text Dispatch goes by, and empty when the toolbar
// has no OK button.
QString RecordPane::PendingAction() const
{
    const QAction *ok = ToolbarButton(QStringLiteral("OK"));
    return ok ? ok->property("Tag").toString() : QString();
}

// The form's buttons go the way of the toolbar's, so both run the same commit. PressToolbar calls
// the handler directly, so whether the toolbar button is enabled plays no part.
void RecordPane::cmdAction_Click() { PressToolbar(QStringLiteral("OK")); }

void RecordPane::cmdCancel_Click() { PressToolbar(QStringLiteral("Cancel")); }

// ---- Commits ----

bool RecordPane::CommitAdd()
{
    if (!ValidateFields())
        return false;
    if (!RunStatements(Routine("tbr_ButtonClick"), {InsertSql()}))
        return false;
    // Taken from the box before AddNew empties it. The key stands for the new record during
    // AfterAdd, and AddNew then clears it for the next one.
    key_ = Text(points_.keyColumn);
    AfterAdd();
    AddNew(ParentValues());
    // The pane waits for the next record, which starts with its name: the
    // Add button just pressed is disabled until a change, and the keys
    // typed next would go nowhere.
    if (OpeningFocus(Mode::Adding).isEmpty())
        FocusColumn(points_.keyColumn);
    return true;
}

// The cascade and the row's own UPDATE are one change: when either fails,
// nothing of it stays and the pane goes on editing the name it had.
bool RecordPane::CommitEdit()
{
    // The checks, the change, and the tree and the pane read again: one wait.
    const CMouseSleeper hourglass;
    if (RefuseRename(loadedKey_, Text(points_.keyColumn)))
        return false;
    if (!ValidateFields())
        return false;
    const QString routine = Routine("tbr_ButtonClick");
    const QString newKey = Text(points_.keyColumn);
    // Kept as a copy for the whole commit: it names the row to rename, is put back into key_ on
    // failure and finds the old tree node afterwards.
    const QString oldKey = loadedKey_;
    std::optional<RenameProgress> progress;
    // The progress display appears only when a key column was touched and the pane names a kind of
    // object for it.
    if (keyChanged_ && !RenameKind().isEmpty())
        progress.emplace(Router(), RenameKind(), oldKey, newKey);
    // Whatever BeforeRenameChange returns is held until the change has ended and is released
    // before the result is looked at, on success and failure alike.
    std::shared_ptr<void> renameAhead = keyChanged_ ? BeforeRenameChange(oldKey, newKey) : nullptr;
    const bool stood = Change(routine, [&](CatalogChange &change) {
        // The cascade runs before the row's own statement. If it fails, the change is marked
        // failed and the UPDATE is not even built.
        if (keyChanged_ && !Rename(oldKey, newKey)) {
            change.Fail();
            return;
        }
        // key_ takes the new name before UpdateSql builds its text, so a condition there that
        // reads key_ names the row as the cascade has left it.
        key_ = newKey;
        const QString sql = UpdateSql();
        change.Run(routine, sql, [&] { modDatabase::ExecuteOnRow(Db(), sql); });
    });
    renameAhead.reset();
    progress.reset();
    if (!stood) {
        key_ = oldKey;
        return false;
    }
    // keyChanged_ can be set although the name ended up the same, for instance typed over and
    // typed back, so the names themselves are compared. The old one is passed explicitly because
    // key_ no longer holds it.
    if (oldKey != key_)
        TreeSync::Rekey(NodeKeyFor(oldKey), CalcNodeKey(), key_);
    AfterEdit();
    // Reads the stored row again, which also makes the new name the loadedKey_ of the next edit
    // and clears keyChanged_.
    Display(OwnValues());
    // The pane goes on showing its object, whatever node the tree's
    // refresh walked to.
    TreeSync::SelectShownNode();
    return true;
}

bool RecordPane::CommitDelete()
{
    if (RefuseDelete(DeleteStep::Commit) || !ConfirmCommitDelete())
        return false;
    if (!RunStatements(Routine("tbr_ButtonClick"), DeleteSql()))
        return false;
    // The node's key is worked out while the pane still holds the deleted row's values, before the
    // parent grid takes over; the node itself goes afterwards.
    const QString nodeKey = CalcNodeKey();
    if (Router())
        Router()->PaneDisplay(points_.parentGrid, ParentValues());
    TreeSync::Remove(nodeKey);
    return true;
}

void RecordPane::AfterAdd() { TreeSync::Select(CalcParentKey()); }

void RecordPane::AfterEdit() { TreeSync::Select(CalcParentKey()); }

// Collects the values from the txtProperty boxes alone. Drop-downs and check boxes take part
// through their mirrors, while unbound boxes, such as a repeated password, stay out. The
// const_cast is needed because ColumnValues is handed a non-const pane.
QString RecordPane::InsertSql() const
{
    return modDatabase::BuildInsert(modBoundControls::ColumnValues(const_cast<RecordPane *>(this), txtProperty(0)),
                                    fieldInfo_, points_.catalogTable);
}

void RecordPane::Up()
{
    if (Router())
        Router()->PaneDisplay(points_.parentGrid, ParentValues());
    // Lets the events queued by the switch to the parent grid run first, so that they do not come
    // after the node is selected and the tree has the focus.
    QCoreApplication::processEvents();
    TreeSync::Select(CalcParentKey());
    if (ExplorerTree *tree = Nodes().Treeview())
        tree->setFocus();
}

void RecordPane::Cancel()
{
    // An empty key means a record being added: there is no row to go back to, so the parent's grid
    // is shown. Otherwise Display reads the stored row again and leaves the editing or deleting
    // mode.
    if (key_.isEmpty()) {
        if (Router())
            Router()->PaneDisplay(points_.parentGrid, ParentValues());
    } else {
        Display(OwnValues());
    }
}

void RecordPane::Undo(QAction *button)
{
    const QString pending = PendingAction();
    const bool adding = pending == points_.tagWord + QStringLiteral(" Add");
    if (adding && points_.undoRestartsAdd) {
        AddNew(ParentValues());
    } else if (adding) {
        // Emptying the text boxes runs their change events, and these clear the drop-downs and
        // check boxes of the same columns. The parents' names are emptied too and must be put
        // back.
        modBoundControls::SetControls(this, txtProperty(0), QString());
        PresetParentKeys();
    } else if (pending == points_.tagWord + QStringLiteral(" Edit")) {
        Edit(OwnValues());
    }
    // Comes last because refilling the boxes above counts as a change and enables Undo again.
    button->setEnabled(false);
}

// ---- Control events ----

void RecordPane::txtProperty_Change(int index)
{
    const QString routine = Routine("txtProperty_Change");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] {
        QWidget *box = txtProperty(index);
        if (!box)
            return;
        if (!loading_) {
            if (QAction *undo = ToolbarButton(QStringLiteral("Undo")))
                undo->setEnabled(true);
        }
        const QString tag = ControlArray::Tag(box);
        const QString text = modBoundControls::Value(box);
        for (const CCtrl &item : ComboCtrls) {
            if (item.Key.compare(tag, Qt::CaseInsensitive) != 0)
                continue;
            if (auto *combo = qobject_cast<QComboBox *>(item.Control()))
                ShowInCombo(combo, text);
        }
        // An emptied box is not passed on, so BoxChanged gets a real value on each call.
        if (!text.isEmpty())
            BoxChanged(tag, text, loading_);
        if (!loading_ && IsKeyColumn(tag))
            keyChanged_ = true;
        // The person's own edit stands as the box took it: the box judged
        // what came in, and a text stored longer than its column (other
        // tools write such rows) loses only what the person deletes.
        if (!loading_)
            cmdAction_->setEnabled(true);
    });
}

void RecordPane::cboDropdown_Change(int index)
{
    const QString routine = Routine("cboDropdown_Change");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] {
        QComboBox *combo = cboDropdown(index);
        if (!combo)
            return;
        // The entry chosen is the catalog's own (a stored file name), as
        // it stands: the mirror takes it whole, however long its column.
        QWidget *mirror = TextCtrls.Item(ControlArray::Tag(combo));
        const QString value = ComboValue(combo);
        // This comparison ends the circle between the two controls. Choosing B over A writes B to
        // the mirror, whose change event shows B in the combo; if the combo reports again, both
        // are B and nothing more is written.
        if (modBoundControls::Value(mirror) != value)
            modBoundControls::SetValue(mirror, value);
    });
}

// ComboValue and ShowInCombo are the two directions between the stored value and the text shown. A
// value shown by one has to be read back unchanged by the other, or merely loading a row would
// alter the mirror.
QString RecordPane::ComboValue(const QComboBox *combo) const { return combo->currentText(); }

void RecordPane::ShowInCombo(QComboBox *combo, const QString &text) { DropdownLists::Show(combo, text); }

// ---- Pieces of the cycle ----

void RecordPane::ClearControls()
{
    // Emptying the boxes runs their change events; the flag keeps them from marking the key as
    // changed or enabling Undo and the action button.
    FlagScope loading(loading_);
    modBoundControls::SetControls(this, txtProperty(0), QString());
    if (cboDropdown(0))
        modBoundControls::SetControls(this, cboDropdown(0), -1);
    for (QWidget *box : std::as_const(unbound_))
        modBoundControls::SetValue(box, QString());
    Filled();
}

// The boxes' change events run while the row loads, but what they mark
// (a changed key, Undo, the action button) is no change of the user's.
void RecordPane::LoadRow()
{
    FlagScope loading(loading_);
    // Cleared before the query, so a query that raises does not leave the answer of the previous
    // row.
    rowFound_ = false;
    const Recordset rs = Db().OpenRecordset(SelectSql());
    rowFound_ = !rs.EOF_();
    if (rowFound_) {
        RowFetched(rs);
        modBoundControls::PopulateFields(this, txtProperty(0), rs);
    }
    Filled();
    // Changes during the load do not set this flag, but an edit dropped by this reload may have,
    // and it would make the next commit run a rename.
    keyChanged_ = false;
}

void RecordPane::SetTitle(const QString &title)
{
    lblTitle(0)->setText(title);
    lblTitle(1)->setText(title);
}

void RecordPane::EnterMode(Mode mode)
{
    mode_ = mode;
    QString pending;
    if (mode == Mode::Adding)
        pending = points_.tagWord + QStringLiteral(" Add");
    else if (mode == Mode::Editing)
        pending = points_.tagWord + QStringLiteral(" Edit");
    else if (mode == Mode::Deleting)
        pending = points_.tagWord + QStringLiteral(" Delete");
    // Only View passes 0; the other modes pass 1. Locked does so with an empty pending action,
    // which matches none of the commits in Dispatch.
    modGUI::SetToolbarMode(PaneToolbar(), mode == Mode::View ? 0 : 1, pending);
    // Entering a mode shows the row or presets a new one: nothing a pane
    // sets here is a choice of the user's, so no box reacts as if the user
    // had made it.
    Quietly([&] { ModeEntered(mode); });
}

// Pairs columns and parents by position and stops at the shorter list: two columns and one parent
// fill the first column only.
void RecordPane::PresetParentKeys()
{
    for (qsizetype i = 0; i < points_.parentKeyColumns.size() && i < parents_.size(); ++i)
        SetText(points_.parentKeyColumns.at(i), parents_.at(i));
}

void RecordPane::ShowFormButtons(bool visible, const QString &caption)
{
    if (!caption.isEmpty())
        cmdAction_->setText(caption);
    cmdAction_->setVisible(visible);
    // Starts disabled at each call, even when shown; the first change outside a load enables it in
    // txtProperty_Change. An empty caption keeps the text the button had.
    cmdAction_->setEnabled(false);
    cmdCancel_->setVisible(visible);
}

void RecordPane::EnableEdit(bool enabled)
{
    ProcedureScope scope(Routine("EnableEdit"));
    modBoundControls::EnableControls(this, txtProperty(0), enabled);
    if (cboDropdown(0))
        modBoundControls::EnableControls(this, cboDropdown(0), enabled);
    if (spnUpDn(0))
        modBoundControls::EnableControls(this, spnUpDn(0), enabled);
    if (chkProperty(0))
        modBoundControls::EnableControls(this, chkProperty(0), enabled);
    for (QWidget *box : std::as_const(unbound_))
        box->setEnabled(enabled);
    // Must come after the calls above, which enabled the whole array: the parents' names place the
    // record and stay closed to typing in all modes.
    for (const QString &column : points_.parentKeyColumns)
        TextCtrls.Item(column)->setEnabled(false);
}

bool RecordPane::Checked(const QString &column) const
{
    for (const CCtrl &item : CheckCtrls)
        if (item.Key.compare(column, Qt::CaseInsensitive) == 0)
            if (auto *check = qobject_cast<QCheckBox *>(item.Control()))
                return check->isChecked();
    return false;
}

// Fills the password and its confirmation with equal blanks, one fewer than the column's size, so
// that the boxes look filled. A size of 14 gives 13 blanks and a limit of 14; an unknown column
// gives no blanks and a limit of 1. With loading_ set, the blanks do not count as a password the
// user typed.
void RecordPane::ShowPasswordBlanks(const QString &column, QLineEdit *confirm)
{
    FlagScope loading(loading_);
    const std::optional<Recordset::Column> field = FieldOf(column);
    const int size = field ? static_cast<int>(field->size) : 0;
    const QString blanks(std::max(0, size - 1), QLatin1Char(' '));
    SetText(column, blanks);
    confirm->setText(blanks);
    confirm->setMaxLength(std::max(1, size));
}

void RecordPane::ClearPassword(const QString &column, QLineEdit *confirm)
{
    FlagScope loading(loading_);
    const std::optional<Recordset::Column> field = FieldOf(column);
    SetText(column, QString());
    confirm->clear();
    // Without a known size the limit goes back to 32767, the default of a QLineEdit.
    confirm->setMaxLength(field && field->size > 0 ? static_cast<int>(field->size) : 32767);
}

void RecordPane::Quietly(const std::function<void()> &step)
{
    FlagScope loading(loading_);
    step();
}

void RecordPane::QuietUndo()
{
    if (QAction *undo = ToolbarButton(QStringLiteral("Undo")))
        undo->setEnabled(false);
}

// Decides which changes set keyChanged_ and so make CommitEdit run the rename cascade: the row's
// own key, its parents' names and the further columns listed in rekeyColumns.
bool RecordPane::IsKeyColumn(const QString &tag) const
{
    return tag.compare(points_.keyColumn, Qt::CaseInsensitive) == 0 ||
           points_.parentKeyColumns.contains(tag, Qt::CaseInsensitive) ||
           points_.rekeyColumns.contains(tag, Qt::CaseInsensitive);
}

// ---- Services ----

Database &RecordPane::Db() const
{
    // The connection is looked up by name on each call and no pointer to it is kept, so one that
    // has since gone from the list raises an error here.
    CConnection *connection = dsn_.isEmpty() ? nullptr : Connections().Item(dsn_);
    if (!connection)
        ProgramError::Raise(ProgramError::ObjectNotSet);
    return connection->db();
}

std::optional<Recordset::Column> RecordPane::FieldOf(const QString &column) const
{
    for (const Recordset::Column &field : fieldInfo_)
        if (field.name.compare(column, Qt::CaseInsensitive) == 0)
            return field;
    return std::nullopt;
}

// The memo boxes ask through a callback on this function, as the sizes are known only once Open
// has read them. A column without a description gives 0.
qsizetype RecordPane::CharacterLimit(const QString &column) const
{
    const std::optional<Recordset::Column> field = FieldOf(column);
    return field ? modGUI::CharacterLimit(*field) : 0;
}

QString RecordPane::Routine(const char *procedure) const
{
    return FormName() + QLatin1Char('.') + QLatin1String(procedure);
}

// Gives the list AddNew and the parent's grid take; OwnValues adds the key and gives the list
// Display, Edit and Delete take. After Display of D, A, B these are {D, A} and {D, A, B}.
QStringList RecordPane::ParentValues() const { return QStringList{dsn_} + parents_; }

QStringList RecordPane::OwnValues() const { return ParentValues() << key_; }

// A record being added has no node yet.
QStringList RecordPane::NodeValues() const { return key_.isEmpty() ? QStringList() : OwnValues(); }

void RecordPane::FocusColumn(const QString &column)
{
    if (column.isEmpty())
        return;
    // Drop-downs are searched first because their column also has a mirror among the text boxes,
    // and a hidden mirror would take the focus nowhere.
    for (const CCtrl &item : ComboCtrls) {
        if (item.Key.compare(column, Qt::CaseInsensitive) == 0 && item.Control()) {
            item.Control()->setFocus();
            return;
        }
    }
    for (const CCtrl &item : TextCtrls) {
        if (item.Key.compare(column, Qt::CaseInsensitive) == 0 && item.Control()) {
            SelectAllOnFocus::Focus(item.Control());
            return;
        }
    }
}

// The focus moves after the message box has closed, to the box that needs correcting; an empty
// column leaves it where it is.
void RecordPane::Refuse(const QString &message, const QString &column)
{
    Prompt::Current().MsgBox(message, Prompt::OkOnly, Prompt::Information, AppInfo::Title());
    FocusColumn(column);
}

bool RecordPane::Confirm(const QString &question)
{
    return Prompt::Current().MsgBox(question, Prompt::YesNo, Prompt::Question, AppInfo::Title()) == Prompt::Yes;
}

bool RecordPane::Change(const QString &routine, const std::function<void(CatalogChange &)> &body)
{
    CatalogChange change(Db());
    body(change);
    const bool failed = change.Failed();
    // Commit stands on the left so that it is called after a failed body too. The result is true
    // only when the body marked no failure and the commit itself stood.
    return change.Commit(routine) && !failed;
}

// Runs the statements in order as one change and stops at the first that fails, so later ones may
// build on earlier ones.
bool RecordPane::RunStatements(const QString &routine, const QStringList &statements)
{
    return Change(routine, [&](CatalogChange &change) {
        for (const QString &sql : statements)
            if (!change.Run(routine, sql, [&] { ExecuteStep(sql); }))
                return;
    });
}

// A delete from the pane's own catalog table goes through ExecuteOnRow, as the UPDATE of
// CommitEdit does. Other statements, such as the insert of CommitAdd or a delete from a different
// table, run as they are.
void RecordPane::ExecuteStep(const QString &sql)
{
    if (modDatabase::IsDeleteFrom(sql, points_.catalogTable))
        modDatabase::ExecuteOnRow(Db(), sql);
    else
        Db().Execute(sql);
}
