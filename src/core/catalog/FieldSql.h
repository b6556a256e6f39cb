#pragma once

#include "core/NameListing.h"
#include "core/dao/Database.h"
#include "core/dao/Recordset.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The KX_FIELD statements of the field editors: the field record pane, its
// commands and the reorder dialog. Every name is quoted here and every number
// is checked before it is written bare.
namespace FieldSql {

// The twelve columns of a field row as the pane's boxes hold them.
struct Values {
    QString fileName;
    QString fieldNumber;
    QString fieldName;
    QString localTypeName;
    QString offset;
    QString length;
    QString precision;
    QString scale;
    QString encrypted;
    QString format;
    QString defaultValue;
    QString remarks;
};

// A whole number typed or pasted into a box, when it is one and lies within
// low and high; a fraction, a sign alone, stray characters or a value beyond
// the bounds give nullopt.
std::optional<int> WholeNumber(const QString &text, int low, int high);

QString SelectField(const QString &file, const QString &field);
// The file's numbers, highest first (FIELD_NUMBER).
QString NextFieldNumberQuery(const QString &file);
// The lengths of the fields numbered below number, in "NextOffset".
QString NextOffsetQuery(const QString &file, int number);
// The names the check before a field is added or renamed looks in: the
// file's fields.
NameListing FieldNames(const QString &file);
QString NumberInUseQuery(const QString &file, int number);
// The same, leaving out the row stored under ownName: a row never collides
// with its own number, however the number is written.
QString NumberUsedByOtherQuery(const QString &file, int number, const QString &ownName);

// Every column in the catalog's order, by the column types in fields (the
// descriptions of KX_FIELD).
QString InsertField(const Values &values, const FieldInfos &fields);
// Every column but the name and the offset, which only a re-keying changes,
// of the row values.fieldName of values.fileName.
QString UpdateField(const Values &values);
QString DeleteField(const QString &file, const QString &field);

// The tables of every database that present the file (DATABASE_NAME,
// TABLE_NAME).
QString TablesUsingFileQuery(const QString &file);
// The columns of one table that map the field.
QString ColumnsUsingFieldQuery(const QString &database, const QString &table, const QString &field);

// The length the text columns that map a field take from it: the length
// less one or two for the two counted string types, otherwise the greater
// of length and precision. nullopt when length or precision is no whole
// number of 16 bits, or the result leaves that range.
std::optional<int> ColumnLength(const QString &localType, const QString &length, const QString &precision);
// Gives the VARCHAR and CHAR columns of the table that map the field that
// length as length and precision.
QString CascadeLength(const QString &database, const QString &table, const QString &field, int length);

// ---- The fields grid ----

// The grid's eleven columns of the file's fields, by name or by offset.
QString FieldsGridQuery(const QString &file, bool byOffset);
// Every column but the name, of the row stored as origFieldName of
// values.fileName; the numbers are written bare.
QString GridUpdateField(const Values &values, const QString &origFieldName);
// The whole row, the numbers written bare.
QString GridInsertField(const Values &values);
// Commits a grid row as one catalog change under routine. The new row
// (origFieldName empty) is inserted; a renamed row is re-keyed as the record
// pane re-keys it (see RenameField) before its own columns are updated; any
// other row is updated by its stored name. A number that is none fails the
// commit before anything is written.
bool CommitGridRow(Database &db, const QString &dsn, const Values &values, const QString &origFieldName,
                   bool keyChanged, const QString &routine);

// The re-keying of a field of file, by the record pane and the grid alike:
// the row takes the new name and the offset given (0 when it is no whole
// number from 0 on), and the columns that map the field through the tables
// presenting the file take the new name, all as one catalog change of the
// data source. True when it stands.
bool RenameField(const QString &dsn, const QString &file, const QString &oldField, const QString &newField,
                 const QString &offset);

// The names of the file's fields in one of the orders the reorder dialog
// offers.
enum class ListOrder { Number, Name, Offset };
QString FieldNamesQuery(const QString &file, ListOrder order);
// Gives the field its place in the file's order.
QString RenumberField(const QString &file, const QString &field, int number);
// Numbers the named fields of the file 1, 2, 3 ... in the order given, as
// one catalog change reported under routine; status is told each field
// before it is written. True when every number stands; after a failure the
// old numbers stay where the data source has transactions.
bool RenumberFields(Database &db, const QString &routine, const QString &file, const QStringList &fields,
                    const std::function<void(const QString &)> &status = {});

}
