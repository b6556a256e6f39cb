#pragma once

#include "DirectCatalog.h"

#include <QString>

#include <cstdio>

namespace BenchSupport {

// Whether two catalog files hold the same rows in every table, each row's
// values by their storage class and bytes, said by SQLite itself so that
// catalogs of millions of rows need not be held to be compared; a table
// that differs is named.
inline bool SameCatalogs(const QString &program, const QString &floor)
{
    DirectCatalog catalog(program);
    catalog.Exec(QStringLiteral("ATTACH DATABASE '") + QString(floor).replace(QLatin1Char('\''), QStringLiteral("''")) +
                 QStringLiteral("' AS floor"));
    for (const QString &table :
         catalog.Rows(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' ORDER BY name"))) {
        const QString ours = QStringLiteral("main.\"%1\"").arg(table);
        const QString theirs = QStringLiteral("floor.\"%1\"").arg(table);
        const QString differing = QStringLiteral("SELECT (SELECT COUNT(*) FROM %1) - (SELECT COUNT(*) FROM %2) + "
                                                 "(SELECT COUNT(*) FROM (SELECT * FROM %1 EXCEPT SELECT * FROM %2)) + "
                                                 "(SELECT COUNT(*) FROM (SELECT * FROM %2 EXCEPT SELECT * FROM %1))")
                                      .arg(ours, theirs);
        if (catalog.Value(differing) != QLatin1String("0")) {
            std::printf("The floor's %s is not the program's.\n", qPrintable(table));
            return false;
        }
    }
    return true;
}

}
