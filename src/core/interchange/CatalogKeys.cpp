#include "core/interchange/CatalogKeys.h"

#include "core/dao/Database.h"

void CatalogKeys::Clear()
{
    for (CatalogKeySet *set : {&FileKeys, &FieldKeys, &DatabaseKeys, &TableKeys, &TableFiles, &ColumnKeys,
                               &MappedFieldKeys, &UserKeys, &DbPrivKeys, &TblPrivKeys})
        set->Clear();
}

void CatalogKeys::ReadCurrentCatalog(Database &db, const std::function<void(const QString &)> &status)
{
    constexpr auto Catalog = CatalogKeySet::Origin::Catalog;
    // Each query with the status text of its rows and what a row enters.
    struct Query {
        const char *sql;
        const char *what;
        const char *shown;
        std::function<void(const Recordset &)> enter;
    };
    auto v = [](const Recordset &rs, const char *name) { return rs.Fields(QLatin1String(name)).Text(); };
    const Query queries[] = {
        {"SELECT FILE_NAME FROM KX_FILE", "File", "FILE_NAME",
         [&](const Recordset &rs) { FileKeys.Add({v(rs, "FILE_NAME")}, Catalog); }},
        {"SELECT FILE_NAME, FIELD_NAME, OFFSET FROM KX_FIELD", "Field", "FIELD_NAME",
         [&](const Recordset &rs) { FieldKeys.Add({v(rs, "FILE_NAME"), v(rs, "FIELD_NAME")}, Catalog); }},
        {"SELECT DATABASE_NAME FROM KX_DB", "Database", "DATABASE_NAME",
         [&](const Recordset &rs) { DatabaseKeys.Add({v(rs, "DATABASE_NAME")}, Catalog); }},
        {"SELECT DATABASE_NAME, TABLE_NAME, FILE_NAME FROM KX_TABLE", "Table", "TABLE_NAME",
         [&](const Recordset &rs) {
             const QStringList table{v(rs, "DATABASE_NAME"), v(rs, "TABLE_NAME")};
             TableKeys.Add(table, Catalog);
             TableFiles.Add(table, Catalog, v(rs, "FILE_NAME"));
         }},
        {"SELECT DATABASE_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_NUMBER, FIELD_NAME, COLUMN_TYPE FROM KX_COLUMN",
         "Column", "COLUMN_NAME",
         [&](const Recordset &rs) {
             const QString database = v(rs, "DATABASE_NAME");
             const QString table = v(rs, "TABLE_NAME");
             ColumnKeys.Add({database, table, v(rs, "COLUMN_NAME")}, Catalog);
             MappedFieldKeys.Add({database, table, v(rs, "FIELD_NAME")}, Catalog);
         }},
        {"SELECT USER_NAME FROM KX_USER", "User", "USER_NAME",
         [&](const Recordset &rs) { UserKeys.Add({v(rs, "USER_NAME")}, Catalog); }},
        {"SELECT DATABASE_NAME, USER_NAME FROM KX_DBPRV", "DBPRV", "USER_NAME",
         [&](const Recordset &rs) { DbPrivKeys.Add({v(rs, "USER_NAME"), v(rs, "DATABASE_NAME")}, Catalog); }},
        {"SELECT DATABASE_NAME, TABLE_NAME, USER_NAME FROM KX_TBLPRV", "TBLPRV", "USER_NAME",
         [&](const Recordset &rs) {
             TblPrivKeys.Add({v(rs, "USER_NAME"), v(rs, "DATABASE_NAME"), v(rs, "TABLE_NAME")}, Catalog);
         }},
    };
    for (const Query &query : queries) {
        Recordset rs = db.OpenRecordset(QLatin1String(query.sql));
        for (; !rs.EOF_(); rs.MoveNext()) {
            if (status)
                status(QStringLiteral("Reading current catalog ") + QLatin1String(query.what) + QStringLiteral(" '") +
                       v(rs, query.shown) + QLatin1Char('\''));
            query.enter(rs);
        }
    }
}
