#include "core/interchange/FileToTable.h"

#include "core/CatalogChange.h"
#include "core/CatalogSchema.h"
#include "core/RowWriter.h"
#include "core/catalog/TableSql.h"
#include "core/dao/Database.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/StandardHandler.h"
#include "core/modDatabase.h"

#include <QHash>
#include <QStringList>
#include <limits>
#include <optional>

namespace FileToTable {

namespace {

using modDatabase::SQLLiteral;

bool IsNull(const QVariant &value) { return !value.isValid() || value.isNull(); }

// A number from a row as it stands, checked to be one; a Null stays Null.
QVariant Checked(const QVariant &value)
{
    if (IsNull(value))
        return {};
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || !modDatabase::IsNumber(text))
        ProgramError::Raise(ProgramError::TypeMismatch);
    return text;
}

// The sizes are small integers in the catalog; anything else is refused
// before it is written.
std::optional<int> Small(const QVariant &value)
{
    if (IsNull(value))
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || !modDatabase::IsNumber(text))
        ProgramError::Raise(ProgramError::TypeMismatch);
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || number != static_cast<double>(static_cast<long long>(number)))
        ProgramError::Raise(ProgramError::TypeMismatch);
    if (number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
        ProgramError::Raise(ProgramError::Overflow);
    return static_cast<int>(number);
}

QVariant Less(const QVariant &value, int by)
{
    const std::optional<int> number = Small(value);
    if (!number)
        return {};
    return Small(*number - by).value();
}

QVariant Of(const Recordset &row, const char *column) { return row.Fields(QLatin1String(column)).Value(); }

// Builds a row value by value, in the order of its columns.
class RowBuilder {
public:
    RowBuilder(const char *table, QStringList columns) : row_{QLatin1String(table), std::move(columns), {}, {}} {}

    // A missing text is written as the empty text, not as NULL.
    RowBuilder &Text(const QVariant &value)
    {
        row_.values << QVariant(IsNull(value) ? QStringLiteral("") : value.toString());
        row_.text << true;
        return *this;
    }
    RowBuilder &Number(const QVariant &value)
    {
        row_.values << Checked(value);
        row_.text << false;
        return *this;
    }
    Row Built() const { return row_; }

private:
    Row row_;
};

// Writes the generation's rows through the bound path; a table's layout is
// read once, when its first row is written.
class BoundRows {
public:
    explicit BoundRows(Database &db) : db_(db), writer_(db) {}

    void Insert(const Row &row)
    {
        auto shape = shapes_.constFind(row.table);
        if (shape == shapes_.cend()) {
            const FieldInfos fields =
                db_.OpenRecordset(QStringLiteral("SELECT * FROM ") + row.table + QStringLiteral(" WHERE 1 = 0"))
                    .Columns();
            shape = shapes_.insert(row.table, writer_.Shape(row.table, row.columns, fields));
        }
        writer_.Insert(writer_.CheckedOrNull(*shape, row.values));
    }

private:
    Database &db_;
    RowWriter writer_;
    QHash<QString, int> shapes_;
};

// The rows of the types the fields name, by the query that reads them: a
// file names few types for many fields, so each is read once. A type that
// was not found is read again when asked for, so that a retry after the
// catalog was mended finds it.
class TypeRows {
public:
    explicit TypeRows(Database &db) : db_(db) {}

    Recordset Read(const QString &query)
    {
        const auto known = found_.constFind(query);
        if (known != found_.cend())
            return *known;
        Recordset rows = db_.OpenRecordset(query);
        if (!rows.EOF_())
            found_.insert(query, rows);
        return rows;
    }

private:
    Database &db_;
    QHash<QString, Recordset> found_;
};

// The file's fields read forward, one at a time, while their columns are
// written: a file of any size costs one field's row. The rows go to
// KX_COLUMN, never to KX_FIELD, so the fields read are the file's as they
// stood. A read that failed let its statement go: a retry reads the fields
// afresh and passes over those already worked on.
class FieldRows {
public:
    FieldRows(Database &db, QString query) : db_(db), query_(std::move(query)) {}

    const QString &Query() const { return query_; }

