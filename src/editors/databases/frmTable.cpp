/*
 * Shows one catalog table as a form and hands the statements, titles and checks for it to
 * RecordPane, which decides when they are used. The constructor builds the boxes under their
 * column names, and Values() reads those names back into one record for inserting, updating and
 * validating. Two sources of the table's name run side by side: RowKey() and DatabaseName()
 * identify the row being shown, while Text() gives what the boxes hold now. A statement that must
 * find the existing row takes the former. Two buttons fill single boxes, and a toolbar button
 * opens the table's data in another pane.
 */
#include "editors/databases/frmTable.h"

#include "core/CatalogSchema.h"
#include "core/catalog/TableRecord.h"
#include "core/dao/Database.h"
#include "core/Settings.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "core/RenameBordersAhead.h"
#include "core/modUpdate.h"
#include "editors/common/DropdownLists.h"
#include "editors/databases/frmCriteriaBuilder.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/UpDown.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The fixed facts for the base class: a row is found by TABLE_NAME beneath its DATABASE_NAME. It
// is a free function because the result is needed for the base constructor, before any frmTable
// member exists.
RecordPane::Points TablePoints()
{
    RecordPane::Points points;
    points.catalogTable = QStringLiteral("KX_TABLE");
    points.tagWord = QStringLiteral("Table");
    points.keyColumn = QStringLiteral("TABLE_NAME");
    points.parentKeyColumns = {QStringLiteral("DATABASE_NAME")};
    points.parentGrid = QStringLiteral("frmTables");
    points.deleteQuestion = QStringLiteral("Are you sure you want to delete this Table?");
    return points;
}

}

// The leading numbers are indexes, not the order on the form: DISPLAY_NAME is 8 but stands third.
// Other methods rely on them, with txtProperty(6) for the criteria, cboDropdown(1) for the file
// name and spnUpDn(0) for the column count, so renumbering a control means changing those calls
// too.
frmTable::frmTable(QWidget *parent) : RecordPane(QStringLiteral("frmTable"), TablePoints(), parent)
{
    AddTextBox(0, QStringLiteral("DATABASE_NAME"), QStringLiteral("Database Name:"),
               QStringLiteral("The name of the Database containing the Table"));
    AddTextBox(1, QStringLiteral("TABLE_NAME"), QStringLiteral("Table &Name:"),
               QStringLiteral("Table name must be unique within a database."));
    AddTextBox(8, QStringLiteral("DISPLAY_NAME"), QStringLiteral("&Display Name:"),
               QStringLiteral("How the table name appears to other applications."));
    AddDropdown(0, 2, QStringLiteral("TABLE_TYPE"), {QStringLiteral("TABLE")}, QStringLiteral("&Table Type:"),
                QStringLiteral("Specifies the type of SQL table."));
    // The list starts empty because PopulateCombos fills it from the database, unlike the table
    // types above, which are fixed.
    AddDropdown(1, 3, QStringLiteral("FILE_NAME"), {}, QStringLiteral("F&ile Name:"),
                QStringLiteral("The name of the File definition to map to"));
    AddTextBox(4, QStringLiteral("FILE_SPECIFICATION"), QStringLiteral("File &Specification:"),
               QStringLiteral("The file which the File Definition maps to on the server."));
    QLineEdit *columns = AddTextBox(5, QStringLiteral("NUMBER_COLUMNS"), QStringLiteral("Number of &Columns:"),
                                    QStringLiteral("The number of columns in this Table"));
    // ValidateFields reads its bounds back from this spinner, so the arrows and the check share
    // one range.
    AddSpinner(0, columns, TableSql::MinColumns, TableSql::MaxColumns);
    // The range is written out as text here and does not follow MinColumns and MaxColumns; a
    // change to either has to be made here as well.
    AddNote(QStringLiteral("lblPrompt(9)"), QStringLiteral("(0 to 32767)"));
    cmdCalcColumns_ = new QPushButton(QStringLiteral("#"), this);
    cmdCalcColumns_->setObjectName(QStringLiteral("cmdCalcColumns"));
    cmdCalcColumns_->setToolTip(QStringLiteral("Automatically count the number of columns in this table."));
    AddBeside(cmdCalcColumns_);
    connect(cmdCalcColumns_, &QPushButton::clicked, this, &frmTable::cmdCalcColumns_Click);
    QPlainTextEdit *criteria = AddMemoBox(6, QStringLiteral("CRITERIA"), QStringLiteral("C&riteria:"),
                                          QStringLiteral("SQL Filter aplied to table to limit the results returned"));
    // Only the criteria builder writes the criteria.
    criteria->setReadOnly(true);
    cmdCriteria_ = new QPushButton(QStringLiteral("..."), this);
    cmdCriteria_->setObjectName(QStringLiteral("cmdCriteria"));
    AddBeside(cmdCriteria_);
    connect(cmdCriteria_, &QPushButton::clicked, this, &frmTable::cmdCriteria_Click);
    AddMemoBox(7, QStringLiteral("REMARKS"), QStringLiteral("Re&marks:"),
               QStringLiteral("Any notes you wish to make about this Table"));
    FinishControls();
}

