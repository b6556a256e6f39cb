/*
 * Opens a catalog table and picks columns from its current row, turning failures into
 * RuntimeErrors whose text carries the table's name.
 */
#include "core/TypeCatalogRows.h"

#include "core/dao/Database.h"
#include "core/dao/DriverText.h"
#include "core/dao/ProgramErrors.h"

namespace TypeCatalogRows {

Recordset Open(Database &db, const QString &table, const QString &what)
{
    try {
        return db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table);
    } catch (const RuntimeError &error) {
        // The number and the error list are passed on, so a caller can still tell failures apart;
        // only the description changes.
        throw RuntimeError(error.Number(), QStringLiteral("%1 %2 cannot be read: %3").arg(what, table, error.Description()),
                           error.Errors());
    }
}

Field Column(const Recordset &rows, const QString &table, const char *column)
{
    // Checked before the field is fetched, so that the error can name both table and column.
    if (rows.IndexOf(QLatin1String(column)) < 0)
        throw RuntimeError(ProgramError::ItemNotFound,
                           QStringLiteral("%1 has no column %2.").arg(table, QLatin1String(column)));
    return rows.Fields(QLatin1String(column));
}

void NamedTwice(const QString &table, const QString &name)
{
    throw RuntimeError(ProgramError::KeyAlreadyAssociated,
                       QStringLiteral("%1 holds the type '%2' twice").arg(table, DriverText::ForDisplay(name)));
}

}
