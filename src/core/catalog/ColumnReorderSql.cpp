/*
 * Builds the SQL that lists a table's columns in a chosen order and writes their new numbers back.
 * The order of the names handed to Renumber decides the numbers, so a list from ColumnNamesQuery
 * can be passed on once it is arranged. Renumber gives CatalogRenumber the same update in two
 * forms, one with placeholders and one as finished text from RenumberColumn; a change to the
 * condition of one must be made in the other.
 */
#include "core/catalog/ColumnReorderSql.h"

#include "core/CatalogSchema.h"
#include "core/catalog/CatalogRenumber.h"
#include "core/modDatabase.h"

namespace ColumnReorderSql {

namespace {

using modDatabase::SQLLiteral;

}

QString ColumnNamesQuery(const QString &database, const QString &table, ListOrder order)
{
    // The offset belongs to the field, so the query goes from the column to its table, and from
    // the table's FILE_NAME to the field of the same name. Columns with equal offsets follow each
    // other by name, ascending in both directions.
    if (order == ListOrder::Offset || order == ListOrder::OffsetDescending) {
        // A special column whose field name happens to match a field of the
        // file would otherwise be numbered like an ordinary one.
        return QStringLiteral("SELECT KX_COLUMN.COLUMN_NAME FROM KX_COLUMN, KX_FIELD, KX_TABLE ") +
               QStringLiteral("WHERE KX_COLUMN.DATABASE_NAME = KX_TABLE.DATABASE_NAME AND ") +
               QStringLiteral("KX_COLUMN.TABLE_NAME = KX_TABLE.TABLE_NAME AND ") +
               QStringLiteral("KX_FIELD.FIELD_NAME = KX_COLUMN.FIELD_NAME AND ") +
               QStringLiteral("KX_FIELD.FILE_NAME = KX_TABLE.FILE_NAME AND ") +
               QStringLiteral("KX_COLUMN.COLUMN_TYPE = 0 AND ") + QStringLiteral("KX_TABLE.DATABASE_NAME=") +
               SQLLiteral(database) + QStringLiteral(" AND ") + QStringLiteral("KX_TABLE.TABLE_NAME=") + SQLLiteral(table) +
               (order == ListOrder::Offset ? QStringLiteral(" ORDER BY KX_FIELD.OFFSET, KX_COLUMN.COLUMN_NAME")
                                           : QStringLiteral(" ORDER BY KX_FIELD.OFFSET DESC, KX_COLUMN.COLUMN_NAME"));
    }
    // OrdinaryColumnsOnly brings its own AND, so it can only follow a condition that already
    // stands.
    return QStringLiteral("SELECT COLUMN_NAME ") + QStringLiteral("FROM KX_COLUMN ") +
           QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database) + QLatin1Char(' ') +
           QStringLiteral("AND TABLE_NAME = ") + SQLLiteral(table) + QLatin1Char(' ') + CatalogSchema::OrdinaryColumnsOnly() +
           QLatin1Char(' ') +
           (order == ListOrder::Name ? QStringLiteral("ORDER BY COLUMN_NAME ASC")
                                     : QStringLiteral("ORDER BY COLUMN_NUMBER DESC"));
}

QString RenumberColumn(const QString &database, const QString &table, const QString &column, int number)
{
    return QStringLiteral("UPDATE KX_COLUMN ") + QStringLiteral("SET COLUMN_NUMBER = ") +
           modDatabase::SQLBareNumber(number) + QLatin1Char(' ') + QStringLiteral("WHERE DATABASE_NAME = ") +
           SQLLiteral(database) + QLatin1Char(' ') + QStringLiteral("AND TABLE_NAME = ") + SQLLiteral(table) +
           QLatin1Char(' ') + QStringLiteral("AND COLUMN_NAME = ") + SQLLiteral(column) + QLatin1Char(' ') +
           CatalogSchema::OrdinaryColumnsOnly();
}

bool Renumber(Database &db, const QString &routine, const QString &database, const QString &table,
              const QStringList &columns, const std::function<void(const QString &)> &status)
{
    // The placeholders stand in the order number, database, table, column; the fixed list fills
    // the middle two. The lambda holds references to the parameters, so the statement must not
    // outlive this call.
    const CatalogRenumber::Statement renumber{
        QStringLiteral("UPDATE KX_COLUMN SET COLUMN_NUMBER = ? ") +
            QStringLiteral("WHERE DATABASE_NAME = ? AND TABLE_NAME = ? ") + QStringLiteral("AND COLUMN_NAME = ? ") +
            CatalogSchema::OrdinaryColumnsOnly(),
        {database, table},
        [&](const QString &column, int number) { return RenumberColumn(database, table, column, number); }};
    return CatalogRenumber::InListOrder(db, routine, renumber, columns, status);
}

}
