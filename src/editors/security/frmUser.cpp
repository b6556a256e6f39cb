/*
 * Shows, adds, edits, renames and deletes one catalog user, supplying the statements, titles,
 * checks and tree updates that the RecordPane base asks for through its virtual methods.
 * UserPoints gives the base its fixed settings, and Values reads the three boxes for insert,
 * update and validation alike. A changed name goes through Rename, which leaves the old one in
 * renamedFrom_ for AfterEdit to move the user's privilege nodes. CommitDelete carries out a
 * delete, from the refusal for ADMIN to the removal of the nodes.
 */
#include "editors/security/frmUser.h"

#include "core/AppInfo.h"
#include "core/CatalogSchema.h"
#include "core/catalog/UserRecord.h"
#include "core/errors/CallStack.h"
#include "core/errors/Prompt.h"
#include "core/errors/StandardHandler.h"
#include "core/RenameBordersAhead.h"
#include "core/modUpdate.h"
#include "editors/common/TreeSync.h"
#include "editors/security/SecurityKeys.h"
#include "editors/security/ShownPrivileges.h"
#include "shell/kit/PaneRegistry.h"

#include <QLineEdit>

namespace {

const QString USER_NAME = QStringLiteral("USER_NAME");
const QString USER_PASSWORD = QStringLiteral("USER_PASSWORD");
const QString REMARKS = QStringLiteral("REMARKS");

RecordPane::Points UserPoints()
{
    RecordPane::Points points;
    points.catalogTable = QLatin1String(CatalogSchema::KX_USER);
    points.tagWord = QStringLiteral("User");
    points.keyColumn = USER_NAME;
    points.parentGrid = QStringLiteral("frmUsers");
    points.deleteQuestion = QStringLiteral("Are you sure you want to delete this user?");
    points.actionIsDefault = true;
    points.cancelIsCancel = true;
    points.undoRestartsAdd = true;
    points.boldPrompts = {USER_NAME};
    points.boldButtons = true;
    return points;
}

}

frmUser::frmUser(QWidget *parent) : RecordPane(QStringLiteral("frmUser"), UserPoints(), parent)
{
    AddTextBox(0, USER_NAME, QStringLiteral("&User Name:"));
    AddPasswordBox(1, USER_PASSWORD, QStringLiteral("&Password:"));
    // The confirmation belongs to no column of its own, so Values() leaves it out and
    // ValidateFields reads it from txtConfirm_.
    txtConfirm_ = AddUnboundBox(QStringLiteral("txtConfirm"), QStringLiteral("&Confirm Password:"), USER_PASSWORD, true);
    AddMemoBox(2, REMARKS, QStringLiteral("Re&marks:"), QStringLiteral("Any notes you wish to make about this User"));
    FinishControls();
}

void frmUser::Register()
{
    PaneRegistry::Register<frmUser>(QStringLiteral("frmUser"),
                                    {.displayValues = 2, .editValues = 2, .toolbar = QStringLiteral("tbrUser")});
}

UserSql::Values frmUser::Values() const { return {Text(USER_NAME), Text(USER_PASSWORD), Text(REMARKS)}; }

// ---- Keys and titles ----

QString frmUser::CalcParentKey() const { return SecurityKeys::UsersFolder(DataSource()); }

QString frmUser::NodeKeyFor(const QString &key) const { return SecurityKeys::User(DataSource(), key); }

QString frmUser::ViewTitle() const { return RowKey() + QStringLiteral(" - User Properties"); }
QString frmUser::AddTitle() const { return QStringLiteral("Add New User to ") + DataSource(); }
QString frmUser::EditTitle() const { return RowKey() + QStringLiteral(" - Edit User Properties"); }
QString frmUser::DeleteTitle() const { return RowKey() + QStringLiteral(" - Delete User"); }

// ---- Loading ----

void frmUser::Filled()
{
    // No key means a new user, who has no stored password for blanks to stand for. A stored user
    // gets them in both boxes, since ValidateFields compares the two.
    if (RowKey().isEmpty())
        ClearPassword(USER_PASSWORD, txtConfirm_);
    else
        ShowPasswordBlanks(USER_PASSWORD, txtConfirm_);
}

// ---- Statements ----

QString frmUser::SelectSql() const { return UserSql::SelectUser(RowKey()); }

QString frmUser::InsertSql() const { return UserSql::InsertUser(Values()); }

QString frmUser::UpdateSql() const
{
    UserSql::Values values = Values();
    // The row is addressed by the pane's key, not by the text in the name box: a new name is
    // Rename's work, not this statement's.
    values.userName = RowKey();
    // An untouched box still holds the blanks that Filled put there, and they must not be stored
    // as a password.
    if (!UserRecord::PasswordTyped(values.password))
        values.password.clear();
    return UserSql::UpdateUser(values);
}

// Typing a name and then the old one again is no rename: the row keeps its
// password and its privileges stay where they are.
bool frmUser::Rename(const QString &oldKey, const QString &newKey)
{
    // Cleared first, so that neither an unchanged name nor a failed update leaves an older name
    // for AfterEdit to act on.
    renamedFrom_.clear();
    if (oldKey == newKey)
        return true;
    if (!modUpdate::UpdateUser(DataSource(), oldKey, newKey))
        return false;
    // Set only once the update has succeeded. From ANN to BOB it holds ANN, and AfterEdit rekeys
    // ANN's nodes to BOB; from ANN to ANN it stays empty and AfterEdit does nothing.
    renamedFrom_ = oldKey;
    return true;
}

QString frmUser::RenameKind() const { return QStringLiteral("User"); }