void frmTable::Register()
{
    // The three values are the data source, the database and the table, in the order in which
    // frmTableData passes them when it returns to this pane.
    PaneRegistry::Register<frmTable>(QStringLiteral("frmTable"),
                                     {.displayValues = 3, .editValues = 3, .toolbar = QStringLiteral("tbrTable")});
}

TableSql::Values frmTable::Values() const
{
    // The initialiser is positional, so this order must match the fields of TableSql::Values. All
    // of them are texts, so two swapped lines would still compile and store values in the wrong
    // columns. DISPLAY_NAME comes last here, whatever its place on the form.
    return {Text(QStringLiteral("DATABASE_NAME")),      Text(QStringLiteral("TABLE_NAME")),
            Text(QStringLiteral("TABLE_TYPE")),         Text(QStringLiteral("FILE_NAME")),
            Text(QStringLiteral("FILE_SPECIFICATION")), Text(QStringLiteral("NUMBER_COLUMNS")),
            Text(QStringLiteral("CRITERIA")),           Text(QStringLiteral("REMARKS")),
            Text(QStringLiteral("DISPLAY_NAME"))};
}

// ---- Keys and titles ----

QString frmTable::CalcParentKey() const
{
    // The prefixes differ only in case: "TA" begins the parent's key and "ta", in NodeKeyFor, that
    // of a single table. Keys compared without regard to case would lose the distinction.
    return NodeKey::Path(QStringLiteral("TA"), {DataSource(), DatabaseName()});
}

QString frmTable::NodeKeyFor(const QString &key) const
{
    return NodeKey::Path(QStringLiteral("ta"), {DataSource(), DatabaseName(), key});
}

QString frmTable::ViewTitle() const { return RowKey() + QStringLiteral(" - Table Properties"); }
// A new table has no row key yet, so the title names the database instead.
QString frmTable::AddTitle() const { return QStringLiteral("Add New Table to ") + DatabaseName(); }
QString frmTable::EditTitle() const { return RowKey() + QStringLiteral(" - Edit Table Properties"); }
QString frmTable::DeleteTitle() const { return RowKey() + QStringLiteral(" - Delete Table"); }

bool frmTable::ReadOnly() const { return DatabaseName() == QLatin1String(CatalogSchema::SystemDatabase); }

// ---- Statements ----

QString frmTable::SelectSql() const { return TableSql::SelectTable(DatabaseName(), RowKey()); }

// A new row has no stored key, so the names typed in the boxes are used as they are.
QString frmTable::InsertSql() const { return TableSql::InsertTable(Values(), FieldInfo()); }

QString frmTable::UpdateSql() const
{
    // The two names are replaced by the row's own key, so the statement looks for the row by that
    // key and not by what was typed. A changed table name goes through Rename instead.
    TableSql::Values values = Values();
    values.databaseName = DatabaseName();
    values.tableName = RowKey();
    return TableSql::UpdateTable(values);
}

bool frmTable::Rename(const QString &oldKey, const QString &newKey)
{
    const QString database = Text(QStringLiteral("DATABASE_NAME"));
    // The same database is passed twice, because a rename here changes only the table's name and
    // never moves it to another database.
    return modUpdate::UpdateTable(DataSource(), database, database, oldKey, newKey);
}

QString frmTable::RenameKind() const { return QStringLiteral("Table"); }

