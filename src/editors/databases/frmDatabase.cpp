/*
 * Shows and maintains one KX_DB row, giving RecordPane what is special to databases: controls,
 * titles, keys, statements and checks. The controls are named after the catalog columns, and
 * Values gathers their texts into the structure that InsertSql, UpdateSql and ValidateFields work
 * from. A deletion runs its statements within one change and turns to the grid and the tree only
 * once that has stood; adding and editing end by reading the parent folder again. The system
 * database is read-only and has a driver list of its own.
 */
#include "editors/databases/frmDatabase.h"

#include "core/CatalogChange.h"
#include "core/CatalogSchema.h"
#include "core/RenameBordersAhead.h"
#include "core/catalog/DatabaseRecord.h"
#include "core/dao/Database.h"
#include "core/errors/CallStack.h"
#include "core/modUpdate.h"
#include "editors/common/DropdownLists.h"
#include "editors/common/TreeSync.h"
#include "shell/explorer/NodeKey.h"
#include "shell/kit/PaneRegistry.h"

#include <QComboBox>

namespace {

RecordPane::Points DatabasePoints()
{
    RecordPane::Points points;
    points.catalogTable = QStringLiteral("KX_DB");
    points.tagWord = QStringLiteral("DB");
    points.keyColumn = QStringLiteral("DATABASE_NAME");
    points.parentGrid = QStringLiteral("frmDatabases");
    points.deleteQuestion = QStringLiteral("Are you sure you want to delete this database?");
    return points;
}

bool IsSystemDatabase(const QString &name) { return name == QLatin1String(CatalogSchema::SystemDatabase); }

}

frmDatabase::frmDatabase(QWidget *parent) : RecordPane(QStringLiteral("frmDatabase"), DatabasePoints(), parent)
{
    // The numbers follow the order of the fields in Values, not the order of these calls:
    // DISPLAY_NAME is added second but has 6, as the last of the seven fields there.
    AddTextBox(0, QStringLiteral("DATABASE_NAME"), QStringLiteral("&Database Name:"),
               QStringLiteral("Within each Tolvaris Catalog Databases have unique names.  A Database name can be up "
                              "to 10 characters in length."));
    AddTextBox(6, QStringLiteral("DISPLAY_NAME"), QStringLiteral("D&isplay Name:"),
               QStringLiteral("The Name of this database as it appears to other applications"));
    AddTextBox(1, QStringLiteral("DEFAULT_DIRECTORY"), QStringLiteral("Default Di&rectory:"),
               QStringLiteral("The directory path can be logical or full. If using a logical path, ensure it is "
                              "terminated with a colon(:)."));
    AddDropdown(0, 2, QStringLiteral("DRIVER_NAME"), {}, QStringLiteral("Driver &Name:"),
                QStringLiteral("The driver used for file access by the Tolvaris SQL engine."));
    AddTextBox(3, QStringLiteral("SETUP_PROCEDURE"), QStringLiteral("&Setup Procedure:"));
    AddMemoBox(4, QStringLiteral("CONNECT_STRING"), QStringLiteral("&Connect String:"),
               QStringLiteral("Not used by the single-user edition of the driver."));
    AddMemoBox(5, QStringLiteral("REMARKS"), QStringLiteral("Re&marks:"),
               QStringLiteral("Any notes you wish to make about this Database."));
    FinishControls();
}

void frmDatabase::Register()
{
    PaneRegistry::Register<frmDatabase>(QStringLiteral("frmDatabase"),
                                        {.displayValues = 2, .editValues = 2, .toolbar = QStringLiteral("tbrDatabase")});
}

DatabaseSql::Values frmDatabase::Values() const
{
    // The initializer goes by position, so the order has to follow the members of
    // DatabaseSql::Values; two texts exchanged here would still compile and end up in each other's
    // field.
    return {Text(QStringLiteral("DATABASE_NAME")),   Text(QStringLiteral("DEFAULT_DIRECTORY")),
            Text(QStringLiteral("DRIVER_NAME")),     Text(QStringLiteral("SETUP_PROCEDURE")),
            Text(QStringLiteral("CONNECT_STRING")),  Text(QStringLiteral("REMARKS")),
            Text(QStringLiteral("DISPLAY_NAME"))};
}

// ---- Keys and titles ----

QString frmDatabase::CalcParentKey() const
{
    return NodeKey::Path(QStringLiteral("DB"), {DataSource()});
}

QString frmDatabase::NodeKeyFor(const QString &key) const
{
    // Lower-case "db" begins the key of a database's node, upper-case "DB" that of the folder
    // above it in CalcParentKey, so the case of the prefix matters.
    return NodeKey::Path(QStringLiteral("db"), {DataSource(), key});
}

QString frmDatabase::ViewTitle() const { return RowKey() + QStringLiteral(" - Database Properties"); }
QString frmDatabase::AddTitle() const { return QStringLiteral("Add New Database to ") + DataSource(); }
QString frmDatabase::EditTitle() const { return RowKey() + QStringLiteral(" - Edit Database Properties"); }
QString frmDatabase::DeleteTitle() const { return RowKey() + QStringLiteral(" - Delete Database"); }