// The keys of the user's privileges are read before the pane's change opens
// its transaction, where a data source may hold every one of them at once;
// a name typed back is no rename and reads none.
std::shared_ptr<void> frmUser::BeforeRenameChange(const QString &oldKey, const QString &newKey)
{
    if (oldKey == newKey)
        return {};
    // The batches are built from the old name, which the user still has at this point. The
    // shared_ptr<void> hides the type but keeps its deleter, so the object is destroyed properly
    // with its last holder.
    return std::make_shared<RenameBordersAhead>(Db(), modUpdate::UserBatches(oldKey));
}

QStringList frmUser::DeleteSql() const { return UserSql::DeleteUser(RowKey()); }

// The user's privilege nodes leave the tree one by one, as the user's own
// node does: the folders around them stay as the person opened them. The
// users grid shows, its folder selected.
bool frmUser::CommitDelete()
{
    if (RefuseDelete(DeleteStep::Commit))
        return false;
    const QString routine = Routine("tbr_ButtonClick");
    // Read before the statements run: they delete the privileges along with the user, and the
    // places could not be found afterwards.
    const QList<ShownPrivileges::Place> places =
        ShownPrivileges::Read(Db(), routine, DataSource(), RowKey(), RowKey());
    if (!RunStatements(routine, DeleteSql()))
        return false;
    if (Router())
        Router()->PaneDisplay(points().parentGrid, ParentValues());
    // The tree changes only after the statements have succeeded, so a failed delete leaves the
    // nodes in place.
    TreeSync::Remove(CalcNodeKey());
    for (const ShownPrivileges::Place &place : places)
        TreeSync::Remove(ShownPrivileges::Key(DataSource(), place, RowKey()));
    return true;
}

// ---- Checks ----

bool frmUser::Renaming() const { return CurrentMode() == Mode::Adding || Text(USER_NAME) != LoadedKey(); }

bool frmUser::ValidateFields()
{
    const QString routine = Routine("ValidateFields");
    ProcedureScope scope(routine);
    const UserSql::Values values = Values();
    QString sql;
    std::optional<UserRecord::Failure> failure;
    if (!StandardHandler::RunStep(routine, sql, [&] {
            failure = UserRecord::CheckName(values.userName, RowKey(), [&](const QString &name) {
                const NameListing users = UserSql::UserNames();
                sql = users.Sql();
                return users.Holds(Db(), name, RowKey());
            });
        }))
        return false;
    if (failure) {
        Refuse(failure->message, failure->focus);
        return false;
    }
    // Asked when the name is new and no password was typed: for an added user, or for ANN changed
    // to BOB, but not for ANN with only new remarks. Confirming returns the person to the password
    // box; declining goes on to the next check.
    if (Renaming() && !UserRecord::PasswordTyped(values.password) && Confirm(UserRecord::BlankPasswordQuestion())) {
        FocusColumn(USER_PASSWORD);
        return false;
    }
    if (const auto mismatch = UserRecord::CheckConfirmation(values.password, txtConfirm_->text(), USER_PASSWORD)) {
        Refuse(mismatch->message, mismatch->focus);
        return false;
    }
    return true;
}

bool frmUser::RefuseDelete(DeleteStep step)
{
    // A result of true means the delete is refused and the person has already been told, so the
    // caller has only to stop.
    if (!UserRecord::IsAdmin(Text(USER_NAME)))
        return false;
    if (step == DeleteStep::Question)
        Prompt::Current().MsgBox(UserRecord::AdminDeleteWarning(), Prompt::OkOnly, Prompt::Critical, AppInfo::Title());
    else
        Prompt::Current().MsgBox(UserRecord::AdminDeleteRefusal(), Prompt::OkOnly, Prompt::Information,
                                 AppInfo::Title());
    return true;
}

bool frmUser::RefuseRename(const QString &oldKey, const QString &newKey)
{
    // Only a change away from ADMIN is refused; a new text that IsAdmin still accepts passes.
    if (!UserRecord::IsAdmin(oldKey) || UserRecord::IsAdmin(newKey))
        return false;
    Prompt::Current().MsgBox(UserRecord::AdminRenameRefusal(), Prompt::OkOnly, Prompt::Information, AppInfo::Title());
    SetText(USER_NAME, QLatin1String(CatalogSchema::AdminUser));
    FocusColumn(USER_NAME);
    return true;
}

// ---- The tree ----

void frmUser::AfterAdd() { TreeSync::Select(CalcParentKey()); }

// A new user starts with a name, as a new file does.
QString frmUser::OpeningFocus(Mode mode) const { return mode == Mode::Adding ? USER_NAME : QString(); }

void frmUser::AfterEdit()
{
    if (renamedFrom_.isEmpty())
        return;
    RekeyPrivilegeNodes(renamedFrom_, RowKey());
    renamedFrom_.clear();
}

// The user's nodes under privilege folders the tree holds follow the new
// name; folders not in the tree read it when they are next expanded.
void frmUser::RekeyPrivilegeNodes(const QString &oldName, const QString &newName)
{
    // The catalog has the new name by now while the tree's nodes still carry the old one, so both
    // are passed.
    const QList<ShownPrivileges::Place> places =
        ShownPrivileges::Read(Db(), Routine("tbr_ButtonClick"), DataSource(), newName, oldName);
    for (const ShownPrivileges::Place &place : places)
        TreeSync::Rekey(ShownPrivileges::Key(DataSource(), place, oldName),
                        ShownPrivileges::Key(DataSource(), place, newName), newName);
}
