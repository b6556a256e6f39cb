/*
 * Turns a batch of parsed lines into lookups on the catalog tables and files the rows found in the
 * shared key sets. Gather first sorts the names of each line into one key list per lookup, without
 * touching the database. ReadFor then runs the lookups, each with a callback that adds its rows
 * under the Catalog origin. Tables must be read before fields, because the file in which a COLUMN
 * line's field is looked for comes partly from the table rows just entered.
 */
#include "core/interchange/CatalogTargetKeys.h"

#include "core/CatalogNames.h"
#include "core/CatalogSchema.h"
#include "core/interchange/CatalogKeys.h"

#include <QHash>

using Sameness = CatalogNameLookup::Sameness;

namespace {

constexpr auto Catalog = CatalogKeySet::Origin::Catalog;
// Gather passes this as both minimum and maximum to IsValidNumeric, so only a column type equal to
// this one number passes.
constexpr double RelativeIndex = CatalogSchema::ColumnType::RelativeIndex;

// The keys a batch's checks look up, upper-cased as the checks upper-case
// them, for each catalog table.
struct KeysOfBatch {
    // Each key holds the parent's names first and the name itself last, the order
    // CatalogNameLookup expects, which for privileges is not the order of the line.
    QList<QStringList> files, fields, databases, tables, columns, mappedFields, users, databasePrivileges,
        tablePrivileges;
    // A COLUMN line's field is looked for in its table's file, known only
    // once the tables are read: the table and the field's name.
    QList<QStringList> fieldsOfColumns;
    // The files the batch's TABLE lines give their tables.
    QHash<QByteArray, QStringList> filesOfBatchTables;
};

// Values count from 1 and the first is the line's id, so V(line, 2) is the first column of the
// line's block.
QString V(const CatalogText::Record &line, int k) { return CatalogNames::UpperCased(line.Value(k)); }

void Gather(const CatalogText::Record &line, KeysOfBatch &asked)
{
    const CatalogText::Block *block = line.FindBlock();
    // A line of no known kind, or one whose quoted value never closed, asks for nothing.
    if (!block || line.unterminated)
        return;
    // The block's own id is compared, not the line's first value, so a line starting with "field"
    // still matches: FindBlock upper-cases before it compares.
    const QString &id = block->lineId;
    if (id == QLatin1String("FILE")) {
        asked.files << QStringList{V(line, 2)};
    } else if (id == QLatin1String("FIELD")) {
        asked.files << QStringList{V(line, 2)};
        asked.fields << QStringList{V(line, 2), V(line, 3)};
    } else if (id == QLatin1String("DB")) {
        asked.databases << QStringList{V(line, 2)};
    } else if (id == QLatin1String("TABLE")) {
        const QStringList table{V(line, 2), V(line, 3)};
        asked.databases << QStringList{table[0]};
        asked.files << QStringList{V(line, 5)};
        asked.tables << table;
        // A list, since two TABLE lines of one batch may give the same table different files.
        asked.filesOfBatchTables[CatalogKeySet::Key(table)] << V(line, 5);
    } else if (id == QLatin1String("COLUMN")) {
        const QStringList table{V(line, 2), V(line, 3)};
        asked.databases << QStringList{table[0]};
        asked.tables << table;
        asked.columns << table + QStringList{V(line, 4)};
        // The column a relative index names.
        if (CatalogText::IsValidNumeric(line.Value(12), RelativeIndex, RelativeIndex))
            asked.columns << table + QStringList{V(line, 11)};
        asked.mappedFields << table + QStringList{V(line, 5)};
        asked.fieldsOfColumns << table + QStringList{V(line, 5)};
    } else if (id == QLatin1String("USER")) {
        asked.users << QStringList{V(line, 2)};
    } else if (id == QLatin1String("DBPRV")) {
        asked.users << QStringList{V(line, 2)};
        // The database is the parent here, so value 3 goes before value 2; ReadFor turns the pair
        // round again.
        asked.databasePrivileges << QStringList{V(line, 3), V(line, 2)};
    } else if (id == QLatin1String("TBLPRV")) {
        asked.users << QStringList{V(line, 2)};
        asked.databases << QStringList{V(line, 3)};
        asked.tables << QStringList{V(line, 3), V(line, 4)};
        asked.tablePrivileges << QStringList{V(line, 3), V(line, 4), V(line, 2)};
    }
}

}

