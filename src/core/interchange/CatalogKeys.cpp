#include "core/interchange/CatalogKeys.h"

#include "core/dao/Database.h"
#include "core/dao/RowCursor.h"

void CatalogKeys::Clear()
{
    for (CatalogKeySet *set : {&FileKeys, &FieldKeys, &DatabaseKeys, &TableKeys, &TableFiles, &ColumnKeys,
                               &MappedFieldKeys, &UserKeys, &DbPrivKeys, &TblPrivKeys})
        set->Clear();
}

// Each query reads the key columns only, a row at a time: a large catalog's
// rows are never held, only the keys the checks need.
void CatalogKeys::ReadCurrentCatalog(Database &db, const std::function<void(const QString &)> &status)
{
    constexpr auto Catalog = CatalogKeySet::Origin::Catalog;
    // Each query with the status text of its rows, the column that text
    // shows, and what a row enters.
    struct Query {
        const char *sql;
        const char *what;
        int shown;
        std::function<void(const RowCursor &)> enter;
    };
    // A Null name counts as empty.
    auto v = [](const RowCursor &rs, int column) { return rs.Value(column).toString(); };
    const Query queries[] = {
        {"SELECT FILE_NAME FROM KX_FILE", "File", 0,
         [&](const RowCursor &rs) { FileKeys.Add({v(rs, 0)}, Catalog); }},
        {"SELECT FILE_NAME, FIELD_NAME FROM KX_FIELD", "Field", 1,
         [&](const RowCursor &rs) { FieldKeys.Add({v(rs, 0), v(rs, 1)}, Catalog); }},
        {"SELECT DATABASE_NAME FROM KX_DB", "Database", 0,
         [&](const RowCursor &rs) { DatabaseKeys.Add({v(rs, 0)}, Catalog); }},
        {"SELECT DATABASE_NAME, TABLE_NAME, FILE_NAME FROM KX_TABLE", "Table", 1,
         [&](const RowCursor &rs) {
             const QStringList table{v(rs, 0), v(rs, 1)};
             TableKeys.Add(table, Catalog);
             TableFiles.Add(table, Catalog, v(rs, 2));
         }},
        {"SELECT DATABASE_NAME, TABLE_NAME, COLUMN_NAME, FIELD_NAME FROM KX_COLUMN", "Column", 2,
         [&](const RowCursor &rs) {
             const QString database = v(rs, 0);
             const QString table = v(rs, 1);
             ColumnKeys.Add({database, table, v(rs, 2)}, Catalog);
             MappedFieldKeys.Add({database, table, v(rs, 3)}, Catalog);
         }},
        {"SELECT USER_NAME FROM KX_USER", "User", 0,
         [&](const RowCursor &rs) { UserKeys.Add({v(rs, 0)}, Catalog); }},
        {"SELECT DATABASE_NAME, USER_NAME FROM KX_DBPRV", "DBPRV", 1,
         [&](const RowCursor &rs) { DbPrivKeys.Add({v(rs, 1), v(rs, 0)}, Catalog); }},
        {"SELECT DATABASE_NAME, TABLE_NAME, USER_NAME FROM KX_TBLPRV", "TBLPRV", 2,
         [&](const RowCursor &rs) { TblPrivKeys.Add({v(rs, 2), v(rs, 0), v(rs, 1)}, Catalog); }},
    };
    for (const Query &query : queries) {
        RowCursor rs = db.OpenCursor(QLatin1String(query.sql));
        while (rs.Next()) {
            if (status)
                status(QStringLiteral("Reading current catalog ") + QLatin1String(query.what) + QStringLiteral(" '") +
                       v(rs, query.shown) + QLatin1Char('\''));
            query.enter(rs);
        }
    }
}
