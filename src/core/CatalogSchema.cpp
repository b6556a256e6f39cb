/*
 * Holds the fixed facts about the catalog and turns some of them into SQL text. Columns and
 * Identity look a table up through Find in the list that Written keeps, while SystemFiles feeds
 * both the membership test and the two NOT IN conditions. The conditions are fragments, most a
 * whole WHERE clause and one starting with AND, so a caller must place each where it fits.
 */
#include "core/CatalogSchema.h"

#include "core/modDatabase.h"

namespace CatalogSchema {

namespace {

// One written table; the identity columns are also found among its columns.
struct TableColumns {
    // Points at one of the constant arrays of the header, which live as long as the program, so
    // nothing is owned here.
    const char *table;
    QStringList columns;
    QStringList identity;
};

const QList<TableColumns> &Written()
{
    static const QList<TableColumns> tables{
        {KX_FILE,
         {"FILE_NAME", "OPEN_STRING", "RECORD_SIZE", "FILE_ORGANISATION", "RECORD_TYPE", "REMARKS"},
         {"FILE_NAME"}},
        {KX_FIELD,
         {"FILE_NAME", "FIELD_NUMBER", "FIELD_NAME", "LOCAL_TYPE_NAME", "OFFSET", "LENGTH", "PRECISION", "SCALE",
          "ENCRYPTED", "FORMAT", "DEFAULT_VALUE", "REMARKS"},
         {"FILE_NAME", "FIELD_NAME"}},
        {KX_DB,
         {"DATABASE_NAME", "DEFAULT_DIRECTORY", "DRIVER_NAME", "SETUP_PROCEDURE", "CONNECT_STRING", "REMARKS",
          "DISPLAY_NAME"},
         {"DATABASE_NAME"}},
        {KX_TABLE,
         {"DATABASE_NAME", "TABLE_NAME", "TABLE_TYPE", "FILE_NAME", "FILE_SPECIFICATION", "NUMBER_COLUMNS",
          "CRITERIA", "REMARKS", "DISPLAY_NAME"},
         {"DATABASE_NAME", "TABLE_NAME"}},
        {KX_COLUMN,
         {"DATABASE_NAME", "TABLE_NAME", "COLUMN_NUMBER", "COLUMN_NAME", "FIELD_NAME", "SQL_TYPE_NAME", "LENGTH",
          "PRECISION", "SCALE", "NULLABLE", "UNSIGNED_ATTRIBUTE", "UPDATABLE", "VISIBLE", "MONEY", "AUTO_INCREMENT",
          "CASE_SENSITIVE", "SEARCHABLE", "RADIX", "DEFAULT_VALUE", "REMARKS", "SETFILEPARAMETER", "COLUMN_TYPE",
          "DISPLAY_NAME"},
         {"DATABASE_NAME", "TABLE_NAME", "COLUMN_NAME"}},
        {KX_USER, {"USER_NAME", "USER_PASSWORD", "REMARKS"}, {"USER_NAME"}},
        {KX_DBPRV,
         {"USER_NAME", "DATABASE_NAME", "DATABASE_USERNAME", "DATABASE_PASSWORD", "ALLOW_SELECT", "ALLOW_INSERT",
          "ALLOW_UPDATE", "ALLOW_DELETE", "SECURITY_LEVEL", "REMARKS"},
         {"DATABASE_NAME", "USER_NAME"}},
        {KX_TBLPRV,
         {"DATABASE_NAME", "TABLE_NAME", "USER_NAME", "ALLOW_SELECT", "ALLOW_INSERT", "ALLOW_UPDATE", "ALLOW_DELETE",
          "REMARKS"},
         {"DATABASE_NAME", "TABLE_NAME", "USER_NAME"}},
    };
    return tables;
}

// The pointer leads into the static list and stays valid until the program ends. Tables outside
// the list, such as KX_DRIVER, give null.
const TableColumns *Find(const QString &table)
{
    for (const TableColumns &t : Written()) {
        // Case is ignored, so "kx_file" finds KX_FILE.
        if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// Gives a whole WHERE clause on FILE_NAME. The list must not be empty, as "NOT IN ()" is no
// standard SQL; both callers pass fixed names.
QString NotIn(const QStringList &names, const QString &separator)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << modDatabase::SQLLiteral(name);
    return QStringLiteral("WHERE FILE_NAME NOT IN (") + quoted.join(separator) + QLatin1Char(')');
}

}

QStringList Columns(const QString &table)
{
    const TableColumns *t = Find(table);
    // An unknown table gives an empty list, not an error.
    return t ? t->columns : QStringList();
}

QStringList Identity(const QString &table)
{
    const TableColumns *t = Find(table);
    return t ? t->identity : QStringList();
}

QString HideSystemDatabase() { return QStringLiteral("WHERE DATABASE_NAME <> 'KX'"); }

QStringList SystemFiles()
{
    static const QStringList names{"CNTRL", "COLUMN", "DB",    "DBPRV", "DRIVER", "FIELD", "FILE",
                                   "KEY",   "LOCDT",  "SQLDT", "TABLE", "TBLPRV", "USER"};
    return names;
}

QStringList SystemFilesWithoutKey()
{
    static const QStringList names = [] {
        // A copy, so removing KEY leaves the list of thirteen as it is.
        QStringList all = SystemFiles();
        all.removeAll(QStringLiteral("KEY"));
        return all;
    }();
    return names;
}

// The comparison is exact: "FILE" is a system file, "file" is not.
bool IsSystemFile(const QString &fileName) { return SystemFiles().contains(fileName); }

QString HideSystemFiles() { return NotIn(SystemFiles(), QStringLiteral(",")); }

QString HideSystemFilesWithoutKey() { return NotIn(SystemFilesWithoutKey(), QStringLiteral(", ")); }

QString HideAdmin() { return QStringLiteral("WHERE USER_NAME <>'ADMIN'"); }

QString SpecialColumnName(int columnType)
{
    static const QStringList names{"RFA",     "INDEX_NUMBER", "INDEX_NAME",      "INDEX_COLUMNS",
                                   "TABLE_ORDER", "ROWID",    "RELATIVE_NUMBER", "RELATIVE_INDEX"};
    // Codes start at 1 and the list at 0: code 6 takes names[5], "ROWID", while 0 and 9 give an
    // empty string. The order of the names must therefore follow the ColumnType codes.
    return columnType >= 1 && columnType <= names.size() ? names[columnType - 1] : QString();
}

QString OrdinaryColumnsOnly() { return QStringLiteral("AND COLUMN_TYPE = 0"); }

QStringList PasswordColumns() { return {QStringLiteral("USER_PASSWORD"), QStringLiteral("DATABASE_PASSWORD")}; }

// Unlike IsSystemFile this ignores case and outer blanks, so " user_password " counts as well.
bool IsPasswordColumn(const QString &column) { return PasswordColumns().contains(column.trimmed(), Qt::CaseInsensitive); }

}
