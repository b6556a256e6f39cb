#pragma once

#include "DirectCatalog.h"

#include <QRegularExpression>
#include <QString>

// A catalog file made over into one whose name columns (every *_NAME column
// of the catalog tables) compare without regard to letter case, as on a
// data source whose "=" ignores case: each table made anew with COLLATE
// NOCASE on those columns and its rows copied in. Without keys, the tables
// also lose their primary keys, so that no unique key refuses a row its
// comparison takes for another. Run it before anything connects to the
// file.
namespace NamesWithoutCase {

enum class Keys { Kept, Dropped };

inline void Make(const QString &path, Keys keys = Keys::Kept)
{
    DirectCatalog catalog(path);
    const QStringList tables = catalog.Rows(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'KX^_%' ESCAPE '^'"));
    const QRegularExpression name(QStringLiteral("(\\b\\w+_NAME VARCHAR\\(\\d+\\))"));
    const QRegularExpression key(QStringLiteral(",\\s*PRIMARY KEY \\([^)]*\\)"));
    QString script = QStringLiteral("BEGIN;");
    for (const QString &table : tables) {
        QString create = catalog.Value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table));
        create.replace(name, QStringLiteral("\\1 COLLATE NOCASE"));
        if (keys == Keys::Dropped)
            create.replace(key, QString());
        script += QStringLiteral("ALTER TABLE %1 RENAME TO %1_CASED;").arg(table) + create +
                  QStringLiteral(";INSERT INTO %1 SELECT * FROM %1_CASED;DROP TABLE %1_CASED;").arg(table);
    }
    catalog.ExecScript(script + QStringLiteral("COMMIT;"));
}

}
