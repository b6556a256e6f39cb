#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Text as the driver hands it over and takes it back. A catalog may have
// been written by a tool in a single-byte code page, so its bytes need not
// be UTF-8; yet a name read from it must find its own row again and be
// copied back unchanged. Valid UTF-8 is decoded as usual; each byte of a
// sequence that is not valid UTF-8 is carried as the lone surrogate
// U+DC00 + byte (U+DC80..U+DCFF), and a NUL stays a U+0000 inside the text.
// Encode undoes Decode exactly, so any byte string survives the round trip.
namespace DriverText {

QString Decode(const char *bytes, qsizetype length);
inline QString Decode(const QByteArray &bytes) { return Decode(bytes.constData(), bytes.size()); }

// The well-formed UTF-8 sequence of two bytes or more at the start of bytes:
// its length, with its code point in code, or 0. Overlong forms, encoded
// surrogates and code points beyond U+10FFFF are not well-formed: their
// bytes are carried one by one, so that they come back as they were.
int DecodeSequence(const unsigned char *bytes, qsizetype available, char32_t &code);
// How a byte that belongs to no well-formed sequence is carried.
QChar Carried(unsigned char byte);

// Carried bytes go back as the single byte they stand for, everything else
// as UTF-8. A lone surrogate that no decoding could have produced has no
// bytes of its own and is written as U+FFFD.
QByteArray Encode(const QString &text);
// The same into out, which has room for 3 bytes per UTF-16 unit of text;
// returns the number of bytes written. For a caller that keeps its own
// buffer, such as a bound value, so that no byte array is made per value.
qsizetype EncodeInto(QStringView text, char *out);
inline constexpr qsizetype MostBytesPerUnit = 3;

// Letter case changed as QString does it, except that carried bytes stay as
// they are: Qt's own conversion turns a lone surrogate into U+FFFD, which
// would make two different names one key.
QString CaseFolded(const QString &text);
QString ToUpper(const QString &text);

// The text as the screen shows it: each carried byte, and a NUL, as the
// replacement character U+FFFD. Only for showing; never write it back.
QString ForDisplay(const QString &text);

}
