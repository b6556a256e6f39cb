/*
 * Loads the SQL type catalog from KX_SQLDT and answers lookups by name or position. Each row is
 * converted column by column, numbers passing through one checked reader, and is appended only
 * when the whole row has been read. A bad value therefore stops the load with the earlier rows in
 * place and nothing of its own row added.
 */
#include "core/CSQLDTs.h"

#include "core/TypeCatalogRows.h"
#include "core/dao/Database.h"
#include "core/dao/DriverText.h"
#include "core/dao/ProgramErrors.h"
#include "core/dao/RuntimeError.h"
#include "core/modDatabase.h"

#include <limits>

namespace {

const QLatin1String Table("KX_SQLDT");

Field FieldOf(const Recordset &rs, const char *column) { return TypeCatalogRows::Column(rs, Table, column); }

QString TextOf(const Recordset &rs, const char *column) { return FieldOf(rs, column).Text(); }

// A number column read as a number: Null or empty is 0, and a sign belongs to
// the number. A value that is no number, or one too large for its property,
// stops the loading with the place and the value named, since the catalog,
// not the program, needs mending.
long NumberOf(const Recordset &rs, const char *column, long smallest, long largest)
{
    const QString text = FieldOf(rs, column).Text();
    if (text.isEmpty())
        return 0;
    // Gives a place such as KX_SQLDT.LENGTH for the message.
    const QString place = Table + QLatin1Char('.') + QLatin1String(column);
    // Place and value later go into a single arg call, so a "%1" inside the value is not taken for
    // a placeholder.
    const QString shown = DriverText::ForDisplay(text);
    if (!modDatabase::IsNumber(text))
        throw RuntimeError(ProgramError::TypeMismatch,
                           QStringLiteral("%1 holds '%2', which is not a number").arg(place, shown));
    const double value = text.toDouble();
    if (value < smallest - 0.5 || value > largest + 0.5)
        throw RuntimeError(ProgramError::Overflow, QStringLiteral("%1 holds '%2', which is out of range").arg(place, shown));
    // A fraction is rounded to the nearest whole number, not cut off: 2.6 is stored as 3.
    return qRound64(value);
}

int Long(const Recordset &rs, const char *column)
{
    // The limits of int fit into a long even where long has only 32 bits, as on Windows.
    return static_cast<int>(NumberOf(rs, column, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

short Short(const Recordset &rs, const char *column)
{
    return static_cast<short>(
        NumberOf(rs, column, std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
}

}

void CSQLDTs::FetchDTs(Database &db)
{
    types_.Clear();
    Recordset rs = TypeCatalogRows::Open(db, Table, QStringLiteral("The SQL type catalog"));
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString name = TextOf(rs, "SQL_TYPE_NAME");
        // Contains is asked because Item raises an error for an unknown name, which is the normal
        // case here.
        if (Contains(name))
            TypeCatalogRows::NamedTwice(Table, name);
        // The arguments go by position, and seven of them in a row are shorts: the compiler would
        // not notice two of them swapped, so this order must follow the parameters of add.
        add(name, TextOf(rs, "SQL_DATA_TYPE"), Long(rs, "LENGTH"), Long(rs, "PRECISION"),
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
    // The key is the type name itself, so the two fields start out equal.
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

// Returns a reference and so cannot express "not there"; it throws instead, unlike CLOCDTs::Item,
// which returns nullptr. A caller unsure of the name asks Contains first.
const CSQLDT &CSQLDTs::Item(const QString &name) const
{
    const CSQLDT *type = types_.Find(name);
    if (!type)
        throw KeyedList<CSQLDT>::NotFound();
    return *type;
}

const CSQLDT &CSQLDTs::Item(int position) const
{
    // At reports a position outside the list as nullptr, which becomes the same error as an
    // unknown name.
    const CSQLDT *type = types_.At(position);
    if (!type)
        throw KeyedList<CSQLDT>::NotFound();
    return *type;
}
