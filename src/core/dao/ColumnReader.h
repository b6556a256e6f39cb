#pragma once

#include <QByteArray>
#include <QVariant>
#include <sql.h>
#include <sqlext.h>

// Reads one result column's value at each row of a statement being
// fetched. Character data is fetched as the driver's bytes by their
// reported length, so that a NUL inside a value or bytes that are not UTF-8
// survive; other types come as the driver's own text for them.
//
// A value whose bytes are those of the value read just before it in the
// same column shares that value's text rather than decoding it into a text
// of its own: the rows of one catalog table repeat the same names, types
// and empty remarks row after row, and each distinct text costs time to
// make and room to keep.
class ColumnReader {
public:
    ColumnReader(SQLUSMALLINT column, SQLSMALLINT sqlType);

    // The value at the current row: a Null as an invalid QVariant, anything
    // else as a QString decoded as OdbcCall::FromDriver decodes it.
    QVariant Read(SQLHSTMT statement);

    // The bytes the first call for a value takes: nearly every value fits,
    // and a driver may fill the whole of the room it is given, however
    // short the value. A longer value, and only then, takes the calls that
    // follow, PieceSize bytes each. A value is compared with the one before
    // it only when it fits the first call.
    static constexpr qsizetype FirstPieceSize = 256;
    static constexpr qsizetype PieceSize = 4096;

private:
    QVariant Shared(const char *bytes, qsizetype length);

    SQLUSMALLINT column_;
    bool raw_;
    // The last value read in one piece and its bytes; none before the
    // first, when an empty value must not pass for the Null last_ holds.
    bool hasLast_ = false;
    QByteArray lastBytes_;
    QVariant last_;
};
