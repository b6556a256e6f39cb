/*
 * Shows which special columns a table has as check boxes, and adds or removes them when the user
 * ticks or clears boxes and confirms. Display finds the data source and Show loads the stored
 * state into present_ and the boxes; Edit then unlocks the boxes on offer, and Commit turns the
 * differences between boxes and present_ into catalog statements. Toolbar and pane buttons both
 * pass through Press, which looks up the connection afresh each time. A successful commit or a
 * cancel ends in Show, which reads the catalog again and locks the pane.
 */
#include "editors/columns/frmSpecialCols.h"

#include "core/CatalogChange.h"
#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/catalog/SpecialColumnSql.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "gui/RedrawGuard.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/kit/PaneTitleBar.h"
#include "shell/panes/DropDownBox.h"
#include "shell/panes/modGUI.h"
#include "shell/panes/PaneLook.h"
#include "shell/panes/modBoundControls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace {

// The procedure given is not always the C++ method: Show reports under Display, and Edit and
// Commit report under tbr_ButtonClick.
QString Routine(const char *procedure)
{
    return QStringLiteral("frmSpecialCols.") + QLatin1String(procedure);
}

// Builds an indexed object name, for example chkActive(3) for index 3.
QString Member(const char *array, int index)
{
    return QLatin1String(array) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// The first value of a one-column query, or the empty text without a row.
QString FirstValue(Database &db, const QString &sql)
{
    Recordset rs = db.OpenRecordset(sql);
    return rs.EOF_() ? QString() : rs.Fields(0).Text();
}

constexpr int DescriptionHeight = 40;

}

