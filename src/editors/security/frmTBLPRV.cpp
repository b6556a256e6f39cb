/*
 * Edits one user's rights on one table in a record pane. The parents are a database and a table,
 * and RowKey() is the user whose row is stored. Row() collects the fields for insert and update,
 * SelectSql and DeleteSql address the row by its key, and MoveRow carries out a change of user.
 * There is no password here, so validation comes down to the check of the user name.
 */
#include "editors/security/frmTBLPRV.h"

#include "core/CatalogSchema.h"
#include "core/catalog/PrivilegeRecord.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "core/modUpdate.h"
#include "editors/common/TreeSync.h"
#include "editors/security/SecurityKeys.h"
#include "shell/kit/PaneRegistry.h"

namespace {

const QString DATABASE_NAME = QStringLiteral("DATABASE_NAME");
const QString TABLE_NAME = QStringLiteral("TABLE_NAME");
const QString USER_NAME = QStringLiteral("USER_NAME");

RecordPane::Points TablePrivilegePoints()
{
    RecordPane::Points points;
    points.catalogTable = QLatin1String(CatalogSchema::KX_TBLPRV);
    points.tagWord = QStringLiteral("User");
    points.keyColumn = USER_NAME;
    // The order matters: Database() reads Parents() at 0 and Table() at 1, so swapping the names
    // here would swap database and table in the keys and statements.
    points.parentKeyColumns = {DATABASE_NAME, TABLE_NAME};
    points.parentGrid = QStringLiteral("frmTBLPRVs");
    points.deleteQuestion = QStringLiteral("Are you sure you want to delete this users table privileges?");
    points.actionIsDefault = true;
    points.cancelIsCancel = true;
    points.undoRestartsAdd = true;
    points.boldPrompts = {DATABASE_NAME, TABLE_NAME, USER_NAME};
    points.boldButtons = true;
    return points;
}

}

frmTBLPRV::frmTBLPRV(QWidget *parent) : PrivilegePane(QStringLiteral("frmTBLPRV"), TablePrivilegePoints(), parent)
{
    AddTextBox(0, DATABASE_NAME, QStringLiteral("Database Name:"));
    AddTextBox(1, TABLE_NAME, QStringLiteral("Table Name:"));
    // This is dropdown 0 at field position 2; positions count on over all controls, from 0 for the
    // database name to 4 for the rights.
    AddDropdown(0, 2, USER_NAME, {}, QStringLiteral("User &Name:"), QStringLiteral("Select a user from the dropdown list"));
    AddMemoBox(3, QStringLiteral("REMARKS"), QStringLiteral("Re&marks:"),
               QStringLiteral("Any notes you wish to make about this Users Table Privileges"));
    AddRights(0, 4, QStringLiteral("Table"));
    FinishControls();
}

void frmTBLPRV::Register()
{
    // One display value more than the three of frmDBPRV, in step with the second parent column,
    // the table.
    PaneRegistry::Register<frmTBLPRV>(QStringLiteral("frmTBLPRV"),
                                      {.displayValues = 4, .editValues = 4, .toolbar = QStringLiteral("tbrTBLPRV")});
}

QString frmTBLPRV::Database() const { return Parents().value(0); }
QString frmTBLPRV::Table() const { return Parents().value(1); }

PrivilegeSql::TablePrivilege frmTBLPRV::Row() const
{
    // The struct is filled by position. Database, table and user are all strings, so a wrong order
    // would still compile and put names in the wrong places.
    return {Database(), Table(), User(), Rights(), Text(QStringLiteral("REMARKS"))};
}

QString frmTBLPRV::CalcParentKey() const
{
    return SecurityKeys::TablePrivilegesFolder(DataSource(), Database(), Table());
}

QString frmTBLPRV::NodeKeyFor(const QString &key) const
{
    return SecurityKeys::TablePrivilege(DataSource(), Database(), Table(), key);
}

QString frmTBLPRV::ViewTitle() const { return RowKey() + QStringLiteral(" - User Table Privileges"); }
QString frmTBLPRV::AddTitle() const { return QStringLiteral("Add New User Privilege to ") + Database(); }
QString frmTBLPRV::EditTitle() const { return RowKey() + QStringLiteral(" - Edit User Privileges"); }
QString frmTBLPRV::DeleteTitle() const { return RowKey() + QStringLiteral(" - Delete User Privileges"); }

QString frmTBLPRV::SelectSql() const { return PrivilegeSql::SelectTablePrivilege(Database(), Table(), RowKey()); }

QString frmTBLPRV::InsertSql() const { return PrivilegeSql::InsertTablePrivilege(Row()); }

QString frmTBLPRV::UpdateSql() const
{
    PrivilegeSql::TablePrivilege row = Row();
    // The update goes to the row named by RowKey(); the user chosen in the fields is left out
    // because MoveRow makes that change.
    row.userName = RowKey();
    return PrivilegeSql::UpdateTablePrivilege(row);
}

bool frmTBLPRV::MoveRow(const QString &oldUser, const QString &newUser)
{
    // Database and table are each passed twice, since they stay the same and only the user
    // changes.
    return modUpdate::UpdateTBLPRV(DataSource(), Database(), Database(), Table(), Table(), oldUser, newUser);
}

QStringList frmTBLPRV::DeleteSql() const
{
    return {PrivilegeSql::DeleteTablePrivilege(Database(), Table(), RowKey())};
}

bool frmTBLPRV::ValidateFields()
{
    const QString routine = Routine("ValidateFields");
    ProcedureScope scope(routine);
    const QString user = User();
    QString sql;
    std::optional<PrivilegeRecord::Failure> failure;
    // The step and the rule can fail separately: RunStep returns false when the lookup did not
    // succeed, and failure is filled when the name is refused. Either one keeps the row from being
    // saved.
    if (!StandardHandler::RunStep(routine, sql, [&] {
            failure = PrivilegeRecord::CheckTableUser(user, RowKey(), [&](const QString &name) {
                const NameListing users = PrivilegeSql::TablePrivilegeUsers(Database(), Table());
                sql = users.Sql();
                return users.Holds(Db(), name, RowKey());
            });
        }))
        return false;
    if (failure) {
        Refuse(failure->message, failure->focus);
        return false;
    }
    return true;
}

void frmTBLPRV::AfterAdd() { TreeSync::Select(CalcParentKey()); }
