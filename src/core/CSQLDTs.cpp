#include "core/CSQLDTs.h"

#include "core/Connections.h"
#include "core/dao/RuntimeError.h"

#include <limits>

namespace {

constexpr long Overflow = 6;

QString TextOf(const Recordset &rs, const char *column) { return rs.Fields(QLatin1String(column)).Text(); }

// A number column read as "0" followed by its value, so that Null is 0.
long NumberOf(const Recordset &rs, const char *column, long smallest, long largest)
{
    const QString text = QLatin1Char('0') + rs.Fields(QLatin1String(column)).Text();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw RuntimeError(RuntimeErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
    if (value < smallest - 0.5 || value > largest + 0.5)
        throw RuntimeError(Overflow, QStringLiteral("Overflow"));
    return qRound64(value);
}

int Long(const Recordset &rs, const char *column)
{
    return static_cast<int>(NumberOf(rs, column, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

short Short(const Recordset &rs, const char *column)
{
    return static_cast<short>(
        NumberOf(rs, column, std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
}

}

void CSQLDTs::FetchDTs(const QString &dsn)
{
    types_.Clear();
    CConnection *connection = Connections().Item(dsn);
    if (!connection)
        return;
    for (Recordset rs = connection->db().OpenRecordset(QStringLiteral("SELECT * ") + QStringLiteral("FROM KX_SQLDT"));
         !rs.EOF_(); rs.MoveNext()) {
        add(TextOf(rs, "SQL_TYPE_NAME"), TextOf(rs, "SQL_DATA_TYPE"), Long(rs, "LENGTH"), Long(rs, "PRECISION"),
            TextOf(rs, "LITERAL_PREFIX"), TextOf(rs, "LITERAL_SUFFIX"), TextOf(rs, "CREATE_PARAMS"),
            Short(rs, "NULLABLE"), Short(rs, "CASE_SENSITIVE"), Short(rs, "SEARCHABLE"),
            Short(rs, "UNSIGNED_ATTRIBUTE"), Short(rs, "MONEY"), Short(rs, "AUTO_INCREMENT"), Short(rs, "RADIX"),
            TextOf(rs, "LOCAL_TYPE_NAME"), TextOf(rs, "REMARKS"));
    }
}

CSQLDT &CSQLDTs::add(const QString &sqlTypeName, const QString &sqlDataType, int length, int precision,
                     const QString &literalPrefix, const QString &literalSuffix, const QString &createParams,
                     short nullable, short caseSensitive, short searchable, short unsignedAttribute, short money,
                     short autoIncrement, short radix, const QString &localTypeName, const QString &remarks)
{
    CSQLDT type;
    type.Key = sqlTypeName;
    type.SQL_TYPE_NAME = sqlTypeName;
    type.SQL_DATA_TYPE = sqlDataType;
    type.Length = length;
    type.PRECISION = precision;
    type.LITERAL_PREFIX = literalPrefix;
    type.LITERAL_SUFFIX = literalSuffix;
    type.CREATE_PARAMS = createParams;
    type.NULLABLE = nullable;
    type.CASE_SENSITIVE = caseSensitive;
    type.SEARCHABLE = searchable;
    type.UNSIGNED_ATTRIBUTE = unsignedAttribute;
    type.MONEY = money;
    type.AUTO_INCREMENT = autoIncrement;
    type.RADIX = radix;
    type.LOCAL_TYPE_NAME = localTypeName;
    type.REMARKS = remarks;
    return types_.Append(std::move(type));
}

const CSQLDT &CSQLDTs::Item(const QString &name) const
{
    const CSQLDT *type = types_.Find(name);
    if (!type)
        throw KeyedList<CSQLDT>::NotFound();
    return *type;
}

const CSQLDT &CSQLDTs::Item(int position) const
{
    const CSQLDT *type = types_.At(position);
    if (!type)
        throw KeyedList<CSQLDT>::NotFound();
    return *type;
}
