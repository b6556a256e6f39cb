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

[[noreturn]] void NotFound()
{
    throw RuntimeError(RuntimeErrorNumber::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
}

}

void CSQLDTs::FetchDTs(const QString &dsn)
{
    types_.clear();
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
    if (IndexOf(sqlTypeName) >= 0)
        throw RuntimeError(RuntimeErrorNumber::KeyAlreadyAssociated,
                           QStringLiteral("This key is already associated with an element of this collection"));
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
    types_.append(type);
    return types_.last();
}

qsizetype CSQLDTs::IndexOf(const QString &name) const
{
    for (qsizetype i = 0; i < types_.size(); ++i) {
        if (types_[i].Key.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const CSQLDT &CSQLDTs::Item(const QString &name) const
{
    const qsizetype index = IndexOf(name);
    if (index < 0)
        NotFound();
    return types_[index];
}

const CSQLDT &CSQLDTs::Item(int position) const
{
    if (position < 1 || position > types_.size())
        NotFound();
    return types_[position - 1];
}

bool CSQLDTs::Contains(const QString &name) const { return IndexOf(name) >= 0; }

void CSQLDTs::Remove(const QString &name)
{
    const qsizetype index = IndexOf(name);
    if (index < 0)
        NotFound();
    types_.removeAt(index);
}
