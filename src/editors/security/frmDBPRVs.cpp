/*
 * Shows the privileges on one database as a grid and writes edits back a row at a time. Display
 * stores the database name, fills the rows and makes the list of users due for reading again.
 * CaptureKey keeps the user a row started with, and that name decides whether the row is new, goes
 * into the checks for a changed user and tells CommitRow which row was edited. The column numbers
 * tie together the grid query, the editors, BlankRow and LastValidatedColumn.
 */
#include "editors/security/frmDBPRVs.h"

#include "core/CatalogSchema.h"
#include "core/catalog/PrivilegeRecord.h"
#include "core/catalog/PrivilegeSql.h"
#include "core/catalog/UserSql.h"
#include "core/errors/CallStack.h"
#include "core/errors/StandardHandler.h"
#include "editors/common/TreeSync.h"
#include "editors/security/SecurityKeys.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/FlexGrid.h"
#include "shell/panes/modBoundControls.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// FirstRight is 4, the two rights between have no name and are 5 and 6, LastRight is 7 and Remarks
// is 8, the same number LastValidatedColumn returns. The grid query has to deliver its columns in
// this order.
enum Column { UserName = 0, DatabaseUserName, DatabasePassword, SecurityLevel, FirstRight, LastRight = 7, Remarks };

}

frmDBPRVs::frmDBPRVs(QWidget *parent) : GridPane(QStringLiteral("frmDBPRVs"), parent)
{
    AddTextEditor(1, true);
    // EditorFor picks editors by these numbers: combo 0 is for users and starts empty, combo 1 has
    // the security levels, combo 2 serves the four rights, and text editor 1 takes passwords.
    AddComboEditor(0, {});
    AddComboEditor(1, PrivilegeRecord::SecurityLevels());
    AddComboEditor(2, {QStringLiteral("No"), QStringLiteral("Yes")});
    SetScrollRule(ScrollRule::FollowsCell);
}

void frmDBPRVs::Register()
{
    PaneRegistry::Register<frmDBPRVs>(QStringLiteral("frmDBPRVs"),
                                      {.displayValues = 2, .editValues = -1, .toolbar = QStringLiteral("tbrDBPRVs")});
}

int frmDBPRVs::Display(const QStringList &values)
{
    database_ = values.value(1);
    return DisplayGrid(database_ + QStringLiteral(" - Database Privileges"), values.value(0), [&](Database &db) {
        // Resetting the mark makes the next user cell read the names again, so that users added
        // since the last Display turn up.
        usersRead_ = false;
        RefillFrom(db, PrivilegeSql::DatabasePrivilegesGridQuery(database_), true);
        SetFieldInfo(db.OpenRecordset(PrivilegeSql::DescribeDatabasePrivileges()).Columns());
    });
}

// Up, whatever the button: the database's node and its pane.
void frmDBPRVs::tbr_ButtonClick(QAction *button)
{
    Q_UNUSED(button);
    const QString routine = Routine("tbr_ButtonClick");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] {
        TreeSync::Select(SecurityKeys::Database(Dsn(), database_));
        if (Router())
            Router()->PaneDisplay(QStringLiteral("frmDatabase"), {Dsn(), database_});
    });
}

// The users are read when a user cell first opens after Display, not for
// every Display: a grid is mostly looked at, and the list may be long.
void frmDBPRVs::ReadUsers() const
{
    if (usersRead_)
        return;
    modBoundControls::PopulateList(cboCell(0), Db(), UserSql::UserNamesQuery());
    // Set only after the fill, so that a fill that throws is tried again at the next user cell.
    usersRead_ = true;
}

QWidget *frmDBPRVs::EditorFor(int col) const
{
    if (col == UserName) {
        ReadUsers();
        return cboCell(0);
    }
    if (col == DatabasePassword)
        return txtCell(1);
    if (col == SecurityLevel)
        return cboCell(1);
    if (col >= FirstRight && col <= LastRight)
        return cboCell(2);
    return txtCell();
}

bool frmDBPRVs::MaskedColumn(int col) const { return col == DatabasePassword; }

void frmDBPRVs::CaptureKey(int row) { origUserName_ = grd()->TextMatrix(row, UserName); }

std::optional<QString> frmDBPRVs::CellRule(int row, int col)
{
    // A new entry of a grid with no row above starts with no level, and
    // the driver reads only the list's two.
    if (col == SecurityLevel) {
        if (const auto failure = PrivilegeRecord::CheckSecurityLevel(grd()->TextMatrix(row, col)))
            return failure->message;
        return std::nullopt;
    }
    if (col != UserName)
        return std::nullopt;
    const QString user = grd()->TextMatrix(row, UserName);
    const std::optional<QString> failure =
        PrivilegeRecord::CheckDatabaseGridUser(user, origUserName_, [this](const QString &name) {
            return PrivilegeSql::DatabasePrivilegeUsers(database_).Holds(Db(), name, origUserName_);
        });
    // The notice is considered only once the name has passed its check, and it takes into account
    // whether a password was typed for the row. It informs and does not hold back the change.
    if (!failure && UserRecord::RenameNoticeDue(user, origUserName_, TypedSecret()))
        Inform(UserRecord::RenameNotice());
    return failure;
}

bool frmDBPRVs::CommitRow(int row, bool keyChanged)
{
    PrivilegeSql::DatabasePrivilege privilege;
    privilege.userName = grd()->TextMatrix(row, UserName);
    privilege.databaseName = database_;
    privilege.databaseUserName = grd()->TextMatrix(row, DatabaseUserName);
    // The password comes from TypedSecret() because the cell itself shows only the mask.
    privilege.password = TypedSecret();
    privilege.rights = {PrivilegeSql::IsYes(grd()->TextMatrix(row, FirstRight)),
                        PrivilegeSql::IsYes(grd()->TextMatrix(row, FirstRight + 1)),
                        PrivilegeSql::IsYes(grd()->TextMatrix(row, FirstRight + 2)),
                        PrivilegeSql::IsYes(grd()->TextMatrix(row, FirstRight + 3))};
    privilege.securityLevel = grd()->TextMatrix(row, SecurityLevel);
    privilege.remarks = grd()->TextMatrix(row, Remarks);
    return PrivilegeSql::CommitDatabaseGridRow(Db(), privilege, origUserName_, keyChanged, Routine("EnterCell"));
}

QString frmDBPRVs::FolderKey() const { return SecurityKeys::DatabasePrivilegesFolder(Dsn(), database_); }

// A new entry starts with the level of the row above and no rights.
QStringList frmDBPRVs::BlankRow() const
{
    // Row 0 is the heading. With 5 rows the level is copied from row 3, the one above the last;
    // with 2 rows the result is 0, so there is no entry to copy from and the level stays empty.
    const int above = grd()->Rows() - 2;
    const QString no = PrivilegeSql::YesNo(false);
    return {QString(), QString(), QLatin1String(CatalogSchema::PasswordMask),
            above >= 1 ? grd()->TextMatrix(above, SecurityLevel) : QString(), no, no, no, no, QString()};
}
