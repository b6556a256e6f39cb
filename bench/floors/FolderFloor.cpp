/*
 * Copies or moves catalog rows between two data sources, table by table. Copies of a single
 * database go through CopyFloor, while a move of all databases reads each table whole. A move
 * commits the target before it deletes anything on the source, so that a stop between the two
 * leaves the rows on both sides and not on neither.
 */
#include "FolderFloor.h"

#include "CopyFloor.h"
#include "PlainConnection.h"
#include "PlainInserts.h"
#include "PlainRows.h"
#include "PlainStatement.h"

#include <vector>

namespace FolderFloor {

int CopyTablesFolder(PlainConnection &source, PlainConnection &target, const std::string &database,
                     const std::string &into)
{
    static const std::vector<CopyFloor::Table> tables{{"KX_TABLE", {}}, {"KX_COLUMN", {}}, {"KX_TBLPRV", {}}};
    return CopyFloor::CopyDatabase(source, target, database, into, tables);
}

namespace {

// Every row of table, written onto the target as it stands.
int CopyWhole(PlainConnection &source, PlainConnection &target, const std::string &table)
{
    PlainStatement select(source);
    select.Prepare("SELECT * FROM " + table);
    select.Execute();
    PlainRows rows(select);
    // The inserter takes its column names from the result itself, so value i of a row always meets
    // column i, whatever order SELECT * gives.
    std::vector<std::string> names;
    for (int i = 0; i < rows.Columns(); ++i)
        names.push_back(rows.Name(i));
    PlainInserts inserts(target, table, names);
    while (rows.Next()) {
        for (int i = 0; i < rows.Columns(); ++i) {
            if (rows.IsNull(i))
                inserts.AddNull();
            else
                inserts.Add(rows.Text(i));
        }
    }
    // Must come before the caller's commit and before the count is taken, so that the last rows
    // are in both.
    inserts.Flush();
    return inserts.RowsWritten();
}

}

int MoveEveryDatabase(PlainConnection &source, PlainConnection &target)
{
    // Parents first on the target, children first on the source.
    static const std::vector<std::string> tables{"KX_DB", "KX_TABLE", "KX_COLUMN", "KX_TBLPRV", "KX_DBPRV"};
    int written = 0;
    target.Begin();
    for (const std::string &table : tables)
        written += CopyWhole(source, target, table);
    target.Commit();
    source.Begin();
    // Walks the list backwards: KX_DBPRV goes first and KX_DB last, so no row loses its parent
    // while it stands.
    for (auto table = tables.rbegin(); table != tables.rend(); ++table)
        source.Execute("DELETE FROM " + *table);
    source.Commit();
    return written;
}

int MoveDatabase(PlainConnection &source, PlainConnection &target, const std::string &database)
{
    static const std::vector<CopyFloor::Table> tables{
        {"KX_DB", {}}, {"KX_TABLE", {}}, {"KX_COLUMN", {}}, {"KX_TBLPRV", {}}, {"KX_DBPRV", {}}};
    // The name is passed as source and as target name, since a moved database keeps it.
    const int written = CopyFloor::CopyDatabase(source, target, database, database, tables);
    source.Begin();
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        PlainStatement remove(source);
        // A marker can stand for a value but not for a table, so the table's name is put into the
        // text and only the database is bound.
        remove.Prepare("DELETE FROM " + table->name + " WHERE DATABASE_NAME = ?");
        SQLLEN length = static_cast<SQLLEN>(database.size());
        remove.BindText(1, database.c_str(), static_cast<SQLLEN>(database.size() + 1), &length);
        remove.Execute();
    }
    source.Commit();
    return written;
}

}
