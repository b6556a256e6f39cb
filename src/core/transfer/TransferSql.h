#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The statements of the transfers: the listings of a collection on the
// source, the tests on the target, the reads of a source row and the Move's
// deletes. Every name is quoted; every number is checked to be one.
namespace TransferSql {

// The key columns of a catalog table, in the order of its key.
QStringList KeyColumns(const QString &table);
// Every row of a catalog table whose columns hold the names given, in the
// order of its key, which is the order in which the data source lists them
// by a part of the key; the columns given, or all of them.
QString Rows(const QString &table, const QList<std::pair<QString, QString>> &names,
             const QStringList &columns = {});
// The rows of the same, meeting condition too where one is given, whose
// column lies after the name after and up to upTo, in the order of the key:
// a batch of them. A bound not given leaves that side open; the batch open
// at its start takes the rows whose column is Null, which no bound takes.
QString RowsBetween(const QString &table, const QList<std::pair<QString, QString>> &names, const QString &condition,
                    const QString &column, const std::optional<QString> &after,
                    const std::optional<QString> &upTo,
                    const QStringList &columns = {});
// The same for the rows whose column holds any of the names given.
QString RowsAmong(const QString &table, const QString &column, const QStringList &names, const QStringList &columns);

// The condition a listing of files sets: none, or one that leaves the
// system files out unless they are asked for.
QString FilesListed(bool withSystemFiles);
QString FileRow(const QString &file);
// Removes the file only once none of its fields is left in the catalog.
QString DeleteFileWithoutFields(const QString &file);

QString FieldRow(const QString &file, const QString &field);
QString DeleteField(const QString &file, const QString &field);

QString DatabaseRow(const QString &database);
// Removes the database only once none of its tables or privileges is left.
QString DeleteDatabaseWithoutChildren(const QString &database);

QString TableListing(const QString &database);
QString TableRow(const QString &database, const QString &table);
// Removes the table only once none of its columns or privileges is left.
QString DeleteTableWithoutChildren(const QString &database, const QString &table);
// The deletes of a Move that carried whole every table of database whose
// name lies after one name (none: from the first) and up to another (none:
// to the last), as a batch of them was read: their columns and privileges,
// then the tables left without any. Only the rows below a table of the
// range are taken, so that rows that name no table stay as they were.
QStringList DeleteTablesBetween(const QString &database, const std::optional<QString> &after,
                                const std::optional<QString> &upTo);
// What each delete of DeleteTablesBetween below the tables would take, before
// it runs: one count per catalog table below them, over the same range and
// rows, by that table. A data source whose "=" ties to a table rows that the
// Move did not take for the table's would have them deleted with the rest.
QList<std::pair<QString, QString>> CountBelowTablesBetween(const QString &database,
                                                           const std::optional<QString> &after,
                                                           const std::optional<QString> &upTo);
// The names of the tables still in such a range.
QString TablesBetween(const QString &database, const std::optional<QString> &after,
                      const std::optional<QString> &upTo);
QString FileNamed(const QString &file);
// What a delete of this module would take, counted: the same rows by the
// same condition. Every delete here begins "DELETE FROM".
QString CountOf(const QString &deleteStatement);

QString ColumnListing(const QString &database, const QString &table);
QString ColumnRow(const QString &database, const QString &table, const QString &column);
// The column at a place of a table: its type and number, both checked.
QString ColumnAtPlace(const QString &database, const QString &table, const QString &type, const QString &number);
QString DeleteColumnAtPlace(const QString &database, const QString &table, const QString &type,
                            const QString &number);
// A column of that name elsewhere than at the place given (type and number
// empty: anywhere in the table).
QString ColumnNamedElsewhere(const QString &database, const QString &table, const QString &column,
                             const QString &type = {}, const QString &number = {});
QString DeleteColumn(const QString &database, const QString &table, const QString &column);
QString TableFile(const QString &database, const QString &table);
QString FieldOfFile(const QString &file, const QString &field);

QString UserRow(const QString &user);
QString DeleteUser(const QString &user);
QString DeleteUserDatabasePrivileges(const QString &user);
QString DeleteUserTablePrivileges(const QString &user);

QString DatabasePrivilegeRow(const QString &user, const QString &database);
QString DeleteDatabasePrivilege(const QString &user, const QString &database);

QString TablePrivilegeListing(const QString &database, const QString &table);
QString TablePrivilegeRow(const QString &user, const QString &database, const QString &table);
QString DeleteTablePrivilege(const QString &user, const QString &database, const QString &table);

}
