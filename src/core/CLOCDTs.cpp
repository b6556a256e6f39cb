/*
 * Fills the local type catalog from KX_LOCDT, reading each row as text and appending it under its
 * type name. The attribute string is stored unparsed, since CLOCDT works its defaults out of it on
 * demand.
 */
#include "core/CLOCDTs.h"

#include "core/TypeCatalogRows.h"
#include "core/dao/Database.h"

namespace {

const QLatin1String Table("KX_LOCDT");

QString TextOf(const Recordset &rs, const char *column) { return TypeCatalogRows::Column(rs, Table, column).Text(); }

}

void CLOCDTs::FetchDTs(Database &db)
{
    types_.Clear();
    Recordset rs = TypeCatalogRows::Open(db, Table, QStringLiteral("The local type catalog"));
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString name = TextOf(rs, "LOCAL_TYPE_NAME");
        // Tested before add, so that a repeated name is reported with its table instead of as the
        // list's duplicate-key error.
        if (Item(name))
            TypeCatalogRows::NamedTwice(Table, name);
        add(name, TextOf(rs, "SQL_TYPE_NAME"), TextOf(rs, "ATTRIBUTES"), TextOf(rs, "REMARKS"));
    }
}

CLOCDT &CLOCDTs::add(const QString &localTypeName, const QString &sqlTypeName, const QString &attributes,
                     const QString &remarks)
{
    CLOCDT type;
    type.Key = localTypeName;
    type.LOCAL_TYPE_NAME = localTypeName;
    type.SQL_TYPE_NAME = sqlTypeName;
    type.ATTRIBUTES = attributes;
    type.REMARKS = remarks;
    return types_.Append(std::move(type));
}
