#include "core/interchange/FileToTable.h"

#include "core/CatalogChange.h"
#include "core/CatalogSchema.h"
#include "core/catalog/TableSql.h"
#include "core/dao/ProgramErrors.h"
#include "core/errors/StandardHandler.h"
#include "core/modDatabase.h"

#include <QStringList>
#include <limits>
#include <optional>

namespace FileToTable {

namespace {

using modDatabase::SQLLiteral;

bool IsNull(const QVariant &value) { return !value.isValid() || value.isNull(); }

// A number from a row as it stands; NULL for a Null, so that the statement
// keeps its shape.
QString Bare(const QVariant &value)
{
    if (IsNull(value))
        return QStringLiteral("NULL");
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

QString ValueList(const QStringList &values) { return values.join(QStringLiteral(", ")) + QStringLiteral(" )"); }

QVariant Of(const Recordset &row, const char *column) { return row.Fields(QLatin1String(column)).Value(); }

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

QString InsertTable(const Request &request, int fieldCount)
{
    const QStringList values{SQLLiteral(request.database),
                             SQLLiteral(request.tableName),
                             SQLLiteral(QStringLiteral("TABLE")),
                             SQLLiteral(request.file),
                             SQLLiteral(request.fileSpecification),
                             Bare(Small(fieldCount).value()),
                             SQLLiteral(request.remarks),
                             SQLLiteral(request.displayName)};
    return QStringLiteral("INSERT INTO KX_TABLE ") +
           QStringLiteral("(DATABASE_NAME, TABLE_NAME, TABLE_TYPE, FILE_NAME, FILE_SPECIFICATION, NUMBER_COLUMNS, "
                          "REMARKS, DISPLAY_NAME) ") +
           QStringLiteral("VALUES (") + ValueList(values);
}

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

QString InsertColumn(const Request &request, const Recordset &field, const Recordset &sqlType)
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
    const QStringList values{SQLLiteral(request.database),
                             SQLLiteral(request.tableName),
                             Bare(Of(field, "FIELD_NUMBER")),
                             SQLLiteral(columnName),
                             SQLLiteral(fieldName),
                             SQLLiteral(typeName),
                             Bare(sizes.length),
                             Bare(sizes.precision),
                             QStringLiteral("0"),
                             SQLLiteral(Of(field, "DEFAULT_VALUE")),
                             SQLLiteral(Of(field, "REMARKS")),
                             SQLLiteral(columnName),
                             QStringLiteral("1"),
                             Bare(Of(sqlType, "NULLABLE")),
                             Bare(Of(sqlType, "UNSIGNED_ATTRIBUTE")),
                             Bare(Of(sqlType, "MONEY")),
                             Bare(Of(sqlType, "AUTO_INCREMENT")),
                             Bare(Of(sqlType, "CASE_SENSITIVE")),
                             Bare(Of(sqlType, "SEARCHABLE")),
                             QStringLiteral("1"),
                             Bare(Of(sqlType, "RADIX"))};
    return QStringLiteral("INSERT INTO KX_COLUMN ") +
           QStringLiteral("(DATABASE_NAME, TABLE_NAME, COLUMN_NUMBER, COLUMN_NAME, FIELD_NAME, SQL_TYPE_NAME, LENGTH, "
                          "PRECISION, SCALE, DEFAULT_VALUE, REMARKS, DISPLAY_NAME, VISIBLE, NULLABLE, "
                          "UNSIGNED_ATTRIBUTE, MONEY, AUTO_INCREMENT, CASE_SENSITIVE, SEARCHABLE, UPDATABLE, RADIX) ") +
           QStringLiteral("VALUES (") + ValueList(values);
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

    int fieldCount = 0;
    QString sql = FieldCountQuery(request.file);
    if (!StandardHandler::RunStep(routine, sql, [&] {
            fieldCount = Small(db.OpenRecordset(sql).Fields(QStringLiteral("COLUMN_COUNT")).Value()).value_or(0);
        }))
        return Outcome::Failed;
    if (fieldCount == 0)
        return Outcome::NoFields;

    bool exists = false;
    sql = TableSql::FindTableQuery(request.database, request.tableName);
    if (!StandardHandler::RunStep(routine, sql, [&] { exists = !db.OpenRecordset(sql).EOF_(); }))
        return Outcome::Failed;
    if (exists)
        return Outcome::TableExists;

    CatalogChange change(db);
    sql = InsertTable(request, fieldCount);
    change.Run(routine, sql, [&] { db.Execute(sql); });
    Recordset fields;
    sql = FieldsQuery(request.file);
    change.Run(routine, sql, [&] { fields = db.OpenRecordset(sql); });
    for (int index = 0; !change.Failed() && !fields.EOF_(); fields.MoveNext(), ++index) {
        const QString fieldName = fields.Fields(QStringLiteral("FIELD_NAME")).Text();
        const QString fileName = fields.Fields(QStringLiteral("FILE_NAME")).Text();
        if (hooks.field)
            hooks.field(QStringLiteral("Processing File '") + fileName + QStringLiteral("', Field '") + fieldName +
                            QLatin1Char('\''),
                        index, fields.RecordCount());
        const QVariant localTypeName = Of(fields, "LOCAL_TYPE_NAME");
        Recordset localType;
        sql = LocalTypeQuery(localTypeName);
        if (!change.Run(routine, sql, [&] { localType = db.OpenRecordset(sql); }))
            break;
        if (localType.EOF_()) {
            if (hooks.skipped)
                hooks.skipped(SkippedFieldMessage(localTypeName.toString(), fileName, fieldName, db.Name()));
            continue;
        }
        // The column's statement is what a failure of its sizes is shown
        // with, so it is built inside the step that reads the type.
        QString insert;
        sql = SqlTypeQuery(Of(localType, "SQL_TYPE_NAME"));
        if (!change.Run(routine, sql, [&] { insert = InsertColumn(request, fields, db.OpenRecordset(sql)); }))
            break;
        sql = insert;
        change.Run(routine, sql, [&] { db.Execute(sql); });
    }
    return change.Commit(routine) && !change.Failed() ? Outcome::Created : Outcome::Failed;
}

}
