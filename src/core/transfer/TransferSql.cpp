/*
 * Composes the SQL statements of the transfers as text; none is run here. Names go through
 * SQLLiteral and column numbers and types through Number, while table and column names are put in
 * as they stand. Reads of many rows take their ORDER BY from KeyColumns, and batches are cut by a
 * lower bound left out and an upper bound taken in, so that neighbouring batches neither overlap
 * nor leave a gap. The range reads, counts and deletes of tables share TablesRange and so speak of
 * the same names. Parent deletes carry NOT EXISTS guards, so the deletes of their children have to
 * run first.
 */
#include "core/transfer/TransferSql.h"

#include "core/CatalogSchema.h"
#include "core/modDatabase.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <optional>

namespace TransferSql {

namespace {

// "WHERE A = 'a' AND B = 'b'".
QString Where(std::initializer_list<std::pair<const char *, QString>> conditions)
{
    // The result begins with "WHERE " and its six characters, which the deletes made by
    // BuildDelete cut off again with mid(6); a change to this prefix has to be made there too. At
    // least one condition is needed, since an empty list would leave the keyword alone.
    QStringList parts;
    for (const auto &[column, value] : conditions)
        parts << QLatin1String(column) + QStringLiteral(" = ") + modDatabase::SQLLiteral(value);
    return QStringLiteral("WHERE ") + parts.join(QStringLiteral(" AND "));
}

// The text goes into the statement without quotes, so its being a number rests wholly on
// SQLBareNumber.
QString Number(const QString &value) { return modDatabase::SQLBareNumber(value); }

}

QStringList KeyColumns(const QString &table)
{
    // The order within each list matters: it becomes the ORDER BY of the reads. The map is built
    // once, on the first call.
    static const QHash<QString, QStringList> keys{
        {QStringLiteral("KX_FILE"), {QStringLiteral("FILE_NAME")}},
        {QStringLiteral("KX_FIELD"), {QStringLiteral("FILE_NAME"), QStringLiteral("FIELD_NAME")}},
        {QStringLiteral("KX_DB"), {QStringLiteral("DATABASE_NAME")}},
        {QStringLiteral("KX_TABLE"), {QStringLiteral("DATABASE_NAME"), QStringLiteral("TABLE_NAME")}},
        {QStringLiteral("KX_COLUMN"),
         {QStringLiteral("DATABASE_NAME"), QStringLiteral("TABLE_NAME"), QStringLiteral("COLUMN_NAME")}},
        {QStringLiteral("KX_USER"), {QStringLiteral("USER_NAME")}},
        {QStringLiteral("KX_DBPRV"), {QStringLiteral("DATABASE_NAME"), QStringLiteral("USER_NAME")}},
        {QStringLiteral("KX_TBLPRV"),
         {QStringLiteral("DATABASE_NAME"), QStringLiteral("TABLE_NAME"), QStringLiteral("USER_NAME")}},
    };
    // A table not listed here, or written in other letter case, gives an empty list, on which the
    // callers leave ORDER BY out.
    return keys.value(table);
}

namespace {

// Joins names and conditions alike with AND. Reading KX_FIELD with FILE_NAME given as A makes
// SELECT * FROM KX_FIELD WHERE FILE_NAME = 'A' ORDER BY FILE_NAME, FIELD_NAME. Each condition is
// put in without parentheses of its own, so one that holds an OR has to bring them.
QString RowsWhere(const QString &table, const QList<std::pair<QString, QString>> &names, QStringList conditions,
                  const QStringList &columns)
{
    const QString taken = columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", "));
    QString sql = QStringLiteral("SELECT ") + taken + QStringLiteral(" FROM ") + table;
    QStringList named;
    for (const auto &[column, value] : names)
        named << column + QStringLiteral(" = ") + modDatabase::SQLLiteral(value);
    conditions = named + conditions;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    const QStringList keys = KeyColumns(table);
    if (!keys.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
    return sql;
}

}

