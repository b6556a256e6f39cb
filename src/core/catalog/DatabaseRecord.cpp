/*
 * Checks a database row before it is stored and returns the first failure as a message with the
 * column it concerns, or nullopt when the row passes.
 */
#include "core/catalog/DatabaseRecord.h"

namespace DatabaseRecord {

std::optional<RecordFailure> Validate(const DatabaseSql::Values &values, const QString &storedName,
                                      const NameExists &nameExists)
{
    const QString name = QStringLiteral("DATABASE_NAME");
    if (values.databaseName.trimmed().isEmpty())
        return RecordFailure(QStringLiteral("Please give this Database a name."), name);
    // The compare is exact, so changing Sales to SALES also runs the look-up. An unchanged name
    // skips it.
    if (values.databaseName != storedName && nameExists(values.databaseName))
        return RecordFailure(QStringLiteral("This Datasource already contains a Database called '") +
                                 values.databaseName + QLatin1Char('\''),
                             name);
    // Only letter case may differ: display name sales passes for database SALES.
    if (!values.displayName.isEmpty() && values.displayName.toUpper() != values.databaseName.toUpper())
        return RecordFailure(QStringLiteral("The Display Name (if used) MUST match the Database Name (exclusive of case)."),
                             name);
    if (values.driverName.isEmpty())
        return RecordFailure(QStringLiteral("Please select a Driver from the drop down list."),
                             QStringLiteral("DRIVER_NAME"));
    return std::nullopt;
}

}
