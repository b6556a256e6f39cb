#pragma once

#include "core/catalog/UserRecord.h"

#include <QString>
#include <optional>

// What may be stored in a KX_DBPRV or KX_TBLPRV row, decided before the
// privilege editors write it.
namespace PrivilegeRecord {

using UserRecord::Failure;
using UserRecord::NameExists;

// The database privilege pane: a user chosen, and one who holds no row on
// the database yet when it differs from storedUser (empty when adding).
std::optional<Failure> CheckDatabaseUser(const QString &user, const QString &storedUser, const NameExists &hasRow);
std::optional<Failure> CheckSecurityLevel(const QString &level);
// The table privilege pane's checks of the same kind.
std::optional<Failure> CheckTableUser(const QString &user, const QString &storedUser, const NameExists &hasRow);

// The grids' checks of the user cell; origUser is the user the row is
// stored under, empty for the new row.
std::optional<QString> CheckDatabaseGridUser(const QString &user, const QString &origUser, const NameExists &hasRow);
std::optional<QString> CheckTableGridUser(const QString &user, const QString &origUser, const NameExists &hasRow);

// The two words a security level may be.
QStringList SecurityLevels();

}