// The order of the names given here fixes the positions the callbacks in ReadFor read: parent
// columns, then name columns, then extra ones. For KX_TABLE, row[2] is thus the file, and for
// KX_COLUMN row[2] is the column and row[3] the field.
CatalogTargetKeys::CatalogTargetKeys(Database &db, CatalogKeys &keys)
    : db_(db), keys_(keys),
      files_(QStringLiteral("KX_FILE"), {{}, {QStringLiteral("FILE_NAME")}}, {}, Sameness::Folded),
      fields_(QStringLiteral("KX_FIELD"), {{QStringLiteral("FILE_NAME")}, {QStringLiteral("FIELD_NAME")}}, {},
              Sameness::Folded),
      databases_(QStringLiteral("KX_DB"), {{}, {QStringLiteral("DATABASE_NAME")}}, {}, Sameness::Folded),
      tables_(QStringLiteral("KX_TABLE"), {{QStringLiteral("DATABASE_NAME")}, {QStringLiteral("TABLE_NAME")}},
              {QStringLiteral("FILE_NAME")}, Sameness::Folded),
      columns_(QStringLiteral("KX_COLUMN"),
               {{QStringLiteral("DATABASE_NAME"), QStringLiteral("TABLE_NAME")},
                {QStringLiteral("COLUMN_NAME"), QStringLiteral("FIELD_NAME")}},
               {}, Sameness::Folded),
      users_(QStringLiteral("KX_USER"), {{}, {QStringLiteral("USER_NAME")}}, {}, Sameness::Folded),
      databasePrivileges_(QStringLiteral("KX_DBPRV"),
                          {{QStringLiteral("DATABASE_NAME")}, {QStringLiteral("USER_NAME")}}, {}, Sameness::Folded),
      tablePrivileges_(QStringLiteral("KX_TBLPRV"),
                       {{QStringLiteral("DATABASE_NAME"), QStringLiteral("TABLE_NAME")}, {QStringLiteral("USER_NAME")}},
                       {}, Sameness::Folded)
{
}

void CatalogTargetKeys::ReadFor(const QList<CatalogText::Record> &lines)
{
    keys_.ForgetCatalog();
    KeysOfBatch asked;
    for (const CatalogText::Record &line : lines)
        Gather(line, asked);

    files_.Read(db_, asked.files, [this](const QStringList &row) { keys_.FileKeys.Add(row, Catalog); });
    databases_.Read(db_, asked.databases, [this](const QStringList &row) { keys_.DatabaseKeys.Add(row, Catalog); });
    users_.Read(db_, asked.users, [this](const QStringList &row) { keys_.UserKeys.Add(row, Catalog); });
    tables_.Read(db_, asked.tables, [this](const QStringList &row) {
        const QStringList table = row.mid(0, 2);
        keys_.TableKeys.Add(table, Catalog);
        keys_.TableFiles.Add(table, Catalog, row[2]);
    });
    // A column's field is looked for in the file its table reads, which
    // the catalog, an earlier line or a TABLE line of the batch gives: a
    // file whose name is empty is a file like any other.
    QList<QStringList> fields = asked.fields;
    // If a TABLE line gives table D.T the file F1 while the key set holds F2, a COLUMN line
    // mapping field X asks for both F1/X and F2/X. With no file known, it asks for none.
    for (const QStringList &column : std::as_const(asked.fieldsOfColumns)) {
        const QStringList table = column.mid(0, 2);
        QStringList files = asked.filesOfBatchTables.value(CatalogKeySet::Key(table));
        // Find is asked first because an empty file name counts as a file, so an empty Value could
        // not show that the table is missing.
        if (keys_.TableFiles.Find(table) != CatalogKeySet::Origin::None)
            files << keys_.TableFiles.Value(table);
        for (const QString &file : std::as_const(files))
            fields << QStringList{file, column[2]};
    }
    fields_.Read(db_, fields, [this](const QStringList &row) { keys_.FieldKeys.Add(row, Catalog); });
    // A row found by its column's name or by the field it maps gives both.
    columns_.Read(db_, {asked.columns, asked.mappedFields}, [this](const QStringList &row) {
        // The two key lists passed above must stand in the order of the lookup's name columns,
        // COLUMN_NAME and then FIELD_NAME.
        keys_.ColumnKeys.Add({row[0], row[1], row[2]}, Catalog);
        keys_.MappedFieldKeys.Add({row[0], row[1], row[3]}, Catalog);
    });
    databasePrivileges_.Read(db_, asked.databasePrivileges,
                             [this](const QStringList &row) { keys_.DbPrivKeys.Add({row[1], row[0]}, Catalog); });
    tablePrivileges_.Read(db_, asked.tablePrivileges, [this](const QStringList &row) {
        // Rows come as database, table, user; the key is entered as user, database, table, the
        // order of a TBLPRV line.
        keys_.TblPrivKeys.Add({row[2], row[0], row[1]}, Catalog);
    });
}
