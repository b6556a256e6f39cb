#include "core/NameListing.h"

#include "core/CatalogNames.h"
#include "core/dao/ProgramErrors.h"

NameListing::NameListing(QString sql, QString column) : sql_(std::move(sql)), column_(std::move(column)) {}

Recordset NameListing::Holding(const Recordset &read, const QString &name, const QString &own) const
{
    const int at = read.IndexOf(column_);
    if (at < 0)
        ProgramError::Raise(ProgramError::ItemNotFound);
    QList<Recordset::Row> rows;
    for (const Recordset::Row &row : read.Rows()) {
        const QVariant &value = row.value(at);
        if (!value.isValid() || value.isNull())
            continue;
        const QString stored = value.toString();
        if (CatalogNames::Same(stored, name) && (own.isEmpty() || stored != own))
            rows << row;
    }
    return Recordset(read.Columns(), rows);
}

Recordset NameListing::Holding(Database &db, const QString &name, const QString &own) const
{
    return Holding(db.OpenRecordset(sql_), name, own);
}

bool NameListing::Holds(Database &db, const QString &name, const QString &own) const
{
    return !Holding(db, name, own).EOF_();
}
