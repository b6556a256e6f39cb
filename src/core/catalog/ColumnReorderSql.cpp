#include "core/catalog/ColumnReorderSql.h"

#include "core/CatalogChange.h"
#include "core/CatalogSchema.h"
#include "core/dao/Database.h"
#include "core/dao/PreparedStatement.h"
#include "core/modDatabase.h"

#include <optional>

namespace ColumnReorderSql {

namespace {

using modDatabase::SQLLiteral;

}

QString ColumnNamesQuery(const QString &database, const QString &table, ListOrder order)
{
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

// Each listed column is given its new number in place: nothing passes
// through a negated number that a failure could leave behind, and the rows
// keep every other value. A table of thousands of columns is renumbered by
// one statement parsed once, its values bound; a failure shows the column's
// own UPDATE, as the user would read it.
bool Renumber(Database &db, const QString &routine, const QString &database, const QString &table,
              const QStringList &columns, const std::function<void(const QString &)> &status)
{
    CatalogChange change(db);
    std::optional<PreparedStatement> renumber;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (status)
            status(columns.at(i));
        const int number = static_cast<int>(i + 1);
        const auto shown = [&] { return RenumberColumn(database, table, columns.at(i), number); };
        const bool stood = change.Run(routine, shown, [&] {
            if (!renumber) {
                renumber.emplace(db.Prepare(QStringLiteral("UPDATE KX_COLUMN SET COLUMN_NUMBER = ? ") +
                                            QStringLiteral("WHERE DATABASE_NAME = ? AND TABLE_NAME = ? ") +
                                            QStringLiteral("AND COLUMN_NAME = ? ") +
                                            CatalogSchema::OrdinaryColumnsOnly()));
                renumber->SetText(1, database);
                renumber->SetText(2, table);
            }
            renumber->SetWhole(0, number);
            renumber->SetText(3, columns.at(i));
            renumber->Run(shown);
        });
        if (!stood)
            break;
    }
    return change.Commit(routine);
}

}