QString Rows(const QString &table, const QList<std::pair<QString, QString>> &names, const QStringList &columns)
{
    return RowsWhere(table, names, {}, columns);
}

QString RowsBetween(const QString &table, const QList<std::pair<QString, QString>> &names, const QString &condition,
                    const QString &column, const std::optional<QString> &after,
                    const std::optional<QString> &upTo, const QStringList &columns)
{
    QStringList conditions;
    if (!condition.isEmpty())
        conditions << condition;
    // The bound itself is left out, because the batch that ended at it has taken it. With the
    // bounds F and M, the batches are up to F, after F up to M, and after M: a row named F comes
    // in the first alone.
    if (after)
        conditions << column + QStringLiteral(" > ") + modDatabase::SQLLiteral(*after);
    // A Null compares as neither true nor false, so the upper bound alone would drop such rows
    // from the first batch. With neither bound given there is no condition on the column, and they
    // come anyway.
    if (upTo) {
        const QString below = column + QStringLiteral(" <= ") + modDatabase::SQLLiteral(*upTo);
        // The parentheses keep the OR to itself. As AND binds tighter, without them every row up
        // to the bound would be taken, whatever the names and the condition ask for.
        conditions << (!after ? QStringLiteral("(") + column + QStringLiteral(" IS NULL OR ") + below +
                                            QLatin1Char(')')
                                      : below);
    }
    return RowsWhere(table, names, conditions, columns);
}

