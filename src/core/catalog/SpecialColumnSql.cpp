/*
 * Holds the fixed table of special column kinds and builds the statements that find, add, change
 * and remove their catalog rows. KindOf looks a type up in that table, and the INSERT and DELETE
 * builders use it to turn an unknown type into an empty statement. Offered decides from the driver
 * and file organisation which kinds apply. The queries only return text; running them, and
 * checking for an empty one first, is left to the caller.
 */
#include "core/catalog/SpecialColumnSql.h"

#include "core/CatalogSchema.h"
#include "core/modDatabase.h"

namespace SpecialColumnSql {

namespace {

using modDatabase::SQLLiteral;

QString WhereTable(const QString &database, const QString &table)
{
    // Ends with a blank so that callers can append AND or ORDER BY directly. FileQuery, which
    // appends nothing, cuts the blank off again.
    return QStringLiteral("WHERE DATABASE_NAME = ") + SQLLiteral(database) + QLatin1Char(' ') +
           QStringLiteral("AND TABLE_NAME = ") + SQLLiteral(table) + QLatin1Char(' ');
}

QString WhereSpecial(const QString &database, const QString &table, int type)
{
    // The column number and type single out one kind of special column. Without them the clause
    // would match all of the table's columns, and DeleteSpecialColumn would remove them.
    return WhereTable(database, table) + QStringLiteral("AND COLUMN_NUMBER = 1 ") + QStringLiteral("AND COLUMN_TYPE = ") +
           modDatabase::SQLBareNumber(type);
}

Kind Make(int type, const char *caption, const char *sqlType, int length, int precision)
{
    // The values follow the member order of Kind. The column name is taken from CatalogSchema by
    // type, so it is not repeated in the table below.
    return {type, QString::fromUtf8(caption), CatalogSchema::SpecialColumnName(type), QString::fromLatin1(sqlType),
            length, precision};
}

}

const QList<Kind> &Kinds()
{
    using namespace CatalogSchema::ColumnType;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. KindOf finds an entry by its position, so the entries must stay in type order
    // without gaps. RelativeIndex is written in full because the bare name would mean this
    // namespace's own constant.
    static const QList<Kind> kinds{
        Make(RFA, "&Record File Address", "VARCHAR", 14, 14),
        Make(IndexNumber, "&Index Number", "SMALLINT", 2, 5),
        Make(IndexName, "I&ndex Name", "VARCHAR", 64, 64),
        Make(IndexColumns, "Index &Columns", "VARCHAR", 254, 254),
        Make(TableOrder, "Table &Order", "SMALLINT", 2, 5),
        Make(RowId, "I&SAM RowID", "INTEGER", 4, 10),
        Make(RelativeNumber, "Relative &Key Number:", "INTEGER", 4, 10),
        Make(CatalogSchema::ColumnType::RelativeIndex, "Relative Index:", "INTEGER", 4, 10),
    };
    return kinds;
}

std::optional<Kind> KindOf(int type)
{
    // The bounds are tested before the index is formed. Type 3 reads index 2, the Index Name
    // entry, while 0 and 9 give nullopt instead of reading outside the list.
    if (type < FirstType || type > LastType)
        return std::nullopt;
    return Kinds().at(type - FirstType);
}

QString ColumnNamesQuery(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT COLUMN_NAME ") + QStringLiteral("FROM KX_COLUMN ") + WhereTable(database, table) +
           QStringLiteral("ORDER BY COLUMN_NAME ASC");
}

QString PresentQuery(const QString &database, const QString &table)
{
    // The type has no upper bound here, so a row with a type above 8 can come back. KindOf answers
    // nullopt for such a row.
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_COLUMN ") + WhereTable(database, table) +
           QStringLiteral("AND COLUMN_NUMBER = 1 ") + QStringLiteral("AND COLUMN_TYPE > 0 ") +
           QStringLiteral("ORDER BY COLUMN_TYPE");
}

QString DriverQuery(const QString &database)
{
    return QStringLiteral("SELECT DRIVER_NAME ") + QStringLiteral("FROM KX_DB ") + QStringLiteral("WHERE DATABASE_NAME = ") +
           SQLLiteral(database);
}

QString FileQuery(const QString &database, const QString &table)
{
    QString sql = QStringLiteral("SELECT FILE_NAME ") + QStringLiteral("FROM KX_TABLE ") + WhereTable(database, table);
    // Removes the trailing blank that WhereTable leaves.
    sql.chop(1);
    return sql;
}

QString OrganisationQuery(const QString &file)
{
    return QStringLiteral("SELECT FILE_ORGANISATION ") + QStringLiteral("FROM KX_FILE ") +
           QStringLiteral("WHERE FILE_NAME = ") + SQLLiteral(file);
}

bool Offered(int type, const QString &driver, const QString &organisation)
{
    using namespace CatalogSchema::ColumnType;
    // Letter case counts in both texts. An organisation other than the two listed, an empty one
    // included, is treated as not record addressed. With "VAX-RMS" and "INDEXED", RFA is offered
    // and RelativeNumber is not; with "VAX-RMS" and an empty organisation it is the other way
    // round.
    const bool rms = driver == QLatin1String("VAX-RMS");
    const bool recordAddressed = organisation == QLatin1String("INDEXED") || organisation == QLatin1String("SEQUENTIAL");
    switch (type) {
    case RFA:
        return rms && recordAddressed;
    case IndexNumber:
    case IndexName:
    case IndexColumns:
    case TableOrder:
        // These four kinds depend on neither the driver nor the organisation.
        return true;
    case RowId:
        return driver == QLatin1String("DISAM");
    case RelativeNumber:
        return rms && !recordAddressed;
    case CatalogSchema::ColumnType::RelativeIndex:
        return rms;
    default:
        return false;
    }
}

QString InsertSpecialColumn(const QString &database, const QString &table, int type, const QString &remarks)
{
    // The kind is looked up before it is used, as its name, lengths and SQL type fill the row.
    const std::optional<Kind> kind = KindOf(type);
    if (!kind)
        return QString();
    const QString comma = QStringLiteral(", ");
    // The values stand in the order of the column list. The kind's name is written twice, for
    // COLUMN_NAME and FIELD_NAME, and the literal 1 after UPDATABLE's 0 is the COLUMN_NUMBER that
    // WhereSpecial looks for. For other types the remarks argument is dropped and an empty text is
    // written.
    return QStringLiteral("INSERT INTO KX_COLUMN ") +
           QStringLiteral("(DATABASE_NAME, TABLE_NAME, COLUMN_NAME, FIELD_NAME, LENGTH, PRECISION, ") +
           QStringLiteral("DEFAULT_VALUE, UPDATABLE, COLUMN_NUMBER, COLUMN_TYPE, SQL_TYPE_NAME, VISIBLE, REMARKS) ") +
           QStringLiteral("VALUES (") + SQLLiteral(database) + comma + SQLLiteral(table) + comma + SQLLiteral(kind->name) + comma +
           SQLLiteral(kind->name) + comma + modDatabase::SQLBareNumber(kind->length) + comma +
           modDatabase::SQLBareNumber(kind->precision) + comma + QStringLiteral("'', ") + QStringLiteral("0, ") +
           QStringLiteral("1, ") + modDatabase::SQLBareNumber(type) + comma + SQLLiteral(kind->sqlTypeName) + comma +
           QStringLiteral("1, ") + SQLLiteral(type == RelativeIndex ? remarks : QString()) + QLatin1Char(')');
}

QString DeleteSpecialColumn(const QString &database, const QString &table, int type)
{
    if (!KindOf(type))
        return QString();
    return QStringLiteral("DELETE FROM KX_COLUMN ") + WhereSpecial(database, table, type);
}

QString UpdateRelativeIndex(const QString &database, const QString &table, const QString &remarks)
{
    // Changes an existing row only, so the relative index column must have been inserted before.
    return QStringLiteral("UPDATE KX_COLUMN SET ") + QStringLiteral("REMARKS = ") + SQLLiteral(remarks) + QLatin1Char(' ') +
           WhereSpecial(database, table, RelativeIndex);
}

}
