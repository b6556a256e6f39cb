#include "editors/databases/frmTables.h"

#include "core/CatalogSchema.h"
#include "core/Settings.h"
#include "core/dao/Database.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "editors/common/DropdownLists.h"
#include "editors/common/RenameProgress.h"
#include "editors/common/TreeSync.h"
#include "editors/databases/frmCriteriaBuilder.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/ctlTextLookup.h"
#include "shell/panes/modGUI.h"
#include "shell/panes/modGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <optional>

namespace {

enum Column {
    TableName = 0,
    DisplayName,
    TableType,
    FileName,
    FileSpecification,
    NumberColumns,
    Criteria,
    Remarks
};

}

frmTables::frmTables(QWidget *parent) : GridPane(QStringLiteral("frmTables"), parent)
{
    AddComboEditor(0, {QStringLiteral("TABLE")});
    AddComboEditor(1, {});
    for (int index = 0; index < 2; ++index)
        connect(AddLookupEditor(index), &ctlTextLookup::ButtonClick, this,
                [this, index] { ctlLUCell_ButtonClick(index); });
    // The criteria are lines of SQL: a paste into their cell keeps them apart.
    ctlLUCell(1)->KeepLines(true);
}

void frmTables::Register()
{
    PaneRegistry::Register<frmTables>(QStringLiteral("frmTables"),
                                      {.displayValues = 2, .editValues = -1, .toolbar = QStringLiteral("tbrTables")});
}

int frmTables::Display(const QStringList &values)
{
    const QString database = values.value(1);
    return DisplayGrid(database + QStringLiteral(" - Tables"), values.value(0), [&](Database &db) {
        database_ = database;
        PopulateFileCombo();
        readOnly_ = database_ == QLatin1String(CatalogSchema::SystemDatabase);
        // The grid's query selects KX_TABLE columns by name: its own column
        // descriptions serve the key filter without a second read of the table.
        RefillFrom(db, TableSql::TablesGridQuery(database_), !readOnly_);
    });
}

void frmTables::tbr_ButtonClick(QAction *button)
{
    Q_UNUSED(button);
    ProcedureScope scope(Routine("tbr_ButtonClick"));
    TreeSync::Select(NodeKey::Path(QStringLiteral("db"), {Dsn(), database_}));
    if (Router())
        Router()->PaneDisplay(QStringLiteral("frmDatabase"), {Dsn(), database_});
}

QWidget *frmTables::EditorFor(int col) const
{
    switch (col) {
    case TableType:
        return cboCell(0);
    case FileName:
        return cboCell(1);
    case NumberColumns:
        return ctlLUCell(0);
    case Criteria:
        return ctlLUCell(1);
    default:
        return txtCell();
    }
}

bool frmTables::RowReadOnly(int row) const
{
    Q_UNUSED(row);
    return readOnly_;
}

void frmTables::PopulateFileCombo()
{
    const bool all = Settings::GetInt(QStringLiteral("Options"), QStringLiteral("SysTables"), 0) != 0;
    const QString sql = TableSql::FileListQuery(all);
    StandardHandler::RunStep(Routine("PopulateFileCombo"), sql,
                             [&] { DropdownLists::Refill(cboCell(1), Db(), sql); });
}

void frmTables::CaptureKey(int row) { origTableName_ = grd()->TextMatrix(row, TableName); }

std::optional<QString> frmTables::CellRule(int row, int col)
{
    return TableSql::ValidateGridCell(col, grd()->TextMatrix(row, col), grd()->TextMatrix(row, TableName),
                                      origTableName_, [this](const QString &name) {
                                          return TableSql::TableNames(database_).Holds(Db(), name, origTableName_);
                                      });
}

bool frmTables::CommitRow(int row, bool keyChanged)
{
    const QString routine = Routine("EnterCell");
    const TableSql::Values values = RowValues(row);
    // A rename may carry the new name into many rows: the window shows that
    // it is busy and with what until the row's change has ended.
    std::optional<RenameProgress> progress;
    if (keyChanged && !origTableName_.isEmpty())
        progress.emplace(Router(), QStringLiteral("Table"), origTableName_, values.tableName);
    bool stood = false;
    StandardHandler::RunStep(routine, QString(), [&] {
        stood = TableSql::CommitGridRow(Db(), Dsn(), values, origTableName_, keyChanged, routine);
    });
    return stood;
}

QString frmTables::FolderKey() const
{
    return NodeKey::Path(QStringLiteral("TA"), {Dsn(), database_});
}

QStringList frmTables::BlankRow() const
{
    const TableSql::Values blank = TableSql::BlankGridRow();
    return {blank.tableName,         blank.displayName,   blank.tableType, blank.fileName,
            blank.fileSpecification, blank.numberColumns, blank.criteria,  blank.remarks};
}

// ---- Lookups ----

void frmTables::ctlLUCell_ButtonClick(int index)
{
    if (index == 0)
        CountColumns();
    else
        BuildCriteria();
}

// The count is of the row as it is stored: a name changed in the grid but
// not yet committed has no columns of its own.
void frmTables::CountColumns()
{
    const QString routine = Routine("ctlLUCell_ButtonClick");
    ProcedureScope scope(routine);
    if (origTableName_.isEmpty()) {
        ctlLUCell(0)->SetText(QStringLiteral("0"));
        return;
    }
    const QString sql = TableSql::CountColumnsQuery(database_, origTableName_);
    StandardHandler::RunStep(routine, sql, [&] {
        ctlLUCell(0)->SetText(TableSql::CountColumns(Db(), database_, origTableName_));
    });
}

void frmTables::BuildCriteria()
{
    ProcedureScope scope(Routine("ctlLUCell_ButtonClick"));
    const QString table = origTableName_.isEmpty() ? grd()->TextMatrix(EditRow(), TableName) : origTableName_;
    if (table.isEmpty()) {
        Inform(QStringLiteral("Please enter a Table Name before adding criteria."));
        return;
    }
    const std::optional<Recordset::Column> field = FieldOfColumn(Criteria);
    const QString criteria = frmCriteriaBuilder::GetCriteria(Dsn(), database_, table, ctlLUCell(1)->Text(), this,
                                                             field ? modGUI::CharacterLimit(*field) : 0);
    // Cancel gives back the cell's own text, which stands as it is.
    if (criteria == ctlLUCell(1)->Text())
        return;
    // The criteria are kept as the table pane keeps them: the builder's
    // lines stay apart and its tabs stay, though the cell shows one line,
    // and the builder held what was built to the column's size. Set rather
    // than typed, the text leaves the cell no undo step back past it.
    ctlLUCell(1)->SetText(criteria);
}

TableSql::Values frmTables::RowValues(int row) const
{
    return {database_,
            grd()->TextMatrix(row, TableName),
            grd()->TextMatrix(row, TableType),
            grd()->TextMatrix(row, FileName),
            grd()->TextMatrix(row, FileSpecification),
            grd()->TextMatrix(row, NumberColumns),
            grd()->TextMatrix(row, Criteria),
            grd()->TextMatrix(row, Remarks),
            grd()->TextMatrix(row, DisplayName)};
}
