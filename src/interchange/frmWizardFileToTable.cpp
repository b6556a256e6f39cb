/*
 * Collects a file, a database and the properties of a new table over four stacked pages and hands
 * them to FileToTable::Generate. The data source text drives the rest: a change of it refills the
 * file and database lists and fetches the rules in tableFields_ that the property boxes follow.
 * Picking a file proposes its name as the table name. The pages are checked only at Finish, in
 * order, and the first one that fails stops it. Unattended takes the same path from given values,
 * Prepare and then cmdFinish_Click.
 */
#include "interchange/frmWizardFileToTable.h"

#include "core/AppInfo.h"
#include "core/CatalogQueries.h"
#include "core/CatalogSchema.h"
#include "core/Connections.h"
#include "core/Settings.h"
#include "core/dao/Workspace.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "core/interchange/FileToTable.h"
#include "core/modDatabase.h"
#include "gui/modAPIMisc.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PacedStatus.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/kit/ShellImages.h"
#include "shell/explorer/TreeNavigation.h"
#include "shell/panes/ControlArray.h"
#include "shell/panes/DropDownBox.h"
#include "shell/panes/KeyRouter.h"
#include "shell/panes/modGUI.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// An empty text stands for no selection; cmdFinish_Click runs ValidatePage first, so that it does
// not build a request from one.
QString Selected(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

// Compares exactly, case included, and takes the first match. Without a match the selection stays
// as it was and nothing is reported; ValidatePage asks for the missing choice at Finish.
void SelectText(QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) {
            list->setCurrentRow(i);
            return;
        }
}

// Off when the setting is absent, since the default is 0. It is asked again at each filling of a
// list, not once for the wizard.
bool ShowSystemObjects() { return Settings::GetInt(QStringLiteral("Options"), QStringLiteral("SysTables"), 0) != 0; }

}

