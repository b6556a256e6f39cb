#pragma once

#include <QString>

// The key-change cascades: a renamed catalog object's row is moved to its new
// identity and the new name is carried into every row that refers to it.
// Each cascade is one catalog change (see CatalogChange): a caller that
// wants its own follow-up statements in the same unit opens a CatalogChange
// on the connection's database around the call.
//
// Every cascade returns true when the whole change was made, false when it
// failed (the user answered Ignore somewhere in it, or the data source could
// not be connected); then the change is rolled back where the data source
// has transactions, and the caller skips its own follow-up.
namespace modUpdate {

bool UpdateFile(const QString &dsn, const QString &oldFile, const QString &newFile);
bool UpdateField(const QString &dsn, const QString &oldFile, const QString &newFile, const QString &oldField,
                 const QString &newField, int newOffset);
bool UpdateDatabase(const QString &dsn, const QString &oldDb, const QString &newDb);
bool UpdateTable(const QString &dsn, const QString &oldDb, const QString &newDb, const QString &oldTable,
                 const QString &newTable);
bool UpdateColumn(const QString &dsn, const QString &oldDb, const QString &newDb, const QString &oldTable,
                  const QString &newTable, const QString &oldColumn, const QString &newColumn, int columnType,
                  int columnNumber, const QString &fieldName);
bool UpdateUser(const QString &dsn, const QString &oldUser, const QString &newUser);
bool UpdateDBPRV(const QString &dsn, const QString &oldDb, const QString &newDb, const QString &oldUser,
                 const QString &newUser);
bool UpdateTBLPRV(const QString &dsn, const QString &oldDb, const QString &newDb, const QString &oldTable,
                  const QString &newTable, const QString &oldUser, const QString &newUser);

}
