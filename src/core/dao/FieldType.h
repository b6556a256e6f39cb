#pragma once

#include <sql.h>

// The data-access type numbers of a field, as callers test them.
namespace FieldType {
constexpr int Boolean = 1;
constexpr int Byte = 2;
constexpr int Integer = 3;
constexpr int Long = 4;
constexpr int Currency = 5;
constexpr int Single = 6;
constexpr int Double = 7;
constexpr int Date = 8;
constexpr int Binary = 9;
constexpr int Text = 10;
constexpr int LongBinary = 11;
constexpr int Memo = 12;
constexpr int GUID = 15;
constexpr int BigInt = 16;
constexpr int VarBinary = 17;
constexpr int Char = 18;
constexpr int Numeric = 19;
constexpr int Decimal = 20;
constexpr int Float = 21;
constexpr int Time = 22;
constexpr int TimeStamp = 23;

// The type number of a result column, from its ODBC SQL type and size.
int FromSqlType(SQLSMALLINT sqlType, SQLULEN columnSize);

// Types whose values are written into SQL between apostrophes.
bool IsText(int type);
}
