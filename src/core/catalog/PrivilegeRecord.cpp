/*
 * Decides whether a privilege row's user and security level may be written, giving back the
 * message to show or nullopt when the value passes. The pane checks also name the column to focus,
 * while the grid checks return the text alone. Emptiness is tested first, so hasRow is asked only
 * about a non-empty name. Nothing is trimmed here, and names are compared by exact case.
 */
#include "core/catalog/PrivilegeRecord.h"

#include <QStringList>

namespace PrivilegeRecord {

std::optional<Failure> CheckDatabaseUser(const QString &user, const QString &storedUser, const NameExists &hasRow)
{
    if (user.isEmpty())
        return Failure{QStringLiteral("Please select a Username from the dropdown list."), QStringLiteral("USER_NAME")};
    // The focus stays where it was after this one.
    if (user != storedUser && hasRow(user))
        return Failure{QStringLiteral("User '") + user +
                           QStringLiteral("' already has Database Privileges set for this Database."),
                       QString()};
    return std::nullopt;
}

std::optional<Failure> CheckSecurityLevel(const QString &level)
{
    // Only an empty level is refused; the text is not compared with the words of SecurityLevels.
    if (level.isEmpty())
        return Failure{QStringLiteral("Please select a Secutity Level from the dropdown list"),
                       QStringLiteral("SECURITY_LEVEL")};
    return std::nullopt;
}

std::optional<Failure> CheckTableUser(const QString &user, const QString &storedUser, const NameExists &hasRow)
{
    if (user.isEmpty())
        return Failure{QStringLiteral("Please enter select a Username."), QStringLiteral("USER_NAME")};
    if (user != storedUser && hasRow(user))
        return Failure{QStringLiteral("This Table already has User privileges set for User '") + user +
                           QLatin1Char('\''),
                       QStringLiteral("USER_NAME")};
    return std::nullopt;
}

std::optional<QString> CheckDatabaseGridUser(const QString &user, const QString &origUser, const NameExists &hasRow)
{
    if (user.isEmpty())
        return QStringLiteral("Please select a User Name from the drop down list");
    // A user equal to the stored one skips the lookup, which could otherwise find the row being
    // edited. With origUser "USER1" the cell "USER1" passes unasked, while "User1" goes to hasRow.
    if ((origUser.isEmpty() || origUser != user) && hasRow(user))
        return QStringLiteral("The User Name '") + user + QStringLiteral("' already has privileges set for this Database.");
    return std::nullopt;
}

std::optional<QString> CheckTableGridUser(const QString &user, const QString &origUser, const NameExists &hasRow)
{
    if (user.isEmpty())
        return QStringLiteral("User Name Cannot be blank.");
    if ((origUser.isEmpty() || origUser != user) && hasRow(user))
        return QStringLiteral("This Table already has privileges set for User '") + user + QLatin1Char('\'');
    return std::nullopt;
}

QStringList SecurityLevels() { return {QStringLiteral("DATABASE"), QStringLiteral("TABLE")}; }

}
