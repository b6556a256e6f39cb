/*
 * Copies a database's catalog rows under another name with one INSERT ... SELECT per table, all
 * inside one transaction. CopyDatabase takes each table's column list, or asks ColumnsOf for it
 * when the list is empty, and builds the target names and the select list side by side. It then
 * binds the copy's name and the source's name, runs the statement and adds the driver's row count
 * to the result.
 */
#include "InsertSelectFloor.h"

#include "PlainCall.h"
#include "PlainConnection.h"
#include "PlainRows.h"
#include "PlainStatement.h"

#include <algorithm>

namespace InsertSelectFloor {

namespace {

// The columns of the table, as the driver describes a query of them that
// it has prepared and never runs.
std::vector<std::string> ColumnsOf(PlainConnection &db, const std::string &table)
{
    PlainStatement described(db);
    described.Prepare("SELECT * FROM " + table);
    const PlainRows rows(described);
    std::vector<std::string> columns;
    for (int i = 0; i < rows.Columns(); ++i)
        columns.push_back(rows.Name(i));
    return columns;
}

}

int CopyDatabase(PlainConnection &db, const std::string &database, const std::string &copy,
                 const std::vector<CopyFloor::Table> &tables)
{
    // Both lengths are bound by address and read when a statement runs, so they are declared
    // outside the loop and outlive each insert.
    SQLLEN copyLength = static_cast<SQLLEN>(copy.size());
    SQLLEN databaseLength = static_cast<SQLLEN>(database.size());
    SQLLEN written = 0;
    db.Begin();
    for (const CopyFloor::Table &table : tables) {
        const std::vector<std::string> columns = table.columns.empty() ? ColumnsOf(db, table.name) : table.columns;
        std::string names;
        std::string selected;
        SQLUSMALLINT marker = 0;
        for (const std::string &column : columns) {
            // With columns DATABASE_NAME and TABLE_NAME and only the first renamed, names becomes
            // "DATABASE_NAME, TABLE_NAME", selected becomes "?, TABLE_NAME" and marker ends at 1.
            const bool renamed = std::find(table.renamed.begin(), table.renamed.end(), column) != table.renamed.end();
            names += (names.empty() ? "" : ", ") + column;
            selected += (selected.empty() ? "" : ", ") + (renamed ? std::string("?") : column);
            marker = static_cast<SQLUSMALLINT>(marker + renamed);
        }
        PlainStatement insert(db);
        insert.Prepare("INSERT INTO " + table.name + " (" + names + ") SELECT " + selected + " FROM " + table.name +
                       " WHERE DATABASE_NAME = ?");
        for (SQLUSMALLINT i = 1; i <= marker; ++i)
            insert.BindText(i, copy.c_str(), static_cast<SQLLEN>(copy.size() + 1), &copyLength);
        // The WHERE marker stands last in the text, so its number is one past those of the select
        // list.
        insert.BindText(static_cast<SQLUSMALLINT>(marker + 1), database.c_str(),
                        static_cast<SQLLEN>(database.size() + 1), &databaseLength);
        insert.Execute();
        SQLLEN rows = 0;
        PlainCall::Check(SQLRowCount(insert.Handle(), &rows), SQL_HANDLE_STMT, insert.Handle(), "SQLRowCount");
        // A driver may report -1 when it has no count; that must not lower the total.
        written += std::max<SQLLEN>(rows, 0);
    }
    db.Commit();
    return static_cast<int>(written);
}

}