frmSpecialCols::frmSpecialCols(QWidget *parent) : Pane(QStringLiteral("frmSpecialCols"), parent)
{
    ProcedureScope scope(Routine("Form_Load"));
    titleBar_ = new PaneTitleBar(this, QStringLiteral("picTitlebar"), QStringLiteral("lblTitle"), QString());
    paneBody_ = new PaneBody(this);
    // The description includes the table's name. Left to detect the format itself, the label could
    // take a name with markup in it for rich text.
    paneBody_->Description()->setTextFormat(Qt::PlainText);
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("picBody"));
    auto *grid = new QGridLayout(body_);
    grid->setColumnStretch(2, 1);
    auto *nameHeading = new QLabel(QStringLiteral("Column Name"), body_);
    nameHeading->setObjectName(QStringLiteral("lblHeading(0)"));
    auto *enabledHeading = new QLabel(QStringLiteral("Enabled"), body_);
    enabledHeading->setObjectName(QStringLiteral("lblHeading(1)"));
    grid->addWidget(nameHeading, 0, 0);
    grid->addWidget(enabledHeading, 0, 1);

    // The three lists are indexed by column type code, so they need one slot more than the highest
    // code. A code without a kind keeps a null box and prompt, which is why the accessors ask
    // KindOf before they index.
    present_.fill(false, SpecialColumnSql::LastType + 1);
    boxes_.fill(nullptr, SpecialColumnSql::LastType + 1);
    prompts_.fill(nullptr, SpecialColumnSql::LastType + 1);
    for (const SpecialColumnSql::Kind &kind : SpecialColumnSql::Kinds()) {
        auto *box = new QCheckBox(body_);
        box->setObjectName(Member("chkActive", kind.type));
        auto *prompt = new QLabel(kind.caption, body_);
        prompt->setObjectName(Member("lblPrompt", kind.type));
        prompt->setBuddy(box);
        boxes_[kind.type] = box;
        prompts_[kind.type] = prompt;
        // The handler outlives the loop, so it keeps its own copy of the code. The clicked signal
        // comes from the user and not from setChecked, so Show can set the boxes without starting
        // an edit.
        const int type = kind.type;
        connect(box, &QCheckBox::clicked, this, [this, type] { chkActive_Click(type); });
    }
    // The record-addressed kinds stand together at the top.
    const QList<int> order{1, 7, 2, 3, 4, 5, 6, 8};
    int row = 1;
    // Row 0 holds the headings, so type 1 lands in row 1 and type 7 in row 2. A kind left out of
    // the order would have a box but no place in the layout.
    for (int type : order) {
        grid->addWidget(prompts_[type], row, 0);
        grid->addWidget(boxes_[type], row, 1);
        ++row;
    }
    auto *columnPrompt = new QLabel(QStringLiteral("Column:"), body_);
    columnPrompt->setObjectName(QStringLiteral("lblColumn"));
    cboRIColumn_ = new DropDownBox(body_);
    cboRIColumn_->setObjectName(QStringLiteral("cboRIColumn"));
    cboRIColumn_->setEditable(true);
    // Text the user types is not added to the list, which keeps to the names read from the
    // catalog.
    cboRIColumn_->setInsertPolicy(QComboBox::NoInsert);
    // The column may be typed as well as chosen; what is typed goes to the
    // relative index's REMARKS and meets that column's rule and size.
    modGUI::InstallKeyFilter(cboRIColumn_, [this] { return remarksField_; });
    columnPrompt->setBuddy(cboRIColumn_);
    grid->addWidget(columnPrompt, row, 0);
    grid->addWidget(cboRIColumn_, row, 1, 1, 2);
    ++row;
    // Both signals are raised by the user's choosing or typing only. Filling the list or setting
    // the text from Show therefore does not count as an edit.
    connect(cboRIColumn_, &QComboBox::activated, this, &frmSpecialCols::cboRIColumn_Click);
    connect(cboRIColumn_->lineEdit(), &QLineEdit::textEdited, this, &frmSpecialCols::cboRIColumn_Change);

    cmdAction_ = new QPushButton(QStringLiteral("&OK"), body_);
    cmdAction_->setObjectName(QStringLiteral("cmdAction"));
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), body_);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAction_);
    buttons->addWidget(cmdCancel_);
    grid->addLayout(buttons, row, 0, 1, 3);
    // The empty row below the buttons takes the spare height, so the boxes stay together at the
    // top.
    grid->setRowStretch(row + 1, 1);
    connect(cmdAction_, &QPushButton::clicked, this, &frmSpecialCols::cmdAction_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmSpecialCols::cmdCancel_Click);
    // The two buttons belong to edit mode: Edit shows them and Show hides them again.
    cmdAction_->hide();
    cmdCancel_->hide();
    modGUI::ApplyPaneStyle(this);
}

// The pane body is released by hand here, while the controls built on body_ go with their Qt
// parent.
frmSpecialCols::~frmSpecialCols() { delete paneBody_; }

void frmSpecialCols::Register()
{
    PaneRegistry::Register<frmSpecialCols>(QStringLiteral("frmSpecialCols"),
                                           {.displayValues = 3, .editValues = -1,
                                            .toolbar = QStringLiteral("tbrSpecialCols")});
}

QCheckBox *frmSpecialCols::chkActive(int type) const
{
    // Unknown codes give null, and the check also keeps the index within the list.
    return SpecialColumnSql::KindOf(type) ? boxes_.at(type) : nullptr;
}

QLabel *frmSpecialCols::lblPrompt(int type) const
{
    return SpecialColumnSql::KindOf(type) ? prompts_.at(type) : nullptr;
}

QLabel *frmSpecialCols::lblTitle(int index) const { return titleBar_->Label(index); }

QLabel *frmSpecialCols::lblDescription() const { return paneBody_->Description(); }

// Answers from the state last read from the catalog, not from the box, so it does not follow the
// user's ticks during an edit.
bool frmSpecialCols::WasPresent(int type) const { return SpecialColumnSql::KindOf(type) && present_.at(type); }

QToolBar *frmSpecialCols::PaneToolbar() const
{
    return Router() ? Router()->Toolbar(QStringLiteral("tbrSpecialCols")) : nullptr;
}