bool frmDatabase::ReadOnly() const { return IsSystemDatabase(RowKey()); }

// ---- Statements ----

QString frmDatabase::SelectSql() const { return DatabaseSql::SelectDatabase(RowKey()); }

QString frmDatabase::InsertSql() const { return DatabaseSql::InsertDatabase(Values(), FieldInfo()); }

QString frmDatabase::UpdateSql() const
{
    DatabaseSql::Values values = Values();
    // The name typed in the box is replaced by the row's key, so a new name does not get into this
    // statement; a change of name goes through Rename.
    values.databaseName = RowKey();
    return DatabaseSql::UpdateDatabase(values);
}

bool frmDatabase::Rename(const QString &oldKey, const QString &newKey)
{
    return modUpdate::UpdateDatabase(DataSource(), oldKey, newKey);
}

QString frmDatabase::RenameKind() const { return QStringLiteral("Database"); }

// The keys of the database's tables and privileges are read before the
// pane's change opens its transaction, as the rename's own change would read
// them.
std::shared_ptr<void> frmDatabase::BeforeRenameChange(const QString &oldKey, const QString &newKey)
{
    Q_UNUSED(newKey);
    // As a shared_ptr<void> the object can be held without its type being known, and its own
    // destructor still runs when the last holder lets go.
    return std::make_shared<RenameBordersAhead>(Db(), modUpdate::DatabaseBatches(oldKey));
}

QStringList frmDatabase::DeleteSql() const
{
    QStringList statements;
    // Gives the bare statements of the same steps that CommitDelete runs with their status texts.
    for (const DatabaseSql::Step &step : DatabaseSql::DeleteDatabase(RowKey()))
        statements << step.sql;
    return statements;
}

// Each statement names its step on the status line, shown before it runs:
// the columns of a large database take seconds. The five are one change,
// so a failure leaves the database whole.
bool frmDatabase::CommitDelete()
{
    const QString routine = Routine("tbr_ButtonClick");
    const bool stood = Change(routine, [&](CatalogChange &change) {
        for (const DatabaseSql::Step &step : DatabaseSql::DeleteDatabase(RowKey())) {
            // The pane can be without a router, so each use is guarded; the deletion then runs
            // without status texts.
            if (Router())
                Router()->Status(step.status);
            // The first step that does not succeed ends the loop, so the statements after it are
            // not run.
            if (!change.Run(routine, step.sql, [&] { ExecuteStep(step.sql); }))
                return;
        }
    });
    if (!stood) {
        // The status line still names the last step begun, so it is set back before leaving. The
        // grid and the tree stay as they are, since the database is still there.
        if (Router())
            Router()->Status(QStringLiteral("Ready"));
        return false;
    }
    // The key is worked out before the router displays the parent grid, so that the removal from
    // the tree does not depend on what this pane holds afterwards.
    const QString nodeKey = CalcNodeKey();
    if (Router()) {
        Router()->PaneDisplay(points().parentGrid, ParentValues());
        Router()->Status(QStringLiteral("Ready"));
    }
    TreeSync::Remove(nodeKey);
    return true;
}

// ---- Lists and checks ----

void frmDatabase::PopulateCombos()
{
    ProcedureScope scope(Routine("PopulateCombos"));
    if (IsSystemDatabase(RowKey()))
        DropdownLists::Replace(cboDropdown(0), {QLatin1String(CatalogSchema::SystemDriver)},
                               QLatin1String(CatalogSchema::SystemDriver));
    else
        DropdownLists::Refill(cboDropdown(0), Db(), DatabaseSql::DriverListQuery());
}

bool frmDatabase::ValidateFields()
{
    ProcedureScope scope(Routine("ValidateFields"));
    const std::optional<RecordFailure> failure =
        DatabaseRecord::Validate(Values(), RowKey(), [this](const QString &name) {
            return DatabaseSql::DatabaseNames().Holds(Db(), name, RowKey());
        });
    // An empty optional means that the fields passed; otherwise the failure carries both the
    // message and the control to return to.
    if (failure)
        Refuse(failure->message, failure->focus);
    return !failure;
}

// ---- Modes and the tree ----

void frmDatabase::ModeEntered(Mode mode)
{
    // The row's own driver is passed in as text, so these two modes need no query of the drivers.
    if (mode == Mode::View || mode == Mode::Locked)
        DropdownLists::ShowOnly(cboDropdown(0), Text(QStringLiteral("DRIVER_NAME")));
}

void frmDatabase::AfterAdd() { TreeSync::RefreshFolder(CalcParentKey()); }

// The folder is read again rather than the single node: a rename changes the key the node is found
// by, and reading the folder takes its children from the catalog as it now stands.
void frmDatabase::AfterEdit() { TreeSync::RefreshFolder(CalcParentKey()); }
