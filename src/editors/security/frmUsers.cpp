/*
 * Lists a data source's users in a grid and commits edits row by row. Display fills the grid, and
 * CaptureKey then notes the stored name of a row in origUserName_. The column refusal, the name
 * rule and the commit all compare against that name, so it must be captured before the cell's text
 * changes; an empty one marks the new row.
 */
#include "editors/security/frmUsers.h"

#include "core/CatalogSchema.h"
#include "core/catalog/UserRecord.h"
#include "core/catalog/UserSql.h"
#include "editors/common/RenameProgress.h"
#include "editors/security/SecurityKeys.h"
#include "shell/kit/PaneRegistry.h"
#include "shell/panes/FlexGrid.h"

#include <QLineEdit>

namespace {

enum Column { UserName = 0, UserPassword, Remarks };

}

frmUsers::frmUsers(QWidget *parent) : GridPane(QStringLiteral("frmUsers"), parent) { AddTextEditor(1, true); }

void frmUsers::Register()
{
    PaneRegistry::Register<frmUsers>(QStringLiteral("frmUsers"),
                                     {.displayValues = 1, .editValues = -1, .toolbar = QStringLiteral("tbrUsers")});
}

int frmUsers::Display(const QStringList &values)
{
    const QString dsn = values.value(0);
    return DisplayGrid(dsn + QStringLiteral(" - Users"), dsn, [&](Database &db) {
        SetTitle(db.Name() + QStringLiteral(" - Users"));
        RefillFrom(db, UserSql::UsersGridQuery());
        // The grid reads the mask in place of the password: the key filter
        // takes the column's own description.
        SetFieldInfo(db.OpenRecordset(UserSql::DescribeUsers()).Columns());
    });
}

QWidget *frmUsers::EditorFor(int col) const { return col == UserPassword ? txtCell(1) : txtCell(); }

// Judged by the stored name, not the cell's text, which may already have been edited.
bool frmUsers::ColumnRefused(int col) const { return col == UserName && UserRecord::IsAdmin(origUserName_); }

bool frmUsers::MaskedColumn(int col) const { return col == UserPassword; }

void frmUsers::CaptureKey(int row) { origUserName_ = grd()->TextMatrix(row, UserName); }

std::optional<QString> frmUsers::CellRule(int row, int col)
{
    if (col != UserName)
        return std::nullopt;
    const QString name = grd()->TextMatrix(row, UserName);
    const std::optional<QString> failure = UserRecord::CheckGridName(
        name, origUserName_,
        [this](const QString &user) { return UserSql::UserNames().Holds(Db(), user, origUserName_); });
    // The notice only informs: the name has passed its check, and the result stays empty, so the
    // edit is accepted.
    if (!failure && UserRecord::RenameNoticeDue(name, origUserName_, TypedSecret()))
        Inform(UserRecord::RenameNotice());
    return failure;
}

bool frmUsers::CommitRow(int row, bool keyChanged)
{
    Q_UNUSED(keyChanged);
    // The password comes from TypedSecret(), because the cell's own text is the mask and would
    // otherwise be written as the password.
    const UserSql::Values values{grd()->TextMatrix(row, UserName), TypedSecret(), grd()->TextMatrix(row, Remarks)};
    const auto commit = [&] {
        return UserSql::CommitGridRow(Dsn(), Db(), values, origUserName_, Routine("EnterCell"));
    };
    // The grid carries a new name, as its commit does, whenever the stored
    // row's name differs from the typed one.
    if (origUserName_.isEmpty() || origUserName_ == values.userName)
        return commit();
    // A named object, so it lives until the commit has returned. ANN changed to BOB comes here; a
    // new row, or ANN with new remarks, has committed above without it.
    const RenameProgress progress(Router(), QStringLiteral("User"), origUserName_, values.userName);
    return commit();
}

QString frmUsers::FolderKey() const { return SecurityKeys::UsersFolder(Dsn()); }

QStringList frmUsers::BlankRow() const { return {QString(), QLatin1String(CatalogSchema::PasswordMask), QString()}; }
