#pragma once

#include "DirectCatalog.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A catalog file made over into one whose name columns (every *_NAME column
// of the catalog tables) compare by another collation, as on a data source
// whose "=" finds more under a name than the same text: NOCASE, letter case
// ignored; RTRIM, trailing blanks ignored. Each table is made anew with the
// collation on those columns and its rows copied in. Without keys, the
// tables also lose their primary keys, so that no unique key refuses a row
// its comparison takes for another. Columns named in asIs ("KX_USER.
// USER_NAME") keep comparing texts as they are. With names that may be
// Null, the name columns take a missing value, as a catalog another tool
// wrote may hold one. Run it before anything connects to the file.
namespace CollatedNames {

enum class Keys { Kept, Dropped };
enum class Names { Required, MayBeNull };

inline void Make(const QString &path, const QString &collation, Keys keys = Keys::Kept,
                 const QStringList &asIs = {}, Names names = Names::Required)
{
    DirectCatalog catalog(path);
    const QStringList tables = catalog.Rows(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'KX^_%' ESCAPE '^'"));
    const QRegularExpression name(QStringLiteral("\\b(\\w+_NAME) VARCHAR\\(\\d+\\)( NOT NULL)?"));
    const QRegularExpression key(QStringLiteral(",\\s*PRIMARY KEY \\([^)]*\\)"));
    QString script = QStringLiteral("BEGIN;");
    for (const QString &table : tables) {
        const QString create =
            catalog.Value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table));
        QString collated;
        qsizetype from = 0;
        for (auto found = name.globalMatch(create); found.hasNext();) {
            const QRegularExpressionMatch column = found.next();
            collated += create.mid(from, column.capturedStart(2) < 0 ? column.capturedEnd() - from
                                                                      : column.capturedStart(2) - from);
            if (!asIs.contains(table + QLatin1Char('.') + column.captured(1)))
                collated += QStringLiteral(" COLLATE ") + collation;
            if (names == Names::Required)
                collated += column.captured(2);
            from = column.capturedEnd();
        }
        collated += create.mid(from);
        if (keys == Keys::Dropped)
            collated.replace(key, QString());
        script += QStringLiteral("ALTER TABLE %1 RENAME TO %1_CASED;").arg(table) + collated +
                  QStringLiteral(";INSERT INTO %1 SELECT * FROM %1_CASED;DROP TABLE %1_CASED;").arg(table);
    }
    catalog.ExecScript(script + QStringLiteral("COMMIT;"));
}

}
