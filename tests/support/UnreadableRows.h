#pragma once

#include "DirectCatalog.h"

#include <QString>
#include <QStringList>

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

// The same, except that the columns readable (the key, say) still read as
// they are on every row: a statement that reads only those passes, one that
// reads any other column of a row that meets condition fails. The
// readable columns keep the table's index for a statement that finds rows
// by them.
inline void MakeValues(DirectCatalog &db, const QString &table, const QString &condition,
                       const QStringList &readable)
{
    const QString rows = table + QStringLiteral("_ROWS");
    db.Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, rows));
    QStringList columns;
    for (const QString &column : db.Rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(rows)))
        columns << (readable.contains(column) ? column
                                              : QStringLiteral("CASE WHEN %1 THEN abs(-9223372036854775808) "
                                                               "ELSE %2 END AS %2")
                                                    .arg(condition, column));
    db.Exec(QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM %3").arg(table, columns.join(QStringLiteral(", ")), rows));
}

// Rows written into a table made unreadable above go into its rows, where
// they read as any other.
inline void TakeWrites(DirectCatalog &db, const QString &table)
{
    const QString rows = table + QStringLiteral("_ROWS");
    const QStringList columns = db.Rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(rows));
    QStringList values;
    for (const QString &column : columns)
        values << QStringLiteral("NEW.") + column;
    db.Exec(QStringLiteral("CREATE TRIGGER %1_WRITTEN INSTEAD OF INSERT ON %1 BEGIN INSERT INTO %2 (%3) VALUES (%4); END")
                .arg(table, rows, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
}

}
