#pragma once

#include "core/catalog/ColumnSql.h"
#include "core/dao/Database.h"
#include "core/dao/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// A table definition made from a file definition: one KX_TABLE row, and one
// KX_COLUMN row for every field whose local type the data source knows,
// with the column's SQL type and sizes worked out from that local type.
// Names reach the queries through SQLQuote; the rows are written with their
// values bound. Every number taken from a row is checked to be one before it
// is written, and a Null is written NULL.
namespace FileToTable {

// What the wizard collected.
struct Request {
    QString file;
    QString database;
    QString tableName;
    QString displayName;
    QString fileSpecification;
    QString remarks;
};

// The files a table may be made from, by name; the thirteen files of the
// catalog itself only when systemFiles is set.
QString FileListQuery(bool systemFiles);
// How many fields the file has, in the column COLUMN_COUNT.
QString FieldCountQuery(const QString &file);
// The file's fields, by offset and then name.
QString FieldsQuery(const QString &file);
QString LocalTypeQuery(const QVariant &localTypeName);
QString SqlTypeQuery(const QVariant &sqlTypeName);

// A row the generation writes: one value per column, a text as it stands, a
// number as its checked text or a Null.
struct Row {
    QString table;
    QStringList columns;
    QList<QVariant> values;
    // Per column: whether it is written as a text; a missing text is empty.
    QList<bool> text;

    // The INSERT as an error shows it: each text quoted, each number bare, a
    // Null as NULL.
    QString Statement() const;
};

// The table row; fieldCount counts every field, skipped ones included.
Row TableRow(const Request &request, int fieldCount);
QString InsertTable(const Request &request, int fieldCount);

// A field name as a column name: every "-" becomes "_".
QString ColumnName(const QString &fieldName);

// A column's length and precision; a Null stays Null.
struct Sizes {
    QVariant length;
    QVariant precision;
};

// The rule of the field's local type (compared exactly): the field's own
// length for the text and zoned kinds, one or two less for the kinds that
// keep a marker byte or two, else the SQL type's sizes. sqlTypeName is the
// local type's own SQL type. A size outside -32768..32767 or not a whole
// number raises an overflow or a type mismatch.
Sizes SizesFor(const QString &localTypeName, const QVariant &fieldLength, const QString &sqlTypeName,
               const QVariant &typeLength, const QVariant &typePrecision);

// The column row of the field at field's current row; sqlType is at the
// KX_SQLDT row of the local type's own SQL type, whose attributes the
// column takes. A field with a scale becomes a DOUBLE column.
Row ColumnRow(const Request &request, const Recordset &field, const Recordset &sqlType);

// The most fields a table can be made from: a table's column count and its
// columns' numbers are small integers.
inline constexpr qint64 MostFields = ColumnSql::MaxColumnNumber;

// The messages of the generation.
QString NoTableNameMessage();
QString NoFieldsMessage(const QString &file);
QString TooManyFieldsMessage(const QString &file);
QString TableExistsMessage(const QString &database, const QString &table);
QString SkippedFieldMessage(const QString &localType, const QString &file, const QString &field,
                            const QString &dataSource);

enum class Outcome {
    Created,
    NoTableName, // nothing read, nothing written
    NoFields,    // the file has no fields; nothing written
    TooManyFields, // the file has more fields than MostFields; nothing written
    TableExists, // the database holds a table of that name in any case; nothing written
    Failed       // the user chose Ignore after a failure; nothing written
};

struct Hooks {
    // Before each field is worked on: its status text, its place (from 0)
    // and the number of fields.
    std::function<void(const QString &status, int index, int count)> field;
    // A field whose local type the data source does not know gets no
    // column; the message says so.
    std::function<void(const QString &message)> skipped;
};

// Writes the table and its columns as one catalog change: all of it stands
// or none. Failures go to the error dialog under routine, with the
// statement being run.
Outcome Generate(Database &db, const Request &request, const QString &routine, const Hooks &hooks = {});

}
