/*
 * Decides whether a user row may be stored and supplies the wording the editors show. The
 * functions keep no state and run no query: the caller passes the name under which the row is
 * stored and a nameExists callback for the lookup. An empty optional means the value passed. The
 * record pane's checks also name the column to focus, while the grid's check returns only a
 * message.
 */
#include "core/catalog/UserRecord.h"

#include "core/CatalogSchema.h"

namespace UserRecord {

bool IsAdmin(const QString &user) { return user == QLatin1String(CatalogSchema::AdminUser); }

std::optional<Failure> CheckName(const QString &name, const QString &storedName, const NameExists &nameExists)
{
    if (name.isEmpty())
        return Failure{QStringLiteral("Please enter a User Name."), QStringLiteral("USER_NAME")};
    // The stored name is compared first, so an unchanged name is never looked up and cannot be
    // refused because of its own row.
    if (name != storedName && nameExists(name))
        return Failure{QStringLiteral("A user called '") + name + QStringLiteral("' already exits in the Datasource.") +
                           QStringLiteral("\r\n") + QStringLiteral("Use a unique name to identify this user."),
                       QStringLiteral("USER_NAME")};
    return std::nullopt;
}

bool PasswordTyped(const QString &password) { return !password.trimmed().isEmpty(); }

std::optional<Failure> CheckConfirmation(const QString &password, const QString &confirm,
                                         const QString &passwordColumn)
{
    // Text of blanks alone counts as no new password, so its confirmation is not compared. The
    // comparison does not trim: "abc" against "abc " fails.
    if (!PasswordTyped(password) || password == confirm)
        return std::nullopt;
    return Failure{QStringLiteral("Password and Confirmation do not match!  Please re-enter the password."),
                   passwordColumn};
}

QString BlankPasswordQuestion()
{
    return QStringLiteral("The password will be re-set to blank unless you specify a new one.") +
           QStringLiteral("\r\n") + QStringLiteral("Do you wish to specify a new password now?");
}

std::optional<QString> CheckGridName(const QString &name, const QString &origName, const NameExists &nameExists)
{
    if (name.isEmpty())
        return QStringLiteral("User Name cannot be blank");
    // The name is not empty here, so a new row, whose origName is empty, is looked up every time.
    if ((origName.isEmpty() || origName != name) && nameExists(name))
        return QStringLiteral("This Datasource already contains a User called '") + name + QLatin1Char('\'');
    return std::nullopt;
}

bool RenameNoticeDue(const QString &name, const QString &origName, const QString &typedPassword)
{
    return name != origName && typedPassword.isEmpty();
}

QString RenameNotice() { return QStringLiteral("User Name has changed - password will be set to blank"); }

QString AdminRenameRefusal() { return QStringLiteral("You cannot change the name of the ADMIN user."); }
QString AdminDeleteRefusal() { return QStringLiteral("You cannot delete the ADMIN User!"); }
QString AdminDeleteWarning() { return QStringLiteral("You cannot delete User 'ADMIN'"); }

}
