#pragma once

#include "core/RenameBordersAhead.h"

#include <QList>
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

// The rows that the rename of a file, a table, a user or a database reads a
// batch at a time, in the cascade's own words: a caller that opens its own change
// around the rename reads their borders before it (RenameBordersAhead) and
// holds them until the change has ended, so that the cascade reads none of
// them inside a transaction. A cascade whose change is its own does so by
// itself.
QList<RenameBordersAhead::Rows> FileBatches(const QString &file);
QList<RenameBordersAhead::Rows> TableBatches(const QString &database, const QString &table);
QList<RenameBordersAhead::Rows> UserBatches(const QString &user);
// A database's: its tables, its privileges and its table privileges. The
// columns and privileges of each table and the table privileges of each
// user are read by the renames of its tables and its database privileges
// inside the change, each as it is reached, so that what is read at once
// does not grow with the database.
QList<RenameBordersAhead::Rows> DatabaseBatches(const QString &database);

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