QAction *frmSpecialCols::ToolbarButton(const QString &key) const
{
    // Buttons are found by object name. Without a router, a toolbar or a matching name the result
    // is null, and EnableButton then does nothing.
    if (QToolBar *toolbar = PaneToolbar())
        for (QAction *button : toolbar->actions())
            if (button->objectName() == key)
                return button;
    return nullptr;
}

void frmSpecialCols::EnableButton(const QString &key, bool enabled) const
{
    if (QAction *button = ToolbarButton(key))
        button->setEnabled(enabled);
}

bool frmSpecialCols::SystemDatabase() const
{
    return databaseName_ == QLatin1String(CatalogSchema::SystemDatabase);
}

void frmSpecialCols::EnableBoxes(bool enabled)
{
    for (const SpecialColumnSql::Kind &kind : SpecialColumnSql::Kinds())
        boxes_[kind.type]->setEnabled(enabled);
}

int frmSpecialCols::Display(const QStringList &values)
{
    const QString routine = Routine("Display");
    ProcedureScope scope(routine);
    RedrawGuard redraw(this);
    // Too few values or an unknown data source leave the pane as it was and return -1; the fields
    // are set only after both checks have passed.
    if (values.size() < 3)
        return -1;
    CConnection *connection = Connections().Item(values.at(0));
    if (!connection)
        return -1;
    // The name is taken from the open database rather than from the value passed in. Press uses it
    // later to find the connection again.
    dsn_ = connection->db().Name();
    databaseName_ = values.at(1);
    tableName_ = values.at(2);
    Show(*connection);
    return 0;
}

void frmSpecialCols::Show(CConnection &connection)
{
    const QString routine = Routine("Display");
    Database &db = connection.db();
    // Edit mode ends before anything else changes, so the edit handlers ignore whatever happens
    // while the pane is being refilled.
    editing_ = false;
    lblTitle(0)->setText(tableName_ + QStringLiteral(" - Special Columns"));
    lblTitle(1)->setText(lblTitle(0)->text());
    if (QAction *up = ToolbarButton(QStringLiteral("Up1")))
        up->setToolTip(QStringLiteral("Up to Table '") + tableName_ + QLatin1Char('\''));

    modBoundControls::PopulateList(cboRIColumn_, db, SpecialColumnSql::ColumnNamesQuery(databaseName_, tableName_));
    // Filling the list chose its first entry; the box shows only what the
    // relative index holds.
    cboRIColumn_->setCurrentIndex(-1);
    cboRIColumn_->clearEditText();
    // The query returns rows only for columns that exist, so each box must be cleared first. If
    // reading fails at the start, no box is left ticked from the table shown before.
    for (const SpecialColumnSql::Kind &kind : SpecialColumnSql::Kinds()) {
        boxes_[kind.type]->setChecked(false);
        present_[kind.type] = false;
    }
    const QString sql = SpecialColumnSql::PresentQuery(databaseName_, tableName_);
    StandardHandler::RunStep(routine, sql, [&] {
        Recordset rs = db.OpenRecordset(sql);
        remarksField_.reset();
        // The description of REMARKS comes from the result's columns, not its rows, so it is
        // available even for a table without special columns. The key filter of the column box
        // reads it at the time of typing.
        for (const Recordset::Column &column : rs.Columns())
            if (column.name.compare(QLatin1String("REMARKS"), Qt::CaseInsensitive) == 0)
                remarksField_ = column;
        for (; !rs.EOF_(); rs.MoveNext()) {
            // A text that is no whole number leaves this false, and the row is passed over before
            // its code can serve as an index.
            bool whole = false;
            const int type = rs.Fields(QStringLiteral("COLUMN_TYPE")).Text().toInt(&whole);
            // A code no check box stands for is not this pane's to show.
            if (!whole || !SpecialColumnSql::KindOf(type))
                continue;
            boxes_[type]->setChecked(true);
            present_[type] = true;
            // The relative index keeps the name of its column in REMARKS; the other kinds leave
            // the box empty.
            if (type == SpecialColumnSql::RelativeIndex)
                cboRIColumn_->setEditText(rs.Fields(QStringLiteral("REMARKS")).Text());
        }
    });
    // From here on the pane is locked for viewing. Only the edit button can open it, and that
    // stays disabled for the system database.
    cboRIColumn_->setEnabled(false);
    EnableBoxes(false);
    EnableButton(QStringLiteral("Special Column Edit"), !SystemDatabase());
    EnableButton(QStringLiteral("OK"), false);
    EnableButton(QStringLiteral("Cancel"), false);
    cmdAction_->hide();
    cmdCancel_->hide();
    show();
    lblDescription()->setText(QStringLiteral("This is a list of all the Special Columns in Table '") + tableName_ +
                              QStringLiteral("'."));
}

