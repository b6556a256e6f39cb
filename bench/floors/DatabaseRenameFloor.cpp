/*
 * Reads a database's rows from five catalog tables, counting and dropping them, then renames it in
 * the same five by one UPDATE each, all in one transaction. The reads carry the old name as a
 * quoted literal, while the updates bind both names. The count returned is of rows read, not of
 * rows updated.
 */
#include "DatabaseRenameFloor.h"

#include "PlainConnection.h"
#include "PlainRows.h"
#include "PlainStatement.h"

namespace DatabaseRenameFloor {

namespace {

const char *const Tables[] = {"KX_DB", "KX_TABLE", "KX_COLUMN", "KX_DBPRV", "KX_TBLPRV"};

// Doubles each quote so that a name cannot end the literal early: O'HARA becomes 'O''HARA'.
std::string Literal(const std::string &text)
{
    std::string literal = "'";
    for (const char c : text)
        literal += c == '\'' ? std::string("''") : std::string(1, c);
    return literal + "'";
}

}

long RenameAfterReadingRows(PlainConnection &connection, const std::string &oldDatabase,
                            const std::string &newDatabase)
{
    long read = 0;
    // Read before the transaction and sent as text: the stand-in's driver
    // hands a query's rows over as they are fetched only outside a
    // transaction and for a statement without markers.
    for (const char *table : Tables) {
        PlainStatement rows(connection);
        rows.ExecuteDirect(std::string("SELECT * FROM ") + table + " WHERE DATABASE_NAME = " + Literal(oldDatabase));
        PlainRows each(rows);
        while (each.Next())
            ++read;
    }
    // Bound by address, so both must live until the last Execute.
    SQLLEN newLength = static_cast<SQLLEN>(newDatabase.size());
    SQLLEN oldLength = static_cast<SQLLEN>(oldDatabase.size());
    connection.Begin();
    for (const char *table : Tables) {
        const std::string name = table;
        const std::string display = name == "KX_DB"      ? ", DISPLAY_NAME = ?"
                                    : name == "KX_TABLE" ? ", DISPLAY_NAME = TABLE_NAME"
                                                               : "";
        PlainStatement update(connection);
        update.Prepare("UPDATE " + name + " SET DATABASE_NAME = ?" + display + " WHERE DATABASE_NAME = ?");
        // KX_DB has three markers, new, new and old; the others have two, since KX_TABLE copies
        // its own TABLE_NAME column. Counting up keeps the old name on the last one.
        SQLUSMALLINT marker = 1;
        update.BindText(marker++, newDatabase.c_str(), static_cast<SQLLEN>(newDatabase.size() + 1), &newLength);
        if (name == "KX_DB")
            update.BindText(marker++, newDatabase.c_str(), static_cast<SQLLEN>(newDatabase.size() + 1), &newLength);
        update.BindText(marker, oldDatabase.c_str(), static_cast<SQLLEN>(oldDatabase.size() + 1), &oldLength);
        update.Execute();
    }
    connection.Commit();
    return read;
}

}