// The keys of the table's columns and privileges are read before the pane's
// change opens its transaction, where a data source may hold every one of
// them at once.
std::shared_ptr<void> frmTable::BeforeRenameChange(const QString &oldKey, const QString &newKey)
{
    Q_UNUSED(newKey);
    const QString database = Text(QStringLiteral("DATABASE_NAME"));
    // Returned as a pointer to void, so the caller can keep the object alive for as long as needed
    // without knowing its type. The batches are chosen by the old name alone, which is why newKey
    // is unused.
    return std::make_shared<RenameBordersAhead>(Db(), modUpdate::TableBatches(database, oldKey));
}

QStringList frmTable::DeleteSql() const { return TableSql::DeleteTable(DatabaseName(), RowKey()); }

// ---- Lists and checks ----

void frmTable::PopulateCombos()
{
    ProcedureScope scope(Routine("PopulateCombos"));
    // A missing setting counts as 1, so the flag is true unless the option is stored as 0.
    const bool all = Settings::GetInt(QStringLiteral("Options"), QStringLiteral("SysTables"), 1) != 0;
    DropdownLists::Refill(cboDropdown(1), Db(), TableSql::FileListQuery(all));
}

bool frmTable::ValidateFields()
{
    ProcedureScope scope(Routine("ValidateFields"));
    // Validate gets the name lookup as a function and decides itself whether the database has to
    // be asked. A failure carries the message and the field to focus, which Refuse receives; no
    // failure means the record may be saved.
    const UpDown *spinner = spnUpDn(0);
    const std::optional<RecordFailure> failure = TableRecord::Validate(
        Values(), RowKey(),
        [this](const QString &name) { return TableSql::TableNames(DatabaseName()).Holds(Db(), name, RowKey()); },
        spinner->Min(), spinner->Max());
    if (failure)
        Refuse(failure->message, failure->focus);
    return !failure;
}

// ---- Tools ----

void frmTable::cmdCalcColumns_Click()
{
    const QString routine = Routine("cmdCalcColumns_Click");
    ProcedureScope scope(routine);
    // The columns are counted for the stored name, not the typed one: with ORDERS stored and
    // ORDERS2 in the box, those of ORDERS are counted. This text goes to RunStep to accompany the
    // step, and a failed step leaves the box as it was.
    const QString sql = TableSql::CountColumnsQuery(DatabaseName(), RowKey());
    QString count;
    if (!StandardHandler::RunStep(routine, sql, [&] {
            count = TableSql::CountColumns(Db(), DatabaseName(), RowKey());
        }))
        return;
    SetText(QStringLiteral("NUMBER_COLUMNS"), count);
}

void frmTable::cmdCriteria_Click()
{
    ProcedureScope scope(Routine("cmdCriteria_Click"));
    const QString criteria = QStringLiteral("CRITERIA");
    // Unlike the column count, the builder is given the table name as it now stands in the box. It
    // also gets the present criteria to start from and the length limit of the field.
    TakeAnswer(criteria, frmCriteriaBuilder::GetCriteria(DataSource(), DatabaseName(),
                                                         Text(QStringLiteral("TABLE_NAME")), Text(criteria), this,
                                                         CharacterLimit(criteria)));
}

// ---- Modes ----

void frmTable::EnableEdit(bool enabled)
{
    // The base class goes first, so that the call on the criteria box below has the last word and
    // keeps it disabled in every mode.
    RecordPane::EnableEdit(enabled);
    cmdCalcColumns_->setEnabled(enabled);
    cmdCriteria_->setEnabled(enabled);
    // The criteria builder is the way in: the box only shows what it wrote.
    txtProperty(6)->setEnabled(false);
}

void frmTable::ModeEntered(Mode mode)
{
    // Where nothing can be edited, the drop-down is given just the row's own file name instead of
    // the list from PopulateCombos.
    if (mode == Mode::View || mode == Mode::Locked)
        DropdownLists::ShowOnly(cboDropdown(1), Text(QStringLiteral("FILE_NAME")));
}

void frmTable::PaneButton(const QString &key)
{
    // frmTableData shows nothing with fewer than three values, so OwnValues has to supply the data
    // source, database and table. Without a router the button does nothing.
    if (key == QLatin1String("ViewData") && Router())
        Router()->PaneDisplay(QStringLiteral("frmTableData"), OwnValues());
}
