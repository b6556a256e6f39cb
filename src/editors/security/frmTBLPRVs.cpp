/*
 * Shows the users' rights on one table as a grid and writes edits back a row at a time. Display
 * stores the database and table, works out whether the grid is read-only, and refills it.
 * CaptureKey keeps the user a row started with; CellRule compares the edited name with it, and
 * CommitRow passes both on so that a changed user moves the existing row. An empty captured name
 * marks a new entry.
 */
#include "editors/security/frmTBLPRVs.h"

#include "core/CatalogSchema.h"
#include "core/catalog/PrivilegeRecord.h"
#include "core/catalog/PrivilegeSql.h"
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

// The rights take columns 1 to 4 and Remarks column 5, which is also what LastValidatedColumn
// returns. A new column has to be added there, in BlankRow and in the grid query as well.
enum Column { UserName = 0, FirstRight, LastRight = 4, Remarks };

}

frmTBLPRVs::frmTBLPRVs(QWidget *parent) : GridPane(QStringLiteral("frmTBLPRVs"), parent)
{
    // Combo 0 starts without entries and is filled by ReadUsers; combo 1 serves all four rights.
    AddComboEditor(0, {});
    AddComboEditor(1, {QStringLiteral("No"), QStringLiteral("Yes")});
    SetScrollRule(ScrollRule::FollowsCell);
}

void frmTBLPRVs::Register()
{
    PaneRegistry::Register<frmTBLPRVs>(QStringLiteral("frmTBLPRVs"),
                                       {.displayValues = 3, .editValues = -1, .toolbar = QStringLiteral("tbrTBLPRVs")});
}

int frmTBLPRVs::Display(const QStringList &values)
{
    database_ = values.value(1);
    table_ = values.value(2);
    // This is set before DisplayGrid because the refill in its callback already depends on it.
    // RowReadOnly later gives the same answer for the whole grid. The comparison is
    // case-sensitive.
    readOnly_ = database_ == QLatin1String(CatalogSchema::SystemDatabase);
    const QString title = database_ + QLatin1Char('.') + table_ + QStringLiteral(" - User Privileges");
    return DisplayGrid(title, values.value(0), [&](Database &db) {
        usersRead_ = false;
        RefillFrom(db, PrivilegeSql::TablePrivilegesGridQuery(database_, table_), !readOnly_);
        // The fields give the Remarks editor its maximum length, which the
        // key filter holds in characters; the editor's own limit would count
        // UTF-16 units and cut a stored remark as its cell opens.
        SetFieldInfo(db.OpenRecordset(PrivilegeSql::DescribeTablePrivileges()).Columns());
    });
}

// Up, whatever the button: the table's node and its pane.
void frmTBLPRVs::tbr_ButtonClick(QAction *button)
{
    Q_UNUSED(button);
    const QString routine = Routine("tbr_ButtonClick");
    ProcedureScope scope(routine);
    StandardHandler::RunStep(routine, [&] {
        TreeSync::Select(SecurityKeys::Table(Dsn(), database_, table_));
        // Without a router the tree selection still takes place and only the change of pane is
        // left out.
        if (Router())
            Router()->PaneDisplay(QStringLiteral("frmTable"), {Dsn(), database_, table_});
    });
}

// The users are read when a user cell first opens after Display, not for
// every Display: a grid is mostly looked at, and the list may be long.
void frmTBLPRVs::ReadUsers() const
{
    if (usersRead_)
        return;
    modBoundControls::PopulateList(cboCell(0), Db(), QStringLiteral("SELECT USER_NAME ") + QStringLiteral("FROM KX_USER "));
    // Set last, so that a fill that throws leaves the list to be read at the next user cell.
    usersRead_ = true;
}

QWidget *frmTBLPRVs::EditorFor(int col) const
{
    if (col == UserName) {
        ReadUsers();
        return cboCell(0);
    }
    if (col >= FirstRight && col <= LastRight)
        return cboCell(1);
    return txtCell();
}

bool frmTBLPRVs::RowReadOnly(int row) const
{
    Q_UNUSED(row);
    return readOnly_;
}

void frmTBLPRVs::CaptureKey(int row) { origUserName_ = grd()->TextMatrix(row, UserName); }

std::optional<QString> frmTBLPRVs::CellRule(int row, int col)
{
    if (col != UserName)
        return std::nullopt;
    // Only the user column has a rule. The names looked up are those of this one table, so a user
    // with rights on another table can still be entered here.
    return PrivilegeRecord::CheckTableGridUser(grd()->TextMatrix(row, UserName), origUserName_,
                                               [this](const QString &name) {
                                                   return PrivilegeSql::TablePrivilegeUsers(database_, table_)
                                                       .Holds(Db(), name, origUserName_);
                                               });
}

bool frmTBLPRVs::CommitRow(int row, bool keyChanged)
{
    // The values go in by position, with the rights read from columns 1 to 4. IsYes turns the cell
    // texts into flags, the reverse of YesNo in BlankRow.
    const PrivilegeSql::TablePrivilege privilege{
        database_,
        table_,
        grd()->TextMatrix(row, UserName),
        {PrivilegeSql::IsYes(grd()->TextMatrix(row, FirstRight)), PrivilegeSql::IsYes(grd()->TextMatrix(row, FirstRight + 1)),
         PrivilegeSql::IsYes(grd()->TextMatrix(row, FirstRight + 2)),
         PrivilegeSql::IsYes(grd()->TextMatrix(row, FirstRight + 3))},
        grd()->TextMatrix(row, Remarks)};
    return PrivilegeSql::CommitTableGridRow(Db(), privilege, origUserName_, keyChanged, Routine("EnterCell"));
}

QString frmTBLPRVs::FolderKey() const { return SecurityKeys::TablePrivilegesFolder(Dsn(), database_, table_); }

// The six cells follow the order of Column: no user, four rights set to no, and empty remarks.
// Capturing the empty user cell leaves origUserName_ empty, which makes NewRow() true.
QStringList frmTBLPRVs::BlankRow() const
{
    const QString no = PrivilegeSql::YesNo(false);
    return {QString(), no, no, no, no, QString()};
}
