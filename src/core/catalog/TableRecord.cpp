/*
 * Checks the values of a table record before they are stored and reports the first problem as a
 * message with the column to focus. The tests run in a fixed order from the name to the column
 * count, so one call reports one problem. Nothing is changed or written here.
 */
#include "core/catalog/TableRecord.h"

namespace TableRecord {

std::optional<RecordFailure> Validate(const TableSql::Values &values, const QString &storedName,
                                      const NameExists &nameExists, int minColumns, int maxColumns)
{
    if (values.tableName.isEmpty())
        return RecordFailure(QStringLiteral("Please give this Table a name."), QStringLiteral("TABLE_NAME"));
    // The exact comparison comes first, so an unchanged name is never looked up. A change of case
    // alone, "Orders" to "ORDERS", does reach nameExists, which therefore must not count the
    // table's own row.
    if (values.tableName != storedName && nameExists(values.tableName))
        return RecordFailure(QStringLiteral("The Table Name '") + values.tableName +
                                 QStringLiteral("' is already used in the Database."),
                             QStringLiteral("TABLE_NAME"));
    // An empty display name is allowed. For the table "ORDERS" the display name "Orders" passes
    // and "Order" is refused.
    if (!values.displayName.isEmpty() && values.displayName.toUpper() != values.tableName.toUpper())
        return RecordFailure(QStringLiteral("The Display Name MUST match the Table Name (exclusive of case) or be Null."),
                             QStringLiteral("DISPLAY_NAME"));
    if (values.tableType.isEmpty())
        return RecordFailure(QStringLiteral("Please select a Table Type from the dropdown list"),
                             QStringLiteral("TABLE_TYPE"));
    if (values.fileSpecification.isEmpty())
        return RecordFailure(QStringLiteral("Please enter a file specification for this Table."),
                             QStringLiteral("FILE_SPECIFICATION"));
    if (values.fileName.isEmpty())
        return RecordFailure(QStringLiteral("Please select a file name from the drop down list."),
                             QStringLiteral("FILE_NAME"));
    // The same bounds go to the test and to the message, so the range shown is the range applied.
    // A blank count is read as 0 and passes when the bounds include 0.
    if (!TableSql::ColumnCount(values.numberColumns, minColumns, maxColumns))
        return RecordFailure(TableSql::ColumnCountRangeMessage(minColumns, maxColumns),
                             QStringLiteral("NUMBER_COLUMNS"));
    return std::nullopt;
}

}
