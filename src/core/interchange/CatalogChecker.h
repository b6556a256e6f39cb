#pragma once

#include "core/interchange/CatalogKeys.h"
#include "core/interchange/CatalogText.h"
#include "core/interchange/CatalogWidths.h"

#include <QList>
#include <QString>
#include <functional>

class CLOCDTs;
class CSQLDTs;
class Database;

// The checks of a catalog text file, line by line, before anything of it is
// written: the count of values, the form and range of each value, every
// name a line refers to (in the catalog or on an earlier line) and
// duplicates. A line that passes enters its keys, so that later lines may
// refer to it. Findings are returned, never thrown.
class CatalogChecker {
public:
    using DriverCheck = std::function<bool(const QString &)>;

    // keys holds what the target catalog holds of the lines under check
    // (CatalogTargetKeys) and what earlier lines defined; the type catalogs
    // are the target's; isValidDriverName answers whether
    // the target knows a driver (IsValidDriverName below for a data source).
    CatalogChecker(CatalogKeys &keys, const CLOCDTs &localTypes, const CSQLDTs &sqlTypes,
                   DriverCheck isValidDriverName);

    // The widths of the target's columns: a longer value is refused. Without
    // them no value is refused for its length.
    void SetWidths(CatalogWidths widths) { widths_ = std::move(widths); }

    // Checks one line of the file; an empty line gives nothing. completed,
    // when given, receives the line's values as cut and completed, before
    // the checks change any of them: what the import writes from.
    QList<CatalogText::Report> ValidateLine(int lineNo, QStringView text, CatalogText::Record *completed = nullptr);
    // The same for a line already cut into values and not yet completed.
    QList<CatalogText::Report> ValidateRecord(CatalogText::Record record, CatalogText::Record *completed = nullptr);

    // Exact names, letter case included.
    bool IsValidLOCDT(const QString &name) const;
    bool IsValidSQLDT(const QString &name) const;
    // Whether the data source's KX_DRIVER holds the name, by the data
    // source's own comparison. Query failures pass to the caller.
    static bool IsValidDriverName(Database &db, const QString &name);

private:
    struct Line;
    void CheckFile(Line &line);
    void CheckField(Line &line);
    void CheckDatabase(Line &line);
    void CheckTable(Line &line);
    void CheckColumn(Line &line);
    void CheckUser(Line &line);
    void CheckDatabasePrivilege(Line &line);
    void CheckTablePrivilege(Line &line);

    CatalogKeys &keys_;
    const CLOCDTs &localTypes_;
    const CSQLDTs &sqlTypes_;
    DriverCheck isValidDriverName_;
    CatalogWidths widths_;
};
