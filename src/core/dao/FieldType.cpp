/*
 * Maps a result column's ODBC type and size onto the program's own type numbers, with wide and
 * narrow characters and old and new date codes sharing their branches, and tells which numbers
 * mean text.
 */
#include "core/dao/FieldType.h"

#include <sqlext.h>

namespace FieldType {

namespace {
// Text wider than this is a memo, as the engine reports long text.
constexpr SQLULEN LongestText = 255;
}

int FromSqlType(SQLSMALLINT sqlType, SQLULEN columnSize)
{
    switch (sqlType) {
    case SQL_BIT: return Boolean;
    case SQL_TINYINT: return Byte;
    case SQL_SMALLINT: return Integer;
    case SQL_INTEGER: return Long;
    case SQL_BIGINT: return BigInt;
    case SQL_REAL: return Single;
    case SQL_FLOAT: return Float;
    case SQL_DOUBLE: return Double;
    case SQL_NUMERIC: return Numeric;
    case SQL_DECIMAL: return Decimal;
    case SQL_CHAR:
    // The limit is inclusive: 255 stays Char, 256 becomes Memo, and a size of 0 stays Char.
    case SQL_WCHAR: return columnSize > LongestText ? Memo : Char;
    case SQL_VARCHAR:
    case SQL_WVARCHAR: return columnSize > LongestText ? Memo : Text;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return Memo;
    case SQL_TYPE_DATE:
    case SQL_DATE: return Date;
    case SQL_TYPE_TIME:
    case SQL_TIME: return Time;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return TimeStamp;
    case SQL_BINARY: return Binary;
    case SQL_VARBINARY: return VarBinary;
    case SQL_LONGVARBINARY: return LongBinary;
    case SQL_GUID: return GUID;
    // A type with no case here, such as an ODBC interval, reads as Text.
    default: return Text;
    }
}

bool IsText(int type) { return type == Text || type == Memo || type == Char; }

}