QString RowsAmong(const QString &table, const QString &column, const QStringList &names, const QStringList &columns)
{
    // Needs at least one name and one column: an empty list of names leaves IN () with nothing in
    // it, and an empty list of columns does not stand for all of them here as it does in
    // RowsWhere.
    QStringList literals;
    for (const QString &name : names)
        literals << modDatabase::SQLLiteral(name);
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table +
                  QStringLiteral(" WHERE ") + column + QStringLiteral(" IN (") + literals.join(QStringLiteral(", ")) +
                  QLatin1Char(')');
    const QStringList keys = KeyColumns(table);
    if (!keys.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
    return sql;
}

// Empty means no condition, which is how RowsBetween takes an empty condition.
QString FilesListed(bool withSystemFiles)
{
    // The condition without its WHERE.
    return withSystemFiles ? QString() : CatalogSchema::HideSystemFilesWithoutKey().mid(6);
}

QString FileRow(const QString &file) { return QStringLiteral("SELECT * FROM KX_FILE ") + Where({{"FILE_NAME", file}}); }

QString DeleteFileWithoutFields(const QString &file)
{
    // The test and the delete are one statement, so no field can be overlooked between two. While
    // a field is left, no row is deleted; RunDeletes takes that zero as an object kept in the
    // source when the delete was recorded as that of the object's own row.
    return QStringLiteral("DELETE FROM KX_FILE ") + Where({{"FILE_NAME", file}}) +
           QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM KX_FIELD ") + Where({{"FILE_NAME", file}}) +
           QLatin1Char(')');
}

QString FieldRow(const QString &file, const QString &field)
{
    return QStringLiteral("SELECT * FROM KX_FIELD ") + Where({{"FILE_NAME", file}, {"FIELD_NAME", field}});
}

QString DeleteField(const QString &file, const QString &field)
{
    // BuildDelete is handed the bare condition, hence the cut of "WHERE ".
    return modDatabase::BuildDelete(QStringLiteral("KX_FIELD"),
                                    Where({{"FILE_NAME", file}, {"FIELD_NAME", field}}).mid(6));
}

QString DatabaseRow(const QString &database)
{
    return QStringLiteral("SELECT * FROM KX_DB ") + Where({{"DATABASE_NAME", database}});
}

QString DeleteDatabaseWithoutChildren(const QString &database)
{
    // One text serves all three places: the column is unqualified, and within each subquery it
    // belongs to the table read there. This holds as long as KX_DB, KX_TABLE and KX_DBPRV all name
    // it DATABASE_NAME.
    const QString where = Where({{"DATABASE_NAME", database}});
    return QStringLiteral("DELETE FROM KX_DB ") + where + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM KX_TABLE ") +
           where + QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM KX_DBPRV ") + where + QLatin1Char(')');
}

QString TableListing(const QString &database)
{
    // The names come in no set order, unlike those of TablesBetween.
    return QStringLiteral("SELECT TABLE_NAME FROM KX_TABLE ") + Where({{"DATABASE_NAME", database}});
}

QString TableRow(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT * FROM KX_TABLE ") + Where({{"DATABASE_NAME", database}, {"TABLE_NAME", table}});
}

QString DeleteTableWithoutChildren(const QString &database, const QString &table)
{
    // Shared by the delete and both guards, as in DeleteDatabaseWithoutChildren; each table
    // compares its own two columns with the same names.
    const QString where = Where({{"DATABASE_NAME", database}, {"TABLE_NAME", table}});
    return QStringLiteral("DELETE FROM KX_TABLE ") + where + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM KX_COLUMN ") +
           where + QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM KX_TBLPRV ") + where + QLatin1Char(')');
}

namespace {

// The tables of a batch by the range of their names, as the batch's read
// sets it, Null names with the first batch.
QString TablesRange(const QString &database, const std::optional<QString> &after, const std::optional<QString> &upTo)
{
    // The columns stay unqualified so that the range fits KX_TABLE, KX_COLUMN and KX_TBLPRV alike.
    // For database D, after A and up to M, it reads DATABASE_NAME = 'D' AND TABLE_NAME > 'A' AND
    // TABLE_NAME <= 'M'.
    QString range = QStringLiteral("DATABASE_NAME = ") + modDatabase::SQLLiteral(database);
    if (after)
        range += QStringLiteral(" AND TABLE_NAME > ") + modDatabase::SQLLiteral(*after);
    if (upTo) {
        const QString below = QStringLiteral("TABLE_NAME <= ") + modDatabase::SQLLiteral(*upTo);
        // Without the parentheses the OR would reach past the database, and a delete over this
        // range would take tables of other databases.
        range += QStringLiteral(" AND ") + (after ? below : QStringLiteral("(TABLE_NAME IS NULL OR ") + below + ')');
    }
    return range;
}

}

QString TablesBetween(const QString &database, const std::optional<QString> &after,
                      const std::optional<QString> &upTo)
{
    return QStringLiteral("SELECT TABLE_NAME FROM KX_TABLE WHERE ") + TablesRange(database, after, upTo) +
           QStringLiteral(" ORDER BY TABLE_NAME");
}

namespace {

// The catalog tables whose rows lie below a table, in the order a Move
// deletes them.
constexpr std::array<const char *, 2> BelowTables{"KX_COLUMN", "KX_TBLPRV"};

// "FROM KX_COLUMN WHERE <range> AND EXISTS (...)": the rows of a table below
// them that lie below a table of the range, as the data source's "=" ties
// them to one. Rows that name no table are left out, so that they stay as
// they were.
QString FromRowsBelow(const char *table, const QString &range)
{
    // Each arg fills its own literal before the parts are joined, so a table name in range that
    // happens to hold %1 is left as it is. The columns in the subquery have to be qualified: a
    // bare DATABASE_NAME there would mean KX_TABLE's own and tie nothing to the outer row. A Null
    // name equals nothing, so a row below without a table name stays even where the range lets
    // Null in.
    return QStringLiteral("FROM %1 WHERE ").arg(QLatin1String(table)) + range +
           QStringLiteral(" AND EXISTS (SELECT 1 FROM KX_TABLE WHERE KX_TABLE.DATABASE_NAME = %1.DATABASE_NAME "
                          "AND KX_TABLE.TABLE_NAME = %1.TABLE_NAME)")
               .arg(QLatin1String(table));
}

}

QStringList DeleteTablesBetween(const QString &database, const std::optional<QString> &after,
                                const std::optional<QString> &upTo)
{
    // One range for all the statements, so that the guards and the deletes below speak of the same
    // tables.
    const QString range = TablesRange(database, after, upTo);
    // Ties the rows below to the table row being tested rather than to a fixed name, as one delete
    // covers many tables: one that still has a column or privilege stays while the others of the
    // range go.
    const auto sameTable = [](const char *table) {
        return QStringLiteral("SELECT 1 FROM %1 WHERE %1.DATABASE_NAME = KX_TABLE.DATABASE_NAME AND "
                              "%1.TABLE_NAME = KX_TABLE.TABLE_NAME")
            .arg(QLatin1String(table));
    };
    QStringList deletes;
    // The rows below go first. Were the tables' delete run before them, its guards would still
    // find those rows and keep each table that has any.
    for (const char *table : BelowTables)
        deletes << QStringLiteral("DELETE ") + FromRowsBelow(table, range);
    return deletes << QStringLiteral("DELETE FROM KX_TABLE WHERE ") + range + QStringLiteral(" AND NOT EXISTS (") +
                          sameTable("KX_COLUMN") + QStringLiteral(") AND NOT EXISTS (") + sameTable("KX_TBLPRV") +
                          QLatin1Char(')');
}

QList<std::pair<QString, QString>> CountBelowTablesBetween(const QString &database,
                                                           const std::optional<QString> &after,
                                                           const std::optional<QString> &upTo)
{
    const QString range = TablesRange(database, after, upTo);
    QList<std::pair<QString, QString>> counts;
    // The second of each pair is the statement to run, not its result. It has to run while the
    // tables are still there, since rows below a table already deleted are no longer found.
    for (const char *table : BelowTables)
        counts.append({QLatin1String(table), QStringLiteral("SELECT COUNT(*) ") + FromRowsBelow(table, range)});
    return counts;
}

QString CountOf(const QString &deleteStatement)
{
    static const QString Delete = QStringLiteral("DELETE ");
    // The assertion is checked in debug builds alone; elsewhere the first seven characters are cut
    // whatever they are. DELETE FROM KX_USER WHERE ... becomes SELECT COUNT(*) FROM KX_USER WHERE
    // ..., with the guards of the delete kept. RunDeletes relies on this count where a deletion
    // could not be undone.
    Q_ASSERT(deleteStatement.startsWith(Delete + QStringLiteral("FROM ")));
    return QStringLiteral("SELECT COUNT(*) ") + deleteStatement.mid(Delete.size());
}

QString FileNamed(const QString &file)
{
    return QStringLiteral("SELECT FILE_NAME FROM KX_FILE ") + Where({{"FILE_NAME", file}});
}

QString ColumnListing(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT COLUMN_NAME FROM KX_COLUMN ") +
           Where({{"DATABASE_NAME", database}, {"TABLE_NAME", table}});
}

QString ColumnRow(const QString &database, const QString &table, const QString &column)
{
    // Has to end in its conditions, without an ORDER BY, because ColumnNamedElsewhere appends
    // another one.
    return QStringLiteral("SELECT * FROM KX_COLUMN ") +
           Where({{"DATABASE_NAME", database}, {"TABLE_NAME", table}, {"COLUMN_NAME", column}});
}

QString ColumnAtPlace(const QString &database, const QString &table, const QString &type, const QString &number)
{
    // Type and number are compared as numbers, unquoted; a row in which either is Null is at no
    // place.
    return QStringLiteral("SELECT * FROM KX_COLUMN ") + Where({{"DATABASE_NAME", database}, {"TABLE_NAME", table}}) +
           QStringLiteral(" AND COLUMN_TYPE = ") + Number(type) + QStringLiteral(" AND COLUMN_NUMBER = ") +
           Number(number);
}

QString DeleteColumnAtPlace(const QString &database, const QString &table, const QString &type,
                            const QString &number)
{
    // The same conditions as ColumnAtPlace, so that it deletes what that one reads.
    return QStringLiteral("DELETE FROM KX_COLUMN ") + Where({{"DATABASE_NAME", database}, {"TABLE_NAME", table}}) +
           QStringLiteral(" AND COLUMN_NUMBER = ") + Number(number) + QStringLiteral(" AND COLUMN_TYPE = ") +
           Number(type);
}

QString ColumnNamedElsewhere(const QString &database, const QString &table, const QString &column,
                             const QString &type, const QString &number)
{
    QString sql = ColumnRow(database, table, column);
    // NOT spans the pair, so differing in one of the two is enough. For type 1 and number 3, a
    // column of that name at type 1, number 4 is found, and the one at 1 and 3 is not. As soon as
    // either is given both go through Number, so they are to be given together.
    if (!type.isEmpty() || !number.isEmpty())
        sql += QStringLiteral(" AND NOT (COLUMN_TYPE = ") + Number(type) + QStringLiteral(" AND COLUMN_NUMBER = ") +
               Number(number) + QLatin1Char(')');
    return sql;
}

QString DeleteColumn(const QString &database, const QString &table, const QString &column)
{
    return modDatabase::BuildDelete(
        QStringLiteral("KX_COLUMN"),
        Where({{"DATABASE_NAME", database}, {"TABLE_NAME", table}, {"COLUMN_NAME", column}}).mid(6));
}

QString TableFile(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT FILE_NAME FROM KX_TABLE ") +
           Where({{"DATABASE_NAME", database}, {"TABLE_NAME", table}});
}

QString FieldOfFile(const QString &file, const QString &field)
{
    return QStringLiteral("SELECT FIELD_NAME FROM KX_FIELD ") + Where({{"FILE_NAME", file}, {"FIELD_NAME", field}});
}

QString UserRow(const QString &user) { return QStringLiteral("SELECT * FROM KX_USER ") + Where({{"USER_NAME", user}}); }

QString DeleteUser(const QString &user)
{
    // There is no guard here, unlike the deletes of files, databases and tables: the user's row
    // goes even while privileges are left, which the next two statements delete.
    return modDatabase::BuildDelete(QStringLiteral("KX_USER"), Where({{"USER_NAME", user}}).mid(6));
}

QString DeleteUserDatabasePrivileges(const QString &user)
{
    // By the user alone, and so across all databases.
    return modDatabase::BuildDelete(QStringLiteral("KX_DBPRV"), Where({{"USER_NAME", user}}).mid(6));
}

QString DeleteUserTablePrivileges(const QString &user)
{
    return modDatabase::BuildDelete(QStringLiteral("KX_TBLPRV"), Where({{"USER_NAME", user}}).mid(6));
}

QString DatabasePrivilegeRow(const QString &user, const QString &database)
{
    // The user comes first here although the key starts with the database. All the parameters are
    // strings, so swapped arguments would compile and merely find nothing or another row.
    return QStringLiteral("SELECT * FROM KX_DBPRV ") + Where({{"USER_NAME", user}, {"DATABASE_NAME", database}});
}

QString DeleteDatabasePrivilege(const QString &user, const QString &database)
{
    return modDatabase::BuildDelete(QStringLiteral("KX_DBPRV"),
                                    Where({{"USER_NAME", user}, {"DATABASE_NAME", database}}).mid(6));
}

QString TablePrivilegeListing(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT USER_NAME FROM KX_TBLPRV ") +
           Where({{"DATABASE_NAME", database}, {"TABLE_NAME", table}});
}

QString TablePrivilegeRow(const QString &user, const QString &database, const QString &table)
{
    return QStringLiteral("SELECT * FROM KX_TBLPRV ") +
           Where({{"USER_NAME", user}, {"DATABASE_NAME", database}, {"TABLE_NAME", table}});
}

QString DeleteTablePrivilege(const QString &user, const QString &database, const QString &table)
{
    // Takes the one privilege of this user on this table; DeleteUserTablePrivileges is the one
    // that takes them by user.
    return modDatabase::BuildDelete(
        QStringLiteral("KX_TBLPRV"),
        Where({{"USER_NAME", user}, {"DATABASE_NAME", database}, {"TABLE_NAME", table}}).mid(6));
}

}
