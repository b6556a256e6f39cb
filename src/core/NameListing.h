#pragma once

#include "core/dao/Database.h"
#include "core/dao/Recordset.h"

#include <QString>
#include <functional>

// The names of one place of the catalog, as one query lists them: the data
// source's databases, a database's tables, a file's fields. Whether a name
// is taken there is asked of these names as the explorer tree tells names
// apart (CatalogNames), not by the data source's "=", which would let a
// twin in another case through: the place is read through and the name
// looked for in each row as it comes.
class NameListing {
public:
    // sql reads the rows of the place; column is the one holding their names.
    NameListing(QString sql, QString column);

    const QString &Sql() const { return sql_; }
    const QString &Column() const { return column_; }

    // The rows of the place that hold the name in any letter case, in the
    // order read. own is the stored name of the object being renamed: its
    // own row is passed over, so that changing only the case of a name
    // takes no other object's name. Query failures pass to the caller.
    Recordset Holding(Database &db, const QString &name, const QString &own = {}) const;
    bool Holds(Database &db, const QString &name, const QString &own = {}) const;

private:
    // Reads the place forward, giving found each row that holds the name
    // until it answers false; true when it did. columns are the place's.
    bool EachHolding(Database &db, const QString &name, const QString &own, FieldInfos &columns,
                     const std::function<bool(const RowCursor &rows)> &found) const;

    QString sql_;
    QString column_;
};
