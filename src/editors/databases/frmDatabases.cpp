#include "editors/databases/frmDatabases.h"

#include "core/CatalogSchema.h"
#include "core/Settings.h"
#include "core/dao/Database.h"
#include "core/errors/StandardHandler.h"
#include "editors/common/DropdownLists.h"
#include "editors/common/RenameProgress.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/modGrid.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

enum Column { DatabaseName = 0, DisplayName, DefaultDirectory, DriverName, SetupProcedure, ConnectString, Remarks };

bool IsSystemDatabase(const QString &name) { return name == QLatin1String(CatalogSchema::SystemDatabase); }

}

frmDatabases::frmDatabases(QWidget *parent) : GridPane(QStringLiteral("frmDatabases"), parent)
{
    AddComboEditor(0, {});
}

void frmDatabases::Register()
{
    PaneRegistry::Register<frmDatabases>(
        QStringLiteral("frmDatabases"),
        {.displayValues = 1, .editValues = -1, .toolbar = QStringLiteral("tbrDatabases")});
}

int frmDatabases::Display(const QStringList &values)
{
    const QString dsn = values.value(0);
    return DisplayGrid(dsn + QStringLiteral(" - Databases"), dsn, [&](Database &db) {
        ResetEditState();
        StandardHandler::RunStep(Routine("Display"), DatabaseSql::DriverListQuery(), [&] { PopulateDriverCombo(); });
        const bool all = Settings::GetInt(QStringLiteral("Options"), QStringLiteral("SysTables"), 0) != 0;
        // The grid's query selects every KX_DB column by name: its own column
        // descriptions serve the key filter and the INSERT of a new row
        // without a second read of the table.
        RefillFrom(db, DatabaseSql::DatabasesGridQuery(all));
    });
}

void frmDatabases::tbr_ButtonClick(QAction *button) { Q_UNUSED(button); }

QWidget *frmDatabases::EditorFor(int col) const
{
    if (col == DriverName)
        return cboCell(0);
    return txtCell();
}

// The row of the system database as it is stored: a row whose name was
// typed as the system's stays open, so that the name refused can be mended.
bool frmDatabases::RowReadOnly(int row) const
{
    return IsSystemDatabase(StoredName(row, DatabaseName, origDatabaseName_));
}

// The list is read again each time it drops down: drivers may have come
// and gone since the grid was shown.
void frmDatabases::cboCell_DropDown(int index)
{
    Q_UNUSED(index);
    StandardHandler::RunStep(Routine("cboCell_DropDown"), DatabaseSql::DriverListQuery(),
                             [&] { PopulateDriverCombo(); });
}

// Only the system database uses the system driver, and no other is offered
// to it.
void frmDatabases::PopulateDriverCombo()
{
    const QString system = QLatin1String(CatalogSchema::SystemDriver);
    if (EditRow() > 0 && IsSystemDatabase(StoredName(EditRow(), DatabaseName, origDatabaseName_)))
        DropdownLists::Replace(cboCell(0), {system}, system);
    else
        DropdownLists::Refill(cboCell(0), Db(), DatabaseSql::DriverListQuery());
}

void frmDatabases::CaptureKey(int row) { origDatabaseName_ = grd()->TextMatrix(row, DatabaseName); }

std::optional<QString> frmDatabases::CellRule(int row, int col)
{
    return DatabaseSql::ValidateGridCell(col, grd()->TextMatrix(row, col), grd()->TextMatrix(row, DatabaseName),
                                         origDatabaseName_, [this](const QString &name) {
                                             return DatabaseSql::DatabaseNames().Holds(Db(), name, origDatabaseName_);
                                         });
}

bool frmDatabases::CommitRow(int row, bool keyChanged)
{
    const QString routine = Routine("EnterCell");
    const DatabaseSql::Values values = RowValues(row);
    const auto commit = [&] {
        bool stood = false;
        StandardHandler::RunStep(routine, QString(), [&] {
            stood = DatabaseSql::CommitGridRow(Db(), Dsn(), values, origDatabaseName_, keyChanged, FieldInfo(),
                                               routine);
        });
        return stood;
    };
    if (!keyChanged || origDatabaseName_.isEmpty())
        return commit();
    const RenameProgress progress(Router(), QStringLiteral("Database"), origDatabaseName_, values.databaseName);
    return commit();
}

QString frmDatabases::FolderKey() const
{
    return NodeKey::Path(QStringLiteral("DB"), {Dsn()});
}

// A new database most likely uses the driver of the one above it.
QStringList frmDatabases::BlankRow() const
{
    QStringList cells(grd()->Cols());
    const int above = grd()->Rows() - 2;
    if (above >= 1 && DriverName < cells.size())
        cells[DriverName] = grd()->TextMatrix(above, DriverName);
    return cells;
}

DatabaseSql::Values frmDatabases::RowValues(int row) const
{
    return {grd()->TextMatrix(row, DatabaseName),  grd()->TextMatrix(row, DefaultDirectory),
            grd()->TextMatrix(row, DriverName),    grd()->TextMatrix(row, SetupProcedure),
            grd()->TextMatrix(row, ConnectString), grd()->TextMatrix(row, Remarks),
            grd()->TextMatrix(row, DisplayName)};
}