    // Makes the field at place (from 0) the current one; false past the
    // last field.
    bool Next(int place)
    {
        const bool afresh = !cursor_ || broken_;
        // Until the field is read: a failure on the way leaves the cursor
        // to be opened again.
        broken_ = true;
        if (afresh) {
            cursor_.reset();
            cursor_.emplace(db_.OpenCursor(query_, ReadColumns()));
            for (int passed = 0; passed < place; ++passed)
                cursor_->Next();
        }
        const bool more = cursor_->Next();
        broken_ = false;
        if (!more) {
            current_ = Recordset();
            return false;
        }
        Recordset::Row values;
        values.reserve(cursor_->Columns().size());
        for (qsizetype i = 0; i < cursor_->Columns().size(); ++i)
            values << cursor_->Value(static_cast<int>(i));
        current_ = Recordset(cursor_->Columns(), {values});
        return true;
    }
    // The current field, as a snapshot of its one row.
    const Recordset &Current() const { return current_; }
    // Lets the statement go before the change ends.
    void Close() { cursor_.reset(); }

private:
    // What a field's column and its status are made of; the other columns
    // of the query are not read.
    static QStringList ReadColumns()
    {
        return {QStringLiteral("FILE_NAME"),  QStringLiteral("FIELD_NAME"),    QStringLiteral("FIELD_NUMBER"),
                QStringLiteral("LOCAL_TYPE_NAME"), QStringLiteral("LENGTH"), QStringLiteral("SCALE"),
                QStringLiteral("DEFAULT_VALUE"), QStringLiteral("REMARKS")};
    }

    Database &db_;
    QString query_;
    std::optional<RowCursor> cursor_;
    bool broken_ = false;
    Recordset current_;
};

}

QString Row::Statement() const
{
    QStringList written;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (IsNull(values[i]))
            written << QStringLiteral("NULL");
        else if (text[i])
            written << SQLLiteral(values[i]);
        else
            written << values[i].toString();
    }
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + written.join(QStringLiteral(", ")) + QStringLiteral(" )");
}

QString FileListQuery(bool systemFiles)
{
    QString sql = QStringLiteral("SELECT FILE_NAME ") + QStringLiteral("FROM KX_FILE ");
    if (!systemFiles)
        sql += CatalogSchema::HideSystemFiles() + QLatin1Char(' ');
    return sql + QStringLiteral("ORDER BY FILE_NAME ASC");
}

QString FieldCountQuery(const QString &file)
{
    return QStringLiteral("SELECT COUNT (*) AS COLUMN_COUNT ") + QStringLiteral("FROM KX_FIELD ") +
           QStringLiteral("WHERE FILE_NAME = ") + SQLLiteral(file);
}

QString FieldsQuery(const QString &file)
{
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_FIELD ") + QStringLiteral("WHERE FILE_NAME = ") +
           SQLLiteral(file) + QLatin1Char(' ') + QStringLiteral("ORDER BY OFFSET, FIELD_NAME");
}

QString LocalTypeQuery(const QVariant &localTypeName)
{
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_LOCDT ") +
           QStringLiteral("WHERE LOCAL_TYPE_NAME = ") + SQLLiteral(localTypeName);
}

QString SqlTypeQuery(const QVariant &sqlTypeName)
{
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_SQLDT ") + QStringLiteral("WHERE SQL_TYPE_NAME = ") +
           SQLLiteral(sqlTypeName);
}

Row TableRow(const Request &request, int fieldCount)
{
    return RowBuilder(CatalogSchema::KX_TABLE, {"DATABASE_NAME", "TABLE_NAME", "TABLE_TYPE", "FILE_NAME",
                                                "FILE_SPECIFICATION", "NUMBER_COLUMNS", "REMARKS", "DISPLAY_NAME"})
        .Text(request.database)
        .Text(request.tableName)
        .Text(QStringLiteral("TABLE"))
        .Text(request.file)
        .Text(request.fileSpecification)
        .Number(Small(fieldCount).value())
        .Text(request.remarks)
        .Text(request.displayName)
        .Built();
}

QString InsertTable(const Request &request, int fieldCount) { return TableRow(request, fieldCount).Statement(); }