void frmSpecialCols::tbr_ButtonClick(QAction *button)
{
    if (button)
        Press(button->objectName());
}

void frmSpecialCols::Press(const QString &key)
{
    ProcedureScope scope(Routine("tbr_ButtonClick"));
    // Nothing is shown before the first Display, or once the data source
    // has gone.
    CConnection *connection = dsn_.isEmpty() ? nullptr : Connections().Item(dsn_);
    if (!connection)
        return;
    if (key == QLatin1String("Up1")) {
        if (Router())
            Router()->PaneDisplay(QStringLiteral("frmTable"), {dsn_, databaseName_, tableName_});
    } else if (key == QLatin1String("Special Column Edit")) {
        Edit(*connection);
    } else if (key == QLatin1String("OK")) {
        // OK counts only during an edit; at other times there are no changes to write.
        if (editing_)
            Commit(*connection);
    } else if (key == QLatin1String("Cancel")) {
        // Cancelling does not undo ticks one by one: the stored state is read again and replaces
        // them.
        RedrawGuard redraw(this);
        Show(*connection);
    }
}

// The boxes the table's driver and record file offer become switchable;
// a present column that is not offered keeps its tick and stays.
void frmSpecialCols::Edit(CConnection &connection)
{
    // The edit button is already disabled for this database; the test also covers a key that
    // reaches Press in another way.
    if (SystemDatabase())
        return;
    const QString routine = Routine("tbr_ButtonClick");
    Database &db = connection.db();
    QString driver;
    QString organisation;
    QString sql = SpecialColumnSql::DriverQuery(databaseName_);
    if (!StandardHandler::RunStep(routine, sql, [&] {
            // Each lookup feeds the choice of boxes: the database gives the driver, the table
            // gives its file, and the file gives the organisation. A lookup without a row yields
            // empty text, whereas a failed one returns before the pane enters edit mode.
            driver = FirstValue(db, sql);
            sql = SpecialColumnSql::FileQuery(databaseName_, tableName_);
            const QString file = FirstValue(db, sql);
            sql = SpecialColumnSql::OrganisationQuery(file);
            organisation = FirstValue(db, sql);
        }))
        return;
    editing_ = true;
    EnableButton(QStringLiteral("Special Column Edit"), false);
    EnableButton(QStringLiteral("OK"), true);
    EnableButton(QStringLiteral("Cancel"), true);
    cmdAction_->setText(QStringLiteral("&Update"));
    // The pane's own button waits for a first change, although the toolbar's OK is enabled at
    // once.
    cmdAction_->setEnabled(false);
    cmdAction_->show();
    cmdCancel_->show();
    for (const SpecialColumnSql::Kind &kind : SpecialColumnSql::Kinds())
        boxes_[kind.type]->setEnabled(SpecialColumnSql::Offered(kind.type, driver, organisation));
    // The column can be entered only while the relative index is ticked; chkActive_Click keeps to
    // the same rule during the edit.
    cboRIColumn_->setEnabled(boxes_[SpecialColumnSql::RelativeIndex]->isChecked());
}

