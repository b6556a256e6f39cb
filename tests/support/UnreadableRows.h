#pragma once

#include "DirectCatalog.h"

#include <QString>

// Makes reading some rows of a catalog table fail through the real driver,
// so that a test sees whether a piece of work reads them: the table's rows
// move to <table>_ROWS and the table becomes a view of them that raises an
// integer overflow on every row it reads that meets condition (SQL over the
// table's columns). What the table's columns are, their names, types and
// sizes, stays as it was; the other rows read as before, and a statement
// that reads no row still runs.
namespace UnreadableRows {

inline void Make(DirectCatalog &db, const QString &table, const QString &condition)
{
    const QString rows = table + QStringLiteral("_ROWS");
    db.ExecScript(QStringLiteral("ALTER TABLE %1 RENAME TO %2;"
                                 "CREATE VIEW %1 AS SELECT * FROM %2 "
                                 "WHERE abs(CASE WHEN %3 THEN -9223372036854775808 ELSE 0 END) >= 0;")
                      .arg(table, rows, condition));
}

// Every row of the table. The condition is one that SQLite settles only on
// a row: "rowid IS NOT NULL" it takes as true before reading any, and the
// overflow would then fail a statement that reads no row too.
inline void MakeAll(DirectCatalog &db, const QString &table) { Make(db, table, QStringLiteral("rowid = rowid")); }

}