QString ColumnName(const QString &fieldName)
{
    QString name = fieldName;
    return name.replace(QLatin1Char('-'), QLatin1Char('_'));
}

Sizes SizesFor(const QString &localTypeName, const QVariant &fieldLength, const QString &sqlTypeName,
               const QVariant &typeLength, const QVariant &typePrecision)
{
    static const QStringList ownLength{"STRING",     "SPECIAL-1P", "SPECIAL-2P", "SPECIAL-3P",
                                       "SPECIAL-4P", "SPECIAL-5P"};
    static const QStringList zoned{"NUMERIC", "ZONED", "ZONED-NUM", "ZONED-S", "ZONED-U"};
    if (ownLength.contains(localTypeName))
        return {Less(fieldLength, 0), Less(fieldLength, 0)};
    if (zoned.contains(localTypeName))
        return {Less(fieldLength, 0),
                sqlTypeName == QLatin1String("VARCHAR") ? Less(fieldLength, 0) : Less(typePrecision, 0)};
    if (localTypeName == QLatin1String("ABC-STRING"))
        return {Less(fieldLength, 1), Less(fieldLength, 1)};
    if (localTypeName == QLatin1String("MAGIC-STRING-MEMO"))
        return {Less(fieldLength, 2), Less(fieldLength, 2)};
    return {Less(typeLength, 0), Less(typePrecision, 0)};
}

Row ColumnRow(const Request &request, const Recordset &field, const Recordset &sqlType)
{
    // A snapshot past its end reads as Nulls; a local type whose SQL type
    // has no row is an error, not a column without attributes.
    if (field.EOF_() || sqlType.EOF_())
        ProgramError::Raise(ProgramError::NoCurrentRecord);
    const QString fieldName = field.Fields(QStringLiteral("FIELD_NAME")).Text();
    const QString ownType = sqlType.Fields(QStringLiteral("SQL_TYPE_NAME")).Text();
    const Sizes sizes = SizesFor(field.Fields(QStringLiteral("LOCAL_TYPE_NAME")).Text(), Of(field, "LENGTH"), ownType,
                                 Of(sqlType, "LENGTH"), Of(sqlType, "PRECISION"));
    const std::optional<int> scale = Small(Of(field, "SCALE"));
    const QString typeName = scale && *scale != 0 ? QStringLiteral("DOUBLE") : ownType;
    const QString columnName = ColumnName(fieldName);
    return RowBuilder(CatalogSchema::KX_COLUMN,
                      {"DATABASE_NAME", "TABLE_NAME", "COLUMN_NUMBER", "COLUMN_NAME", "FIELD_NAME", "SQL_TYPE_NAME",
                       "LENGTH", "PRECISION", "SCALE", "DEFAULT_VALUE", "REMARKS", "DISPLAY_NAME", "VISIBLE",
                       "NULLABLE", "UNSIGNED_ATTRIBUTE", "MONEY", "AUTO_INCREMENT", "CASE_SENSITIVE", "SEARCHABLE",
                       "UPDATABLE", "RADIX"})
        .Text(request.database)
        .Text(request.tableName)
        .Number(Of(field, "FIELD_NUMBER"))
        .Text(columnName)
        .Text(fieldName)
        .Text(typeName)
        .Number(sizes.length)
        .Number(sizes.precision)
        .Number(0)
        .Text(Of(field, "DEFAULT_VALUE"))
        .Text(Of(field, "REMARKS"))
        .Text(columnName)
        .Number(1)
        .Number(Of(sqlType, "NULLABLE"))
        .Number(Of(sqlType, "UNSIGNED_ATTRIBUTE"))
        .Number(Of(sqlType, "MONEY"))
        .Number(Of(sqlType, "AUTO_INCREMENT"))
        .Number(Of(sqlType, "CASE_SENSITIVE"))
        .Number(Of(sqlType, "SEARCHABLE"))
        .Number(1)
        .Number(Of(sqlType, "RADIX"))
        .Built();
}

QString NoTableNameMessage() { return QStringLiteral("Please enter a name for the new Table."); }

