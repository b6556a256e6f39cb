#pragma once

#include "core/dao/Recordset.h"

#include <QString>
#include <optional>

class Database;
class FlexGrid;

// The helpers of the grid panes: filling a grid from a query, moving its
// cursor to the next or previous cell, and the "Yes"/"No" texts of the catalog's flags.
namespace modGrid {

// Fills grid with a header row made from the query's column names (left
// aligned for text, right for anything else) and one row per record, and
// leaves the cursor on the last cell (on the header when there is no
// record). Gives the query's column descriptions, which a pane whose query
// selects columns of one catalog table can use as that table's fields. A
// failure goes to the error dialog with the SQL: Retry fills again, Ignore
// leaves the grid as far as it got and gives nullopt.
std::optional<FieldInfos> PopulateGrid(FlexGrid *grid, Database &db, const QString &sql);

// The next cell to the right, else column 0 of the next row, else column 0
// of the first data row.
void NextCell(FlexGrid *grid);
// Its mirror: the cell to the left, else the last column of the row
// above, else the last column of the last row.
void PreviousCell(FlexGrid *grid);

// "Yes" for 1, "No" for anything else.
QString YesNo(int value);
// 1 for "YES", "TRUE" or "ON" in any letter case, else 0.
int IsYes(const QString &text);

// The header of a column: COLUMN_NUMBER is headed "Column Number".
QString HeaderText(const QString &columnName);
// The column a header stands for: "Column Number" is COLUMN_NUMBER.
QString ColumnName(const QString &headerText);

}
