/*
 * Runs the listing query through a forward cursor and compares each row's name in the program
 * instead of in the SQL. Holding and Holds share EachHolding and differ in the callback alone: one
 * copies each match and reads on, the other stops at the first match. Nothing is cached between
 * calls, so each call runs the query again.
 */
#include "core/NameListing.h"

#include "core/dao/ColumnIndex.h"
#include "core/CatalogNames.h"
#include "core/dao/ProgramErrors.h"

NameListing::NameListing(QString sql, QString column) : sql_(std::move(sql)), column_(std::move(column)) {}

// The place is read forward and only the rows holding the name are kept:
// a place of any size costs one row at a time.
bool NameListing::EachHolding(Database &db, const QString &name, const QString &own, FieldInfos &columns,
                              const std::function<bool(const RowCursor &rows)> &found) const
{
    RowCursor rows = db.OpenCursor(sql_);
    columns = rows.Columns();
    const int at = ColumnIndex(rows.Columns(), column_);
    // The column is looked up before the first row is read, so a wrong column name raises even
    // where the place is empty.
    if (at < 0)
        ProgramError::Raise(ProgramError::ItemNotFound);
    while (rows.Next()) {
        const QVariant &value = rows.Value(at);
        if (!value.isValid() || value.isNull())
            continue;
        const QString stored = value.toString();
        // own is compared exactly, letter case included: with own = Orders the row Orders is
        // passed over, while a separate row ORDERS still counts as a match.
        if (CatalogNames::Same(stored, name) && (own.isEmpty() || stored != own) && !found(rows))
            return true;
    }
    return false;
}

Recordset NameListing::Holding(Database &db, const QString &name, const QString &own) const
{
    QList<Recordset::Row> held;
    FieldInfos columns;
    EachHolding(db, name, own, columns, [&](const RowCursor &rows) {
        Recordset::Row row;
        for (int i = 0; i < rows.Columns().size(); ++i)
            row << rows.Value(i);
        held << row;
        return true;
    });
    return Recordset(columns, held);
}

bool NameListing::Holds(Database &db, const QString &name, const QString &own) const
{
    FieldInfos columns;
    return EachHolding(db, name, own, columns, [](const RowCursor &) { return false; });
}