QString NoFieldsMessage(const QString &file)
{
    return QStringLiteral("File '") + file + QStringLiteral("' does not contain any Fields!");
}

QString TableExistsMessage(const QString &database, const QString &table)
{
    return QStringLiteral("Database '") + database + QStringLiteral("' already contains a Table called '") + table +
           QLatin1Char('\'');
}

QString TooManyFieldsMessage(const QString &file)
{
    return QStringLiteral("A Table was not created from File '") + file + QStringLiteral("'.\r\n") +
           QStringLiteral("It has more Fields than the ") + QString::number(MostFields) +
           QStringLiteral(" Columns a Table can hold.");
}

QString SkippedFieldMessage(const QString &localType, const QString &file, const QString &field,
                            const QString &dataSource)
{
    return QStringLiteral("Unable to find information about the Local Data Type '") + localType +
           QStringLiteral("'\r\n") + QStringLiteral("used in File '") + file + QStringLiteral(", Field '") + field +
           QStringLiteral(".\r\n") + QStringLiteral("This datatype is not supported in Datasource '") + dataSource +
           QStringLiteral("' and the Field has been skipped.");
}

Outcome Generate(Database &db, const Request &request, const QString &routine, const Hooks &hooks)
{
    if (request.tableName.trimmed().isEmpty())
        return Outcome::NoTableName;

    qint64 fieldCount = 0;
    QString sql = FieldCountQuery(request.file);
    if (!StandardHandler::RunStep(routine, sql, [&] {
            const QVariant count = Checked(db.OpenRecordset(sql).Fields(QStringLiteral("COLUMN_COUNT")).Value());
            fieldCount = count.isNull() ? 0 : count.toLongLong();
        }))
        return Outcome::Failed;
    if (fieldCount == 0)
        return Outcome::NoFields;
    if (fieldCount > MostFields)
        return Outcome::TooManyFields;

    bool exists = false;
    const NameListing tables = TableSql::TableNames(request.database);
    sql = tables.Sql();
    if (!StandardHandler::RunStep(routine, sql, [&] { exists = tables.Holds(db, request.tableName); }))
        return Outcome::Failed;
    if (exists)
        return Outcome::TableExists;

    CatalogChange change(db);
    BoundRows rows(db);
    const Row table = TableRow(request, static_cast<int>(fieldCount));
    sql = table.Statement();
    change.Run(routine, sql, [&] { rows.Insert(table); });
    FieldRows fields(db, FieldsQuery(request.file));
    TypeRows types(db);
    for (int index = 0; !change.Failed(); ++index) {
        bool more = false;
        if (!change.Run(routine, fields.Query(), [&] { more = fields.Next(index); }) || !more)
            break;
        const Recordset &field = fields.Current();
        const QString fieldName = field.Fields(QStringLiteral("FIELD_NAME")).Text();
        const QString fileName = field.Fields(QStringLiteral("FILE_NAME")).Text();
        if (hooks.field)
            hooks.field(QStringLiteral("Processing File '") + fileName + QStringLiteral("', Field '") + fieldName +
                            QLatin1Char('\''),
                        index, static_cast<int>(fieldCount));
        const QVariant localTypeName = Of(field, "LOCAL_TYPE_NAME");
        Recordset localType;
        sql = LocalTypeQuery(localTypeName);
        if (!change.Run(routine, sql, [&] { localType = types.Read(sql); }))
            break;
        if (localType.EOF_()) {
            if (hooks.skipped)
                hooks.skipped(SkippedFieldMessage(localTypeName.toString(), fileName, fieldName, db.Name()));
            continue;
        }
        // A failure of the column's sizes is shown with the query of its
        // type, so the row is made inside the step that reads the type.
        Row column;
        sql = SqlTypeQuery(Of(localType, "SQL_TYPE_NAME"));
        if (!change.Run(routine, sql, [&] { column = ColumnRow(request, field, types.Read(sql)); }))
            break;
        sql = column.Statement();
        change.Run(routine, sql, [&] { rows.Insert(column); });
    }
    fields.Close();
    return change.Commit(routine) && !change.Failed() ? Outcome::Created : Outcome::Failed;
}

}
