/*
 * Copies one database's catalog rows from a source connection to a target, table by table, as a
 * list of Table entries directs. The two list functions give the ready-made choices, and
 * CopyDatabase turns each entry into one SELECT and one PlainInserts. Everything written falls
 * into a single transaction of the target, and values pass through as text, NULLs apart.
 */
#include "CopyFloor.h"

#include "PlainConnection.h"
#include "PlainInserts.h"
#include "PlainRows.h"
#include "PlainStatement.h"

#include <algorithm>

namespace CopyFloor {

const std::vector<Table> &CopyDatabaseDialogTables()
{
    static const std::vector<Table> tables{
        {"KX_DB", {}, {"DATABASE_NAME", "DISPLAY_NAME"}},
        {"KX_TABLE", {}},
        {"KX_COLUMN", {}},
        {"KX_DBPRV",
         {"USER_NAME", "DATABASE_NAME", "ALLOW_SELECT", "ALLOW_INSERT", "ALLOW_UPDATE", "ALLOW_DELETE",
          "SECURITY_LEVEL", "REMARKS"}},
        {"KX_TBLPRV", {}},
    };
    return tables;
}

const std::vector<Table> &DragAndDropCopyTables()
{
    static const std::vector<Table> tables{{"KX_DB", {}}, {"KX_TABLE", {}}, {"KX_COLUMN", {}}, {"KX_TBLPRV", {}}};
    return tables;
}

int CopyDatabase(PlainConnection &source, PlainConnection &target, const std::string &database,
                 const std::string &copy, const std::vector<Table> &tables)
{
    int written = 0;
    target.Begin();
    for (const Table &table : tables) {
        std::string columns;
        for (const std::string &column : table.columns)
            columns += (columns.empty() ? "" : ", ") + column;
        PlainStatement select(source);
        // An entry without columns selects *, so the names for the insert are taken from the
        // result, not from the entry.
        select.Prepare("SELECT " + (columns.empty() ? std::string("*") : columns) + " FROM " + table.name +
                       " WHERE DATABASE_NAME = ?");
        SQLLEN length = static_cast<SQLLEN>(database.size());
        select.BindText(1, database.c_str(), static_cast<SQLLEN>(database.size() + 1), &length);
        select.Execute();
        PlainRows rows(select);
        std::vector<std::string> names;
        std::vector<bool> renamed;
        for (int i = 0; i < rows.Columns(); ++i) {
            names.push_back(rows.Name(i));
            // Names compare exactly, case included: a column the driver spells otherwise would
            // keep the old database's name.
            renamed.push_back(std::find(table.renamed.begin(), table.renamed.end(), rows.Name(i)) !=
                              table.renamed.end());
        }
        PlainInserts inserts(target, table.name, names);
        while (rows.Next()) {
            for (int i = 0; i < rows.Columns(); ++i) {
                // Tested before NULL, so a NULL DISPLAY_NAME that is to be renamed still gets the
                // copy's name.
                if (renamed[static_cast<size_t>(i)])
                    inserts.Add(copy);
                else if (rows.IsNull(i))
                    inserts.AddNull();
                else
                    inserts.Add(rows.Text(i));
            }
        }
        inserts.Flush();
        written += inserts.RowsWritten();
    }
    target.Commit();
    return written;
}

}