// The inserts, deletes and the relative index's column stand or fall
// together; after a failure the pane stays in edit mode with the boxes as
// the user left them.
void frmSpecialCols::Commit(CConnection &connection)
{
    const QString routine = Routine("tbr_ButtonClick");
    Database &db = connection.db();
    // The planned state is kept apart from present_, which must go on describing the catalog until
    // the statements have succeeded. A retry after a failure then works out the same differences
    // again.
    QList<bool> after = present_;
    QStringList statements;
    for (const SpecialColumnSql::Kind &kind : SpecialColumnSql::Kinds()) {
        // Not present and ticked gives an insert, present and cleared gives a delete, and equal
        // states give nothing. A box that is disabled keeps its tick and so produces no statement.
        const bool ticked = boxes_[kind.type]->isChecked();
        if (!present_[kind.type] && ticked)
            statements << SpecialColumnSql::InsertSpecialColumn(databaseName_, tableName_, kind.type,
                                                                 cboRIColumn_->currentText());
        else if (present_[kind.type] && !ticked)
            statements << SpecialColumnSql::DeleteSpecialColumn(databaseName_, tableName_, kind.type);
        after[kind.type] = ticked;
    }
    // The update stands last so that a relative index inserted just before already has its row. It
    // also runs when the tick did not change, since the user may have altered only the column.
    if (after[SpecialColumnSql::RelativeIndex])
        statements << SpecialColumnSql::UpdateRelativeIndex(databaseName_, tableName_, cboRIColumn_->currentText());
    {
        CatalogChange change(db);
        // The loop stops at the first statement that fails, and the result of Commit alone decides
        // whether the pane is refreshed. The inner block ends the change before Show reads the
        // catalog again.
        for (const QString &sql : statements)
            if (!change.Run(routine, sql, [&] { db.Execute(sql); }))
                break;
        if (!change.Commit(routine))
            return;
    }
    RedrawGuard redraw(this);
    Show(connection);
}

void frmSpecialCols::chkActive_Click(int type)
{
    // Outside an edit a click changes nothing here. Within one it enables Update, which stays
    // enabled even if the user puts the tick back as it was.
    if (!editing_ || !SpecialColumnSql::KindOf(type))
        return;
    cmdAction_->setEnabled(true);
    if (type == SpecialColumnSql::RelativeIndex)
        cboRIColumn_->setEnabled(boxes_[type]->isChecked());
}

void frmSpecialCols::cboRIColumn_Click()
{
    // Choosing an entry counts as a change even if it is the one already shown.
    if (editing_)
        cmdAction_->setEnabled(true);
}

// Typing a column is an edit as choosing one is.
void frmSpecialCols::cboRIColumn_Change()
{
    if (editing_)
        cmdAction_->setEnabled(true);
}

// The pane's buttons send the same keys as the toolbar, so both ways share the connection and edit
// mode checks in Press.
void frmSpecialCols::cmdAction_Click() { Press(QStringLiteral("OK")); }

void frmSpecialCols::cmdCancel_Click() { Press(QStringLiteral("Cancel")); }

void frmSpecialCols::resizeEvent(QResizeEvent *event)
{
    Pane::resizeEvent(event);
    modGUI::EnforceMinimumSize(this);
    titleBar_->setGeometry(0, 0, width(), PaneTitleBar::Height);
    modGUI::StretchTitle(this);
    // The second title label copies the size of the first, so it has to follow the call that
    // stretches the title.
    lblTitle(1)->resize(lblTitle(0)->size());
    paneBody_->LayOut(width(), DescriptionHeight);
    // The body starts 64 pixels below the title bar: 24 plus the description's 40. In a pane too
    // short for that its height becomes 0 instead of negative.
    const int top = PaneTitleBar::Height + 24 + DescriptionHeight;
    body_->setGeometry(0, top, width(), std::max(0, height() - top));
}
