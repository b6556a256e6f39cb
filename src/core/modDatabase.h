#pragma once

#include "core/FormatSQL.h"
#include "core/NameListing.h"
#include "core/dao/Database.h"
#include "core/dao/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The helpers through which every catalog value reaches SQL text. A text is
// quoted here and nowhere else; a number is checked to be one before it is
// written bare.
namespace modDatabase {

// The value's text with every apostrophe doubled; a Null gives the empty
// text. The caller writes the enclosing apostrophes.
QString SQLQuote(const QVariant &value);
// The value as a text literal: SQLQuote between apostrophes.
QString SQLLiteral(const QVariant &value);

// Whether a text may be written bare: an optional sign, digits and at most
// one point, or nothing at all.
bool IsNumber(const QString &text);

// A number as catalog SQL writes it: "0" followed by the value, so that an
// empty value is 0 and -5 is 0-5. A value that is not a number raises a type
// mismatch and is never written.
QString SQLNumber(const QVariant &value);

// A number written as it stands, an empty or Null value as 0; checked as
// SQLNumber checks.
QString SQLBareNumber(const QVariant &value);

// "DELETE FROM table WHERE where"; the caller has quoted the condition.
QString BuildDelete(const QString &table, const QString &where);
// Whether sql is a DELETE that BuildDelete made for table.
bool IsDeleteFrom(const QString &sql, const QString &table);

// Runs the UPDATE or DELETE of one object's row. When it changes no row,
// the object is not in the catalog under the name it was looked for by,
// and the statement fails with "No current record." rather than passing for
// done. A driver that does not tell how many rows changed is trusted.
void ExecuteOnRow(Database &db, const QString &sql);
// Runs one statement that writes a single object's row: an INSERT as it
// stands, an UPDATE or DELETE through ExecuteOnRow.
void ExecuteRowWrite(Database &db, const QString &sql);

struct ColumnValue {
    QString column;
    QString value;
};

// The INSERT of one row: each column with its value, quoted as text or
// written as a number by the column's field type in fields. A column that
// fields does not know, a value that is not a number in a number column, or
// no column at all raises an error to the caller.
QString BuildInsert(const QList<ColumnValue> &values, const FieldInfos &fields, const QString &table);

// The columns (name, type, size) of a catalog table, learned without
// reading any of its rows: the query of every column is described, never
// run; a driver that tells a result only from its run is given a query that
// runs and reads no row. Empty where the driver tells no column either way.
FieldInfos DescribeTable(Database &db, const QString &table);
// The same through the standard handler; a table
// described with no column is reported as a failure. nullopt when the user
// chose Ignore.
std::optional<FieldInfos> FetchFieldInfo(Database &db, const QString &table);
// The descriptions of the named columns of a catalog table, in the order
// named, learned once as FetchFieldInfo learns the table's; a column that the
// table lacks is reported once, as an item not found. nullopt when the user
// chose Ignore.
std::optional<FieldInfos> FetchColumnInfo(Database &db, const QString &table, const QStringList &columns);

// How many characters may be typed for a value of the field.
int FieldMaxLen(const Recordset::Column &field);

// The file a table maps onto, or "" when the table has no row.
QString GetTableFile(Database &db, const QString &database, const QString &table);

// A name that no name of the place holds in any letter case: the base
// without its trailing digits, then that stem with 1, 2, ..., each kept
// within the size of the names' column, counted in characters: a character
// is never cut in half. The place is read once, forward, keeping only the
// names a candidate could be.
QString UniqueName(Database &db, const NameListing &names, const QString &base);

}
