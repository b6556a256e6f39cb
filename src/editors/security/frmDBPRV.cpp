/*
 * Edits one user's privilege row on one database in a record pane. The base class runs the pane,
 * and the overrides here supply its keys, titles, statements and checks; RowKey() is the user of
 * the stored row and is empty when there is none yet. Row() gathers the fields for both insert and
 * update, which each turn an untyped password into an empty one before building the statement. A
 * change of user goes through MoveRow, and UpdateSql learns of it from MovedFrom().
 */
#include "editors/security/frmDBPRV.h"

#include "core/CatalogSchema.h"
#include "core/catalog/PrivilegeRecord.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "core/modUpdate.h"
#include "editors/common/TreeSync.h"
#include "editors/security/SecurityKeys.h"
#include "shell/kit/PaneRegistry.h"

#include <QLineEdit>

namespace {

const QString DATABASE_NAME = QStringLiteral("DATABASE_NAME");
const QString USER_NAME = QStringLiteral("USER_NAME");
const QString DATABASE_PASSWORD = QStringLiteral("DATABASE_PASSWORD");

// Database() takes Parents().value(0), so DATABASE_NAME has to stay first in parentKeyColumns. The
// parentGrid text has to match the name under which frmDBPRVs registers.
RecordPane::Points DatabasePrivilegePoints()
{
    RecordPane::Points points;
    points.catalogTable = QLatin1String(CatalogSchema::KX_DBPRV);
    points.tagWord = QStringLiteral("User");
    points.keyColumn = USER_NAME;
    points.parentKeyColumns = {DATABASE_NAME};
    points.parentGrid = QStringLiteral("frmDBPRVs");
    points.deleteQuestion = QStringLiteral("Are you sure you wish to delete this users database privileges?");
    points.undoRestartsAdd = true;
    points.boldPrompts = {DATABASE_NAME, USER_NAME};
    points.boldButtons = true;
    return points;
}

}

frmDBPRV::frmDBPRV(QWidget *parent) : PrivilegePane(QStringLiteral("frmDBPRV"), DatabasePrivilegePoints(), parent)
{
    // Field positions run on across the kinds of control: text boxes at 0 and 2, the password at
    // 3, the remarks at 5 and the rights at 6. A dropdown takes its own index first, so (1, 4) is
    // the second dropdown, at position 4.
    AddTextBox(0, DATABASE_NAME, QStringLiteral("Database Name:"));
    AddDropdown(0, 1, USER_NAME, {}, QStringLiteral("User &Name:"));
    AddTextBox(2, QStringLiteral("DATABASE_USERNAME"), QStringLiteral("Data&base Username"));
    AddPasswordBox(3, DATABASE_PASSWORD, QStringLiteral("Database &Password:"));
    // The confirmation box is unbound: Row() does not read it, so its text reaches no statement
    // and is there to be compared in ValidateFields.
    txtConfirm_ = AddUnboundBox(QStringLiteral("txtConfirm"), QStringLiteral("&Confirm Password:"), DATABASE_PASSWORD,
                                true);
    AddDropdown(1, 4, QStringLiteral("SECURITY_LEVEL"), PrivilegeRecord::SecurityLevels(),
                QStringLiteral("Security &Level:"));
    AddMemoBox(5, QStringLiteral("REMARKS"), QStringLiteral("Re&marks"),
               QStringLiteral("Any notes you wish to make about this User's Database Privileges"));
    AddRights(0, 6, QStringLiteral("Database"));
    FinishControls();
}

void frmDBPRV::Register()
{
    PaneRegistry::Register<frmDBPRV>(QStringLiteral("frmDBPRV"),
                                     {.displayValues = 3, .editValues = 3, .toolbar = QStringLiteral("tbrDBPRV")});
}

QString frmDBPRV::Database() const { return Parents().value(0); }

PrivilegeSql::DatabasePrivilege frmDBPRV::Row() const
{
    PrivilegeSql::DatabasePrivilege row;
    row.userName = User();
    row.databaseName = Database();
    row.databaseUserName = Text(QStringLiteral("DATABASE_USERNAME"));
    row.password = Text(DATABASE_PASSWORD);
    row.rights = Rights();
    row.securityLevel = Text(QStringLiteral("SECURITY_LEVEL"));
    row.remarks = Text(QStringLiteral("REMARKS"));
    return row;
}

// ---- Keys and titles ----