// Builds every page hidden and connects the signals after all controls exist, because the handlers
// reach for the lists and the property boxes together.
frmWizardFileToTable::frmWizardFileToTable(QWidget *parent)
    : DialogPane(QStringLiteral("frmWizardFileToTable"), QStringLiteral("File to Table Wizard"),
                 {.section = QStringLiteral("frmWizard"), .saves = true}, parent)
{
    auto *outer = new QVBoxLayout(dialog());
    // The dialog is held at its size hint, so whatever changed the hint while paging would make
    // the window jump. That is why hidden pages, the bar and the Next button keep their space
    // below.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto *body = new QHBoxLayout;
    picLogo_ = new QLabel(dialog());
    picLogo_->setObjectName(QStringLiteral("picLogo"));
    picLogo_->setFixedWidth(96);
    picLogo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body->addWidget(picLogo_);
    auto *pages = new QGridLayout;
    body->addLayout(pages, 1);
    outer->addLayout(body);

    // Without a title NewPage puts only the page number on the page; the heading and the text are
    // added here.
    QWidget *welcomePage = NewPage(0, QString(), QString());
    // The cast holds because NewPage gives each page a QVBoxLayout; another layout there would
    // break it here and at the property page.
    auto *welcomeLayout = static_cast<QVBoxLayout *>(welcomePage->layout());
    auto *titles = new QGridLayout;
    // The shadow first, so that the title stands over it.
    for (const int i : {1, 0}) {
        auto *title = new QLabel(QStringLiteral("File to Table Wizard"), welcomePage);
        title->setObjectName(QStringLiteral("lblTitle(%1)").arg(i));
        QFont font = title->font();
        font.setPointSize(font.pointSize() + 8);
        font.setBold(true);
        title->setFont(font);
        // Both labels share one grid cell and have margins of the same total. The shadow has 2 at
        // the left and top and 0 at the right and bottom, the title the reverse, so the grey text
        // lies 2 pixels lower and further right.
        title->setContentsMargins(i == 1 ? 2 : 0, i == 1 ? 2 : 0, i == 1 ? 0 : 2, i == 1 ? 0 : 2);
        if (i == 1)
            title->setStyleSheet(QStringLiteral("color: gray"));
        titles->addWidget(title, 0, 0);
    }
    welcomeLayout->addLayout(titles);
    auto *welcome = new QLabel(
        QStringLiteral("This Wizard will guide you through the proccess of creating a new Table based upon an Existing "
                       "File Specification.  Use the Back and Next buttons below to progress.  Once the wizard has "
                       "collected all the information it requires, you can click on the Finish button to create your "
                       "Table."),
        welcomePage);
    welcome->setObjectName(QStringLiteral("lblWelcome"));
    welcome->setWordWrap(true);
    welcomeLayout->addWidget(welcome);
    welcomeLayout->addStretch(1);

    // The buddy makes the letter after the ampersand a shortcut to the control, so controls on the
    // same page need different letters.
    const auto labelled = [](QWidget *page, const QString &caption, QWidget *control) {
        auto *label = new QLabel(caption, page);
        label->setBuddy(control);
        page->layout()->addWidget(label);
        page->layout()->addWidget(control);
    };

    QWidget *filePage = NewPage(1, QStringLiteral("Step 1 - Selecting a File"),
                                QStringLiteral("Please select the file you wish to convert to a table"));
    cboFileDatasource_ = new DropDownBox(filePage);
    cboFileDatasource_->setObjectName(QStringLiteral("cboFileDatasource"));
    cboFileDatasource_->setEditable(true);
    // Enter in the box adds no entry, so the list holds only what FetchDatasourceList put there.
    cboFileDatasource_->setInsertPolicy(QComboBox::NoInsert);
    // Has to follow setEditable, which creates the line edit together with Qt's default completer.
    cboFileDatasource_->setCompleter(nullptr);
    KeyRouter::ForCombo(cboFileDatasource_, [this](int &key) { modAPIMisc::ComboKeyPress(*cboFileDatasource_, key); });
    labelled(filePage, QStringLiteral("Data&source:"), cboFileDatasource_);
    lstFile_ = new QListWidget(filePage);
    lstFile_->setObjectName(QStringLiteral("lstFile"));
    labelled(filePage, QStringLiteral("Fil&e:"), lstFile_);

    QWidget *databasePage = NewPage(2, QStringLiteral("Step 2 - Selecting the Database"),
                                    QStringLiteral("Please select the Database to create the new Table in"));
    lstDB_ = new QListWidget(databasePage);
    lstDB_->setObjectName(QStringLiteral("lstDB"));
    labelled(databasePage, QStringLiteral("&Database:"), lstDB_);

    QWidget *propertyPage = NewPage(3, QStringLiteral("Step 3 - Properties of the new table"),
                                    QStringLiteral("Please select the properties you require for your new table"));
    // The place in this list is the index given to txtProperty(): 0 table name, 1 display name, 2
    // file specification, 4 remarks. The second text of a pair is the catalog column whose rules
    // the box follows.
    const QList<std::pair<QString, QString>> properties{{QStringLiteral("&Table Name:"), QStringLiteral("TABLE_NAME")},
                                                        {QStringLiteral("D&isplay Name:"), QStringLiteral("DISPLAY_NAME")},
                                                        {QStringLiteral("Fi&le Specification:"),
                                                         QStringLiteral("FILE_SPECIFICATION")},
                                                        {QString(), QString()},
                                                        {QStringLiteral("Remarks:"), QStringLiteral("REMARKS")}};
    for (int i = 0; i < properties.size(); ++i) {
        if (properties[i].first.isEmpty()) {
            // A null keeps the place of index 3. Without it the remarks would move to 3, while
            // cmdFinish_Click reads them at 4; loops over the boxes have to test for it.
            txtProperty_.append(nullptr);
            continue;
        }
        auto *box = new QLineEdit(propertyPage);
        box->setObjectName(QStringLiteral("txtProperty(%1)").arg(i));
        ControlArray::SetTag(box, properties[i].second);
        // The filter gets the address of tableFields_, which is still empty here; DescribeTable
        // fills that same member later.
        modGUI::InstallKeyFilter(box, &tableFields_);
        labelled(propertyPage, properties[i].first, box);
        txtProperty_.append(box);
    }
    static_cast<QVBoxLayout *>(propertyPage->layout())->addStretch(1);
    // The pages share one place, as large as the largest, whichever shows.
    for (QWidget *page : picPage_) {
        QSizePolicy policy = page->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        page->setSizePolicy(policy);
        page->hide();
        pages->addWidget(page, 0, 0);
    }

    pbrProgress_ = new QProgressBar(dialog());
    pbrProgress_->setObjectName(QStringLiteral("pbrProgress"));
    pbrProgress_->setTextVisible(false);
    // Kept in the layout while hidden, so that the wizard's size never changes.
    QSizePolicy keepSpace = pbrProgress_->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    pbrProgress_->setSizePolicy(keepSpace);
    pbrProgress_->hide();
    outer->addWidget(pbrProgress_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [this, buttons](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, dialog());
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    cmdCancel_ = button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdPrevious_ = button(QStringLiteral("cmdPrevious"), QStringLiteral("< &Previous"));
    cmdNext_ = button(QStringLiteral("cmdNext"), QStringLiteral("&Next >"));
    cmdFinish_ = button(QStringLiteral("cmdFinish"), QStringLiteral("&Finish"));
    SetKeyButtons({cmdCancel_, cmdPrevious_, cmdNext_, cmdFinish_}, cmdNext_);
    // Next hides on the last page; the buttons beside it keep their places.
    QSizePolicy keepPlace = cmdNext_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    cmdNext_->setSizePolicy(keepPlace);
    outer->addLayout(buttons);

    // Typing, setEditText and the choice of a different entry all change the text, so this one
    // signal covers them.
    connect(cboFileDatasource_, &QComboBox::editTextChanged, this, &frmWizardFileToTable::cboFileDatasource_Change);
    connect(cboFileDatasource_, &QComboBox::activated, this, [this] {
        // Choosing the entry already shown changes no text, yet re-reads the
        // lists as a choice does.
        if (!choiceFilled_)
            cboFileDatasource_Click();
        choiceFilled_ = false;
    });
    // A file selected by SelectText raises this signal as a click does, so a prepared file also
    // proposes a table name.
    connect(lstFile_, &QListWidget::itemSelectionChanged, this, &frmWizardFileToTable::lstFile_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmWizardFileToTable::cmdCancel_Click);
    connect(cmdPrevious_, &QPushButton::clicked, this, &frmWizardFileToTable::cmdPrevious_Click);
    connect(cmdNext_, &QPushButton::clicked, this, &frmWizardFileToTable::cmdNext_Click);
    connect(cmdFinish_, &QPushButton::clicked, this, &frmWizardFileToTable::cmdFinish_Click);
    // No data source is chosen yet, so this makes the property boxes read-only until one has been
    // described.
    DescribeTable();
    Form_Load();
}

// Every way out saves where the wizard stood, once.
frmWizardFileToTable::~frmWizardFileToTable()
{
    if (!Unloaded())
        Unload();
}

// The three display values are the data source, the file and the database, in the order
// PrepareValues reads them.
void frmWizardFileToTable::Register()
{
    PaneRegistry::Register<frmWizardFileToTable>(QStringLiteral("frmWizardFileToTable"),
                                                 {.displayValues = 3, .editValues = -1, .toolbar = QString()});
}

// Appends to picPage_, where SetCurrentPage finds a page by position, so pages have to be made in
// the order of their index. The label counts from 1: index 0 reads "Page 1". An empty title leaves
// out the instruction as well.
QWidget *frmWizardFileToTable::NewPage(int index, const QString &title, const QString &instruction)
{
    auto *page = new QWidget(dialog());
    page->setObjectName(QStringLiteral("picPage(%1)").arg(index));
    auto *layout = new QVBoxLayout(page);
    auto *number = new QLabel(QStringLiteral("Page %1 of %2").arg(index + 1).arg(PageCount), page);
    number->setObjectName(QStringLiteral("lblPage(%1)").arg(index));
    number->setAlignment(Qt::AlignRight);
    layout->addWidget(number);
    if (!title.isEmpty()) {
        auto *heading = new QLabel(title, page);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        layout->addWidget(heading);
        layout->addWidget(new QLabel(instruction, page));
    }
    picPage_.append(page);
    return page;
}

// Null for the empty place 3 and also for an index out of range.
QLineEdit *frmWizardFileToTable::txtProperty(int index) const { return txtProperty_.value(index); }

void frmWizardFileToTable::Form_Load()
{
    ProcedureScope scope(QStringLiteral("frmWizardFileToTable.Form_Load"));
    Place();
    picLogo_->setPixmap(ShellImages::Background().Picture(QStringLiteral("Purple Corner")));
}

// A missing value reads as an empty text, which Prepare takes as not given, so a shorter list is
// accepted.
bool frmWizardFileToTable::PrepareValues(const QStringList &values)
{
    return StandardHandler::RunStep(QStringLiteral("frmWizardFileToTable.Display"),
                                    [&] { Prepare(values.value(0), values.value(1), values.value(2)); });
}

// Fills the lists as an interactive opening does and then goes through Finish, so the same page
// checks and messages apply.
void frmWizardFileToTable::Unattended(const QString &fileDataSource, const QString &file, const QString &,
                                      const QString &database)
{
    const QString routine = QStringLiteral("frmWizardFileToTable.Unattended");
    ProcedureScope scope(routine);
    if (StandardHandler::RunStep(routine, [&] { Prepare(fileDataSource, file, database); }))
        cmdFinish_Click();
    // Ends a dialog that a failed check or creation left open; after a success cmdFinish_Click has
    // accepted it already.
    if (!Unloaded() && dialog())
        dialog()->done(QDialog::Rejected);
}

// The order matters. Setting the data source text fills both lists before the call returns, and
// only then can the file and the database be selected; a selection made earlier would be lost when
// the lists are cleared.
void frmWizardFileToTable::Prepare(const QString &dsn, const QString &file, const QString &database)
{
    FetchDatasourceList();
    // FetchDatasourceList has left the text empty, so either branch changes it and sets off
    // cboFileDatasource_Change, even when the same data source is prepared again.
    if (!dsn.isEmpty())
        cboFileDatasource_->setEditText(dsn);
    else if (cboFileDatasource_->count() > 0)
        cboFileDatasource_->setCurrentIndex(0);
    if (!file.isEmpty())
        SelectText(lstFile_, file);
    if (!database.isEmpty())
        SelectText(lstDB_, database);
    SetCurrentPage(0);
}

int frmWizardFileToTable::CurrentPage() const
{
    ProcedureScope scope(QStringLiteral("frmWizardFileToTable.Get CurrentPage"));
    return currentPage_;
}

// Takes any number and clamps it, so that Next and Previous need no check at the ends: -1 becomes
// 0, and PageCount becomes PageCount - 1.
void frmWizardFileToTable::SetCurrentPage(int page)
{
    ProcedureScope scope(QStringLiteral("frmWizardFileToTable.Let CurrentPage"));
    const int last = PageCount - 1;
    page = std::clamp(page, 0, last);
    cmdNext_->setVisible(page != last);
    // Until the first call no page has been shown and the constructor has hidden them all, so
    // there is none to hide.
    if (pageShown_)
        picPage_[currentPage_]->hide();
    currentPage_ = page;
    pageShown_ = true;
    picPage_[currentPage_]->show();
    cmdPrevious_->setEnabled(page != 0);
    cmdNext_->setEnabled(page < last);
}

void frmWizardFileToTable::FetchDatasourceList()
{
    const QString routine = QStringLiteral("frmWizardFileToTable.FetchDatasourceList");
    ProcedureScope scope(routine);
    // Filling the list would select its first entry: that is no choice of
    // the user's, and the text it leaves is taken back.
    fillingSources_ = true;
    // Clearing the box can change its text too, so it happens with fillingSources_ already set;
    // otherwise it would refill the lists and describe the table.
    cboFileDatasource_->clear();
    StandardHandler::RunStep(routine, [&] {
        // A name the driver manager lists twice, as a user's and as a
        // system data source, is one data source.
        QStringList names;
        for (const Workspace::DataSource &source : Workspace().DataSources()) {
            const QString name = source.name.trimmed();
            // The description has to match in case once trimmed. Names are compared exactly as
            // well, so two that differ only in case are both listed.
            if (source.description.trimmed() == QLatin1String("Tolvaris ODBC") && !names.contains(name)) {
                names << name;
                cboFileDatasource_->addItem(name);
            }
        }
    });
    cboFileDatasource_->setCurrentIndex(-1);
    cboFileDatasource_->setEditText(QString());
    // Lowered only after the text has been emptied, so that the emptying does not count as a
    // choice.
    fillingSources_ = false;
}

void frmWizardFileToTable::FetchFileList()
{
    // The column named here has to be one that the query returns, as FillList reads it from every
    // row.
    FillList(QStringLiteral("frmWizardFileToTable.FetchFileList"), lstFile_, QStringLiteral("FILE_NAME"),
             [] { return FileToTable::FileListQuery(ShowSystemObjects()); });
}

void frmWizardFileToTable::FetchDBList()
{
    FillList(QStringLiteral("frmWizardFileToTable.FetchDBList"), lstDB_, QStringLiteral("DATABASE_NAME"),
             [] { return CatalogQueries::Databases(ShowSystemObjects()); });
}

// The list in the query's order; empty when the data source cannot be had.
void frmWizardFileToTable::FillList(const QString &routine, QListWidget *list, const QString &column,
                                    const std::function<QString()> &query)
{
    ProcedureScope scope(routine);
    QString sql;
    list->clear();
    StandardHandler::RunStep(routine, sql, [&] {
        // A retry starts over: rows added by the failed try would otherwise be listed twice, and
        // sql stays empty until the query is built again.
        sql.clear();
        list->clear();
        CConnection *connection = Source();
        if (!connection)
            return;
        // Built inside the step, so that a failure while building it is handled like one while
        // reading.
        sql = query();
        for (Recordset rs = connection->db().OpenRecordset(sql); !rs.EOF_(); rs.MoveNext())
            list->addItem(rs.Fields(column).Text());
    });
}

// No name, no data source: an empty text asks the registry for nothing.
CConnection *frmWizardFileToTable::Source() const
{
    // The connection is looked up at each use, not kept, because the text may have changed since
    // the last one. Callers have to test for null.
    const QString dsn = cboFileDatasource_->currentText();
    return dsn.isEmpty() ? nullptr : Connections().Item(dsn);
}

void frmWizardFileToTable::cboFileDatasource_Change()
{
    if (fillingSources_)
        return;
    // Choosing a different entry changes the text first, which fills the lists and sets this flag;
    // the activated signal that follows sees the flag, skips a second filling and clears it. The
    // timer runs once control is back in the event loop, after that signal. Without it a typed
    // name would leave the flag set, and the next choice of the entry already shown would be
    // skipped.
    choiceFilled_ = true;
    // A text typed or set, not chosen, is followed by no choice to skip.
    QTimer::singleShot(0, this, [this] { choiceFilled_ = false; });
    cboFileDatasource_Click();
}

// Both lists are emptied and filled again, so the file and database selected before are no longer
// selected afterwards.
void frmWizardFileToTable::cboFileDatasource_Click()
{
    ProcedureScope scope(QStringLiteral("frmWizardFileToTable.cboFileDatasource_Click"));
    FetchFileList();
    FetchDBList();
    DescribeTable();
}

// The boxes of the last page are described once for each data source
// chosen, never at each key. Without a data source, or with a catalog that
// could not be described (reported once), they take nothing, so that
// nothing unchecked reaches the catalog.
void frmWizardFileToTable::DescribeTable()
{
    const QString routine = QStringLiteral("frmWizardFileToTable.DescribeTable");
    ProcedureScope scope(routine);
    // Emptied first, so that a failed lookup leaves no rules of the previous data source behind.
    tableFields_.clear();
    CConnection *connection = nullptr;
    StandardHandler::RunStep(routine, [&] { connection = Source(); });
    QStringList columns;
    // The columns come from the tags set in the constructor, so a box added to the properties list
    // there is described without a change here.
    for (const QLineEdit *box : std::as_const(txtProperty_))
        if (box)
            columns << ControlArray::Tag(box);
    // A catalog that could not be described gives an empty list, the same state as having no data
    // source.
    if (connection)
        tableFields_ = modDatabase::FetchColumnInfo(connection->db(), QLatin1String(CatalogSchema::KX_TABLE), columns)
                           .value_or(FieldInfos());
    for (QLineEdit *box : std::as_const(txtProperty_))
        if (box) {
            // Only the right to edit is taken away. The text stays, so a detour over a data source
            // that cannot be reached does not lose it.
            box->setReadOnly(tableFields_.isEmpty());
            // What was typed under another data source meets this one's rules.
            if (!tableFields_.isEmpty() && !box->text().isEmpty())
                Carry(box, box->text());
        }
}

// A value the wizard puts into a box of the last page meets the box's rule
// as a typed one does. Without the rules of a described catalog the box
// only shows it: it takes nothing, and Finish writes nothing on such a
// catalog.
void frmWizardFileToTable::Carry(QLineEdit *box, const QString &text)
{
    if (tableFields_.isEmpty())
        box->setText(text);
    else
        modGUI::PutText(box, text);
}

// Proposes the table name in upper case, so a file "orders" gives "ORDERS", and replaces whatever
// the box held.
void frmWizardFileToTable::lstFile_Click()
{
    ProcedureScope scope(QStringLiteral("frmWizardFileToTable.lstFile_Click"));
    const QString file = Selected(lstFile_);
    // The signal also comes when the selection goes away; the table name then stays as it is.
    if (!file.isEmpty())
        Carry(txtProperty(0), file.toUpper());
}

void frmWizardFileToTable::cmdNext_Click()
{
    ProcedureScope scope(QStringLiteral("frmWizardFileToTable.cmdNext_Click"));
    // The page being left is not checked, so the user can look through all pages before filling
    // any.
    SetCurrentPage(currentPage_ + 1);
}

void frmWizardFileToTable::cmdPrevious_Click()
{
    ProcedureScope scope(QStringLiteral("frmWizardFileToTable.cmdPrevious_Click"));
    SetCurrentPage(currentPage_ - 1);
}

void frmWizardFileToTable::Tell(const QString &text, Prompt::Icon icon)
{
    Prompt::Current().MsgBox(text, Prompt::OkOnly, icon, AppInfo::Title());
}

void frmWizardFileToTable::TurnTo(int page, QWidget *focus)
{
    // The page has to be turned first, since a control on a hidden page is not visible. A widget
    // counts as visible only if its parents are, so a dialog that is not on screen gets its page
    // turned but no focus moved.
    SetCurrentPage(page);
    if (focus->isVisible())
        focus->setFocus();
}

// Tells what is missing on one page and turns to it. Page 0 asks for nothing and ends in the
// default case.
bool frmWizardFileToTable::ValidatePage(int page)
{
    const QString routine = QStringLiteral("frmWizardFileToTable.ValidatePage");
    ProcedureScope scope(routine);
    bool valid = true;
    StandardHandler::RunStep(routine, [&] {
        switch (page) {
        case 1:
            if (lstFile_->selectedItems().isEmpty()) {
                // Turned before the message, so that the list in question is in view while the
                // user reads it.
                TurnTo(1, lstFile_);
                Tell(QStringLiteral("Please select a file to convert"), Prompt::Information);
                valid = false;
            }
            break;
        case 2:
            if (lstDB_->selectedItems().isEmpty()) {
                TurnTo(2, lstDB_);
                Tell(QStringLiteral("Please select a database to create the table in."), Prompt::Information);
                valid = false;
            }
            break;
        case 3: {
            const QString display = txtProperty(1)->text();
            // Only the case may differ: "Orders" passes for "ORDERS", "Order" does not. An empty
            // display name passes, and with both names empty it is Generate that reports the
            // missing table name.
            if (!display.isEmpty() && display.toUpper() != txtProperty(0)->text().toUpper()) {
                Tell(QStringLiteral("Display Name must match the Table Name, but may be mixed case."),
                     Prompt::Information);
                TurnTo(3, txtProperty(1));
                valid = false;
            }
            // Checked even when the display name has failed, so one pass can give both messages;
            // the focus then ends in this box.
            if (txtProperty(2)->text().isEmpty()) {
                Tell(QStringLiteral("Please enter a File Specification for this Table."), Prompt::Information);
                TurnTo(3, txtProperty(2));
                valid = false;
            }
            break;
        }
        default: break;
        }
    });
    return valid;
}

void frmWizardFileToTable::Status(const QString &text)
{
    // Without a router the text is dropped and the progress shows on the bar alone.
    if (Router())
        Router()->Status(text);
}

void frmWizardFileToTable::ShowField(const QString &status, int index, int count)
{
    Status(status);
    // The range comes first because QProgressBar ignores a value outside its range.
    pbrProgress_->setRange(0, count);
    pbrProgress_->setValue(index);
    pbrProgress_->show();
    // Drawn at once, as cmdFinish_Click goes back to the event loop only after the last field.
    pbrProgress_->repaint();
}

// Generate is called only after every page has passed and a connection is there. Each return
// before the table is created leaves the wizard's entries in place for another try.
void frmWizardFileToTable::cmdFinish_Click()
{
    const QString routine = QStringLiteral("frmWizardFileToTable.cmdFinish_Click");
    ProcedureScope scope(routine);
    // Runs on every way out, an exception included. It is declared before progress and so
    // destroyed after it, which makes "Ready" the last text on the status line.
    struct ExitSteps {
        frmWizardFileToTable &wizard;
        ~ExitSteps()
        {
            wizard.Status(QStringLiteral("Ready"));
            if (wizard.dialog())
                wizard.dialog()->unsetCursor();
            wizard.pbrProgress_->hide();
        }
    } exitSteps{*this};

    // Stops at the first page that fails, so the user deals with one page at a time.
    for (int page = 0; page < PageCount; ++page)
        if (!ValidatePage(page))
            return;
    CConnection *connection = nullptr;
    if (!StandardHandler::RunStep(routine, QString(),
                                  [&] { connection = Source(); }) ||
        !connection)
        return;
    dialog()->setCursor(Qt::WaitCursor);

    // Filled by position: file, database, table name, display name, file specification, remarks.
    // The step from 2 to 4 passes over the place without a box.
    const FileToTable::Request request{Selected(lstFile_),       Selected(lstDB_),        txtProperty(0)->text(),
                                       txtProperty(1)->text(),   txtProperty(2)->text(),  txtProperty(4)->text()};
    // The fields go by faster than anyone reads them: the status line and
    // the bar follow them at a person's pace, and name the field a message
    // is about while it is shown.
    PacedStatus progress;
    FileToTable::Hooks hooks;
    hooks.field = [this, &progress](const QString &status, int index, int count) {
        // The inner function may run after this call has returned, so it holds copies of the
        // status, index and count, not references to them.
        progress.Show([this, status, index, count] { ShowField(status, index, count); });
    };
    hooks.skipped = [this, &progress](const QString &message) {
        // Brings the display up to the field concerned before the message stops the work.
        progress.Flush();
        Tell(message, Prompt::NoIcon);
    };
    Database &db = connection->db();
    const FileToTable::Outcome outcome = FileToTable::Generate(db, request, routine, hooks);
    // Shows the last field if the pacing still held it back, before the outcome is told.
    progress.Flush();
    // A missing or existing table name can be put right in the wizard, so those two cases turn to
    // its box; the two about the fields concern the file itself and leave the page as it is.
    switch (outcome) {
    case FileToTable::Outcome::NoTableName:
        Tell(FileToTable::NoTableNameMessage(), Prompt::Information);
        TurnTo(3, txtProperty(0));
        return;
    case FileToTable::Outcome::NoFields:
        Tell(FileToTable::NoFieldsMessage(request.file), Prompt::Exclamation);
        return;
    case FileToTable::Outcome::TooManyFields:
        Tell(FileToTable::TooManyFieldsMessage(request.file), Prompt::Critical);
        return;
    case FileToTable::Outcome::TableExists:
        Tell(FileToTable::TableExistsMessage(request.database, request.tableName), Prompt::NoIcon);
        TurnTo(3, txtProperty(0));
        return;
    case FileToTable::Outcome::Failed: return;
    case FileToTable::Outcome::Created: break;
    }
    // Fills the bar whatever value the last field left on it.
    pbrProgress_->setValue(pbrProgress_->maximum());
    // Hidden first, so that the wizard does not cover the message and the table's pane; accept
    // ends it once both have been shown.
    dialog()->hide();
    Tell(QStringLiteral("Table Created"), Prompt::Information);
    // Uses the connection's own name, not the text in the box.
    ShowTable(db.Name(), request.database);
    dialog()->accept();
}

// The table stands: showing it is a courtesy, and nothing that fails here
// is reported.
void frmWizardFileToTable::ShowTable(const QString &dsn, const QString &database)
{
    // The tree and the pane each have their own try, so a node that cannot be selected does not
    // keep the pane from opening.
    try {
        modGUI::SelectNodeByKey(NodeKey::Path(QStringLiteral("TA"), {dsn, database}));
    } catch (const std::exception &) {
    }
    try {
        if (Router())
            Router()->PaneDisplay(QStringLiteral("frmTables"), {dsn, database});
    } catch (const std::exception &) {
    }
}
