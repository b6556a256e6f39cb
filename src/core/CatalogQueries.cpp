/*
 * Builds the SELECT text for each list of names and runs none of it. Names handed in by the caller
 * go through SQLLiteral before they are joined into a condition, and the fixed conditions come
 * from CatalogSchema. The pieces are joined as plain text, so a blank must stay between
 * neighbouring clauses.
 */
#include "core/CatalogQueries.h"

#include "core/CatalogSchema.h"
#include "core/modDatabase.h"

namespace CatalogQueries {

namespace {
using modDatabase::SQLLiteral;
}

// With systemObjects false, the twelve names without KEY are left out, so a file named KEY is
// still listed.
QString Files(bool systemObjects)
{
    // Ends in a blank because either WHERE or ORDER BY follows.
    QString sql = QStringLiteral("SELECT FILE_NAME FROM KX_FILE ");
    if (!systemObjects)
        sql += CatalogSchema::HideSystemFilesWithoutKey() + QLatin1Char(' ');
    return sql + QStringLiteral("ORDER BY FILE_NAME ASC");
}

QString Fields(const QString &file, bool byOffset)
{
    return QStringLiteral("SELECT FIELD_NAME FROM KX_FIELD WHERE FILE_NAME = ") + SQLLiteral(file) + QLatin1Char(' ') +
           (byOffset ? QStringLiteral("ORDER BY OFFSET ASC") : QStringLiteral("ORDER BY FIELD_NAME ASC"));
}

QString Databases(bool systemObjects)
{
    QString sql = QStringLiteral("SELECT DATABASE_NAME FROM KX_DB ");
    // The hiding text is a whole WHERE clause; a second condition would have to be joined with
    // AND.
    if (!systemObjects)
        sql += CatalogSchema::HideSystemDatabase() + QLatin1Char(' ');
    return sql + QStringLiteral("ORDER BY DATABASE_NAME ASC");
}

QString Tables(const QString &database)
{
    return QStringLiteral("SELECT TABLE_NAME FROM KX_TABLE WHERE DATABASE_NAME = ") + SQLLiteral(database) +
           QStringLiteral(" ORDER BY TABLE_NAME ASC");
}

QString Columns(const QString &database, const QString &table)
{
    // OrdinaryColumnsOnly starts with AND, so it must stay behind the WHERE conditions.
    return QStringLiteral("SELECT COLUMN_NAME FROM KX_COLUMN WHERE DATABASE_NAME = ") + SQLLiteral(database) +
           QStringLiteral(" AND TABLE_NAME = ") + SQLLiteral(table) + QLatin1Char(' ') +
           CatalogSchema::OrdinaryColumnsOnly() + QStringLiteral(" ORDER BY COLUMN_NUMBER ASC");
}

QString Users() { return QStringLiteral("SELECT USER_NAME FROM KX_USER ORDER BY USER_NAME ASC"); }

QString DatabasePrivileges(const QString &database)
{
    return QStringLiteral("SELECT USER_NAME FROM KX_DBPRV WHERE DATABASE_NAME = ") + SQLLiteral(database) +
           QStringLiteral(" ORDER BY USER_NAME ");
}

QString TablePrivileges(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT USER_NAME FROM KX_TBLPRV WHERE DATABASE_NAME = ") + SQLLiteral(database) +
           QStringLiteral(" AND TABLE_NAME = ") + SQLLiteral(table) + QStringLiteral(" ORDER BY USER_NAME ");
}

}
