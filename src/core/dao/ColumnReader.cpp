/*
 * Reads one column of the statement's current row with SQLGetData, piece by piece until the value
 * is complete. Character columns are fetched as raw bytes, other types as text converted by the
 * driver, and both become a QVariant through OdbcCall::FromDriver. A null gives an invalid
 * QVariant. Short values pass through Shared, which keeps the last one between calls, so repeated
 * values are converted once.
 */
#include "core/dao/ColumnReader.h"

#include "core/dao/OdbcCall.h"

#include <cstring>

ColumnReader::ColumnReader(SQLUSMALLINT column, SQLSMALLINT sqlType)
    : column_(column), raw_(sqlType == SQL_CHAR || sqlType == SQL_VARCHAR || sqlType == SQL_LONGVARCHAR)
{
}

QVariant ColumnReader::Read(SQLHSTMT statement)
{
    QByteArray pieces;
    char buffer[PieceSize];
    for (;;) {
        // FirstPieceSize must not exceed PieceSize, the length of buffer, because the driver may
        // fill size bytes.
        const qsizetype size = pieces.isEmpty() ? FirstPieceSize : PieceSize;
        // A piece fetched as C text ends in a terminator of its own.
        const qsizetype room = raw_ ? size : size - 1;
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement, column_, raw_ ? SQL_C_BINARY : SQL_C_CHAR, buffer,
                                        static_cast<SQLLEN>(size), &indicator);
        if (rc == SQL_NO_DATA)
            break;
        OdbcCall::Check(rc, SQL_HANDLE_STMT, statement);
        if (indicator == SQL_NULL_DATA)
            return {};
        // The indicator counts the bytes left before this call. If size were 100 for text, room
        // would be 99: an indicator of 250 appends 99 bytes, and the next call reports 151. Other
        // warnings do not count as truncation.
        const bool truncated = rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator > room);
        if (truncated) {
            pieces.append(buffer, room);
            continue;
        }
        // A value that fits the first piece, as nearly all do, is taken from
        // the buffer straight away.
        if (pieces.isEmpty())
            return Shared(buffer, static_cast<qsizetype>(indicator));
        pieces.append(buffer, static_cast<qsizetype>(indicator));
        break;
    }
    return OdbcCall::FromDriver(pieces.constData(), pieces.size());
}

QVariant ColumnReader::Shared(const char *bytes, qsizetype length)
{
    // Without hasLast_, an empty first value would match the still empty lastBytes_ and return
    // last_ before it was set.
    if (hasLast_ && lastBytes_.size() == length && std::memcmp(lastBytes_.constData(), bytes, size_t(length)) == 0)
        return last_;
    last_ = OdbcCall::FromDriver(bytes, length);
    lastBytes_.resize(length);
    std::memcpy(lastBytes_.data(), bytes, size_t(length));
    hasLast_ = true;
    return last_;
}
