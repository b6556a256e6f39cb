#include "core/catalog/TableSql.h"

#include "core/CatalogSchema.h"
#include "core/errors/ProgramErrors.h"
#include "core/modDatabase.h"

namespace TableSql {

namespace {

QString Literal(const QString &value) { return QLatin1Char('\'') + modDatabase::SQLQuote(value) + QLatin1Char('\''); }

QString WhereTable(const QString &database, const QString &table)
{
    return QStringLiteral("WHERE DATABASE_NAME = ") + Literal(database) + QLatin1Char(' ') +
           QStringLiteral("AND TABLE_NAME = ") + Literal(table);
}

// The count as it may stand in a statement; anything else never gets there.
QString CheckedCount(const QString &text)
{
    if (!modDatabase::IsNumber(text))
        ProgramError::Raise(ProgramError::TypeMismatch);
    if (!ColumnCount(text))
        ProgramError::Raise(ProgramError::Overflow);
    return text.trimmed();
}

}

std::optional<int> ColumnCount(const QString &text, int minimum, int maximum)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return minimum <= 0 && 0 <= maximum ? std::optional<int>(0) : std::nullopt;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return static_cast<int>(value);
}

QString SelectTable(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_TABLE ") + WhereTable(database, table) +
           QLatin1Char(' ');
}

QString FindTableQuery(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT TABLE_NAME ") + QStringLiteral("FROM KX_TABLE ") + WhereTable(database, table);
}

QString FileListQuery(bool showSystemFiles)
{
    QString sql = QStringLiteral("SELECT FILE_NAME FROM KX_FILE WHERE FILE_NAME <> ''");
    if (!showSystemFiles) {
        QStringList quoted;
        for (const QString &file : CatalogSchema::SystemFiles())
            quoted << Literal(file);
        sql += QStringLiteral(" AND FILE_NAME NOT IN (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return sql + QStringLiteral(" ORDER BY FILE_NAME ASC");
}

QString CountColumnsQuery(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT COUNT(*) AS COLUMN_COUNT ") + QStringLiteral("FROM KX_COLUMN ") +
           WhereTable(database, table);
}

QString InsertTable(const Values &values, const FieldInfos &fields)
{
    const QList<QPair<QString, QString>> byColumn{{QStringLiteral("DATABASE_NAME"), values.databaseName},
                                                  {QStringLiteral("TABLE_NAME"), values.tableName},
                                                  {QStringLiteral("TABLE_TYPE"), values.tableType},
                                                  {QStringLiteral("FILE_NAME"), values.fileName},
                                                  {QStringLiteral("FILE_SPECIFICATION"), values.fileSpecification},
                                                  {QStringLiteral("NUMBER_COLUMNS"), CheckedCount(values.numberColumns)},
                                                  {QStringLiteral("CRITERIA"), values.criteria},
                                                  {QStringLiteral("REMARKS"), values.remarks},
                                                  {QStringLiteral("DISPLAY_NAME"), values.displayName}};
    QList<modDatabase::ColumnValue> row;
    for (const QString &column : CatalogSchema::Columns(QLatin1String(CatalogSchema::KX_TABLE)))
        for (const auto &[name, value] : byColumn)
            if (name == column)
                row.append({column, value});
    return modDatabase::BuildInsert(row, fields, QLatin1String(CatalogSchema::KX_TABLE));
}

QString UpdateTable(const Values &values)
{
    return QStringLiteral("UPDATE KX_TABLE SET ") + QStringLiteral("DISPLAY_NAME = ") + Literal(values.displayName) +
           QStringLiteral(", ") + QStringLiteral("TABLE_TYPE = ") + Literal(values.tableType) + QStringLiteral(", ") +
           QStringLiteral("FILE_NAME = ") + Literal(values.fileName) + QStringLiteral(", ") +
           QStringLiteral("FILE_SPECIFICATION = ") + Literal(values.fileSpecification) + QStringLiteral(", ") +
           QStringLiteral("NUMBER_COLUMNS = ") + modDatabase::SQLNumber(CheckedCount(values.numberColumns)) +
           QStringLiteral(", ") + QStringLiteral("CRITERIA = ") + Literal(values.criteria) + QStringLiteral(", ") +
           QStringLiteral("REMARKS = ") + Literal(values.remarks) + QLatin1Char(' ') +
           WhereTable(values.databaseName, values.tableName);
}

QString QualifiedTableName(const QString &database, const QString &table)
{
    return database + QLatin1Char('_') + table;
}

QString ColumnReference(const QString &database, const QString &table, const QString &column)
{
    return QualifiedTableName(database, table) + QLatin1Char('.') + column;
}

QString ColumnListQuery(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT COLUMN_NAME ") + QStringLiteral("FROM KX_COLUMN ") +
           QStringLiteral("WHERE DATABASE_NAME = ") + Literal(database) + QStringLiteral(" AND TABLE_NAME = ") +
           Literal(table);
}

QStringList DeleteTable(const QString &database, const QString &table)
{
    const QString db = QStringLiteral("DATABASE_NAME = ") + Literal(database);
    const QString tb = QStringLiteral("TABLE_NAME = ") + Literal(table);
    return {modDatabase::BuildDelete(QStringLiteral("KX_TABLE"), db + QStringLiteral("  AND ") + tb),
            modDatabase::BuildDelete(QStringLiteral("KX_COLUMN"), db + QStringLiteral(" AND ") + tb),
            modDatabase::BuildDelete(QStringLiteral("KX_TBLPRV"), db + QStringLiteral(" AND ") + tb)};
}

}
