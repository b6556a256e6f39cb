#include "core/catalog/DatabaseSql.h"

#include "core/CatalogSchema.h"
#include "core/modDatabase.h"

namespace DatabaseSql {

namespace {

QString Literal(const QString &value) { return QLatin1Char('\'') + modDatabase::SQLQuote(value) + QLatin1Char('\''); }

}

QString SelectDatabase(const QString &database)
{
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_DB ") + QStringLiteral("WHERE DATABASE_NAME = ") +
           Literal(database);
}

QString FindDatabaseQuery(const QString &database)
{
    return QStringLiteral("SELECT DATABASE_NAME ") + QStringLiteral("FROM KX_DB ") +
           QStringLiteral("WHERE DATABASE_NAME = ") + Literal(database);
}

QString DriverListQuery()
{
    return QStringLiteral("SELECT DRIVER_NAME ") + QStringLiteral("FROM KX_DRIVER ") +
           QStringLiteral("WHERE DRIVER_NAME <> '' ") + QStringLiteral("AND DRIVER_NAME <> ") +
           Literal(QLatin1String(CatalogSchema::SystemDriver)) + QLatin1Char(' ') +
           QStringLiteral("ORDER BY DRIVER_NAME ASC");
}

QString InsertDatabase(const Values &values, const FieldInfos &fields)
{
    const QStringList columns = CatalogSchema::Columns(QLatin1String(CatalogSchema::KX_DB));
    const QList<QPair<QString, QString>> byColumn{
        {QStringLiteral("DATABASE_NAME"), values.databaseName},
        {QStringLiteral("DEFAULT_DIRECTORY"), values.defaultDirectory},
        {QStringLiteral("DRIVER_NAME"), values.driverName},
        {QStringLiteral("SETUP_PROCEDURE"), values.setupProcedure},
        {QStringLiteral("CONNECT_STRING"), values.connectString},
        {QStringLiteral("REMARKS"), values.remarks},
        {QStringLiteral("DISPLAY_NAME"), values.displayName}};
    QList<modDatabase::ColumnValue> row;
    for (const QString &column : columns)
        for (const auto &[name, value] : byColumn)
            if (name == column)
                row.append({column, value});
    return modDatabase::BuildInsert(row, fields, QLatin1String(CatalogSchema::KX_DB));
}

QString UpdateDatabase(const Values &values)
{
    return QStringLiteral("UPDATE KX_DB SET ") + QStringLiteral("DISPLAY_NAME = ") + Literal(values.displayName) +
           QStringLiteral(", ") + QStringLiteral("DEFAULT_DIRECTORY = ") + Literal(values.defaultDirectory) +
           QStringLiteral(", ") + QStringLiteral("DRIVER_NAME = ") + Literal(values.driverName) +
           QStringLiteral(", ") + QStringLiteral("SETUP_PROCEDURE = ") + Literal(values.setupProcedure) +
           QStringLiteral(", ") + QStringLiteral("CONNECT_STRING = ") + Literal(values.connectString) +
           QStringLiteral(", ") + QStringLiteral("REMARKS = ") + Literal(values.remarks) + QLatin1Char(' ') +
           QStringLiteral("WHERE DATABASE_NAME = ") + Literal(values.databaseName);
}

QList<Step> DeleteDatabase(const QString &database)
{
    const QString spaced = QStringLiteral("DATABASE_NAME = ") + Literal(database);
    const QString tight = QStringLiteral("DATABASE_NAME =") + Literal(database);
    return {{QStringLiteral("Deleting Database"), modDatabase::BuildDelete(QStringLiteral("KX_DB"), spaced)},
            {QStringLiteral("Deleting Tables"), modDatabase::BuildDelete(QStringLiteral("KX_TABLE"), tight)},
            {QStringLiteral("Deleting Columns"), modDatabase::BuildDelete(QStringLiteral("KX_COLUMN"), tight)},
            {QStringLiteral("Deleting Database Privileges"),
             modDatabase::BuildDelete(QStringLiteral("KX_DBPRV"), spaced)},
            {QStringLiteral("Deleting Table Privileges"),
             modDatabase::BuildDelete(QStringLiteral("KX_TBLPRV"), spaced)}};
}

}
