#pragma once

#include "DirectCatalog.h"

#include <QRegularExpression>
#include <QString>

// A catalog file made over into one whose name columns (every *_NAME column
// of the catalog tables) compare by another collation of SQLite, as on a
// data source whose "=" ignores what that collation ignores: NOCASE the
// capitals of ASCII letters, RTRIM trailing blanks. Each table is made anew
// with the collation on those columns and its rows copied in. Without keys,
// the tables also lose their primary keys, so that no unique key refuses a
// row its comparison takes for another. With names that may be Null, the
// name columns take a missing value, as a catalog another tool wrote may
// hold one. Run it before anything connects to the file.
namespace CollatedNames {

enum class Keys { Kept, Dropped };
enum class Names { Required, MayBeNull };

inline void Make(const QString &path, const QString &collation, Keys keys = Keys::Kept,
                 Names names = Names::Required)
{
    DirectCatalog catalog(path);
    const QStringList tables = catalog.Rows(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'KX^_%' ESCAPE '^'"));
    const QRegularExpression name(QStringLiteral("(\\b\\w+_NAME VARCHAR\\(\\d+\\))( NOT NULL)?"));
    const QRegularExpression key(QStringLiteral(",\\s*PRIMARY KEY \\([^)]*\\)"));
    QString script = QStringLiteral("BEGIN;");
    for (const QString &table : tables) {
        QString create = catalog.Value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table));
        create.replace(name, QStringLiteral("\\1 COLLATE ") + collation +
                                 (names == Names::Required ? QStringLiteral("\\2") : QString()));
        if (keys == Keys::Dropped)
            create.replace(key, QString());
        script += QStringLiteral("ALTER TABLE %1 RENAME TO %1_CASED;").arg(table) + create +
                  QStringLiteral(";INSERT INTO %1 SELECT * FROM %1_CASED;DROP TABLE %1_CASED;").arg(table);
    }
    catalog.ExecScript(script + QStringLiteral("COMMIT;"));
}

}