QString frmDBPRV::CalcParentKey() const { return SecurityKeys::DatabasePrivilegesFolder(DataSource(), Database()); }

QString frmDBPRV::NodeKeyFor(const QString &key) const
{
    return SecurityKeys::DatabasePrivilege(DataSource(), Database(), key);
}

QString frmDBPRV::ViewTitle() const { return RowKey() + QStringLiteral(" - User Database Privileges"); }
QString frmDBPRV::AddTitle() const { return QStringLiteral("Add New User Privileges to ") + Database(); }
QString frmDBPRV::EditTitle() const { return RowKey() + QStringLiteral(" - Edit User Privileges"); }
QString frmDBPRV::DeleteTitle() const { return RowKey() + QStringLiteral(" - Delete User Privileges"); }

// With no stored row both password boxes start empty. For a stored row they show blanks in place
// of the password, which PasswordTyped must later tell from real input.
void frmDBPRV::Filled()
{
    PrivilegePane::Filled();
    if (RowKey().isEmpty())
        ClearPassword(DATABASE_PASSWORD, txtConfirm_);
    else
        ShowPasswordBlanks(DATABASE_PASSWORD, txtConfirm_);
}

// ---- Statements ----

QString frmDBPRV::SelectSql() const { return PrivilegeSql::SelectDatabasePrivilege(Database(), RowKey()); }

QString frmDBPRV::InsertSql() const
{
    PrivilegeSql::DatabasePrivilege row = Row();
    if (!UserRecord::PasswordTyped(row.password))
        row.password.clear();
    return PrivilegeSql::InsertDatabasePrivilege(row);
}

// A row moved to another user without a new password gets an empty one,
// as the question before it said.
QString frmDBPRV::UpdateSql() const
{
    PrivilegeSql::DatabasePrivilege row = Row();
    // The statement addresses the row by RowKey(), not by the user in the fields, because a change
    // of user is MoveRow's work.
    row.userName = RowKey();
    if (!UserRecord::PasswordTyped(row.password))
        row.password.clear();
    // The flag says that the row has moved, the case in which an empty password is written;
    // without a move an empty one stands for no new password.
    return PrivilegeSql::UpdateDatabasePrivilege(row, !MovedFrom().isEmpty());
}

bool frmDBPRV::MoveRow(const QString &oldUser, const QString &newUser)
{
    return modUpdate::UpdateDBPRV(DataSource(), Database(), Database(), oldUser, newUser);
}

QStringList frmDBPRV::DeleteSql() const { return {PrivilegeSql::DeleteDatabasePrivilege(Database(), RowKey())}; }

// ---- Checks ----

bool frmDBPRV::ValidateFields()
{
    const QString routine = Routine("ValidateFields");
    ProcedureScope scope(routine);
    const PrivilegeSql::DatabasePrivilege row = Row();
    QString sql;
    std::optional<PrivilegeRecord::Failure> failure;
    // A false result means the lookup itself did not succeed, while failure is filled when the
    // user name breaks a rule. The statement text is set before Holds runs, so it is already there
    // if the query fails.
    if (!StandardHandler::RunStep(routine, sql, [&] {
            failure = PrivilegeRecord::CheckDatabaseUser(row.userName, RowKey(), [&](const QString &user) {
                const NameListing users = PrivilegeSql::DatabasePrivilegeUsers(Database());
                sql = users.Sql();
                return users.Holds(Db(), user, RowKey());
            });
        }))
        return false;
    if (failure) {
        Refuse(failure->message, failure->focus);
        return false;
    }
    // A confirmed question stops the save and returns to the password box. Otherwise the remaining
    // checks go on, and UpdateSql later writes the empty password.
    if (UserChanging() && !UserRecord::PasswordTyped(row.password) && Confirm(UserRecord::BlankPasswordQuestion())) {
        FocusColumn(DATABASE_PASSWORD);
        return false;
    }
    if (const auto level = PrivilegeRecord::CheckSecurityLevel(row.securityLevel)) {
        Refuse(level->message, level->focus);
        return false;
    }
    if (const auto mismatch = UserRecord::CheckConfirmation(row.password, txtConfirm_->text(), DATABASE_PASSWORD)) {
        Refuse(mismatch->message, mismatch->focus);
        return false;
    }
    return true;
}

void frmDBPRV::AfterAdd() { TreeSync::Select(CalcParentKey()); }
