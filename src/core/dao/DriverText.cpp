/*
 * Converts driver bytes to QString and back so that bytes which are not UTF-8 survive the round
 * trip. Decode turns each such byte into a lone low surrogate, and EncodeInto turns that unit back
 * into the byte. DecodeSequence decides for Decode what counts as well-formed. Case conversion and
 * display work on decoded text, so they must tell these lone units from the halves of real
 * surrogate pairs.
 */
#include "core/dao/DriverText.h"

#include <QStringDecoder>

#include <cstring>

namespace DriverText {

namespace {

constexpr char16_t CarriedBase = 0xDC00;
// Bytes below 0x80 are well-formed by themselves, so only 0x80 to 0xFF are carried, as 0xDC80 to
// 0xDCFF.
constexpr char16_t FirstCarried = 0xDC80;
constexpr char16_t LastCarried = 0xDCFF;
constexpr char16_t Replacement = 0xFFFD;

// A run of well-formed UTF-8. Qt's own conversion takes a byte-order mark
// at the start of a run for a mark and drops it, yet there it is a character
// of the value.
QString FromUtf8(const char *bytes, qsizetype length)
{
    if (length < 3 || std::memcmp(bytes, "\xEF\xBB\xBF", 3) != 0)
        return QString::fromUtf8(bytes, length);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(bytes, length));
}

// The length of the well-formed UTF-8 sequence at the start of bytes, or 0.
int SequenceLength(const unsigned char *bytes, qsizetype available)
{
    char32_t code = 0;
    // ASCII must be answered here, because DecodeSequence returns 0 for it.
    return bytes[0] < 0x80 ? 1 : DecodeSequence(bytes, available, code);
}

bool IsCarried(char16_t unit) { return unit >= FirstCarried && unit <= LastCarried; }

// Looks at both neighbours: in D83D DE00 DC80 only the last unit is lone, as the unit before it is
// not a high surrogate.
bool IsLoneSurrogateAt(const QString &text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    if (QChar::isHighSurrogate(unit))
        return i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode());
    if (QChar::isLowSurrogate(unit))
        return i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode());
    return false;
}

// Converts the runs between lone surrogates and keeps those as they are.
template <typename Convert>
QString ConvertCase(const QString &text, Convert convert)
{
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsLoneSurrogateAt(text, i))
            continue;
        result += convert(text.mid(start, i - start));
        result += text[i];
        start = i + 1;
    }
    // Each lone surrogate found sets start to at least 1, so 0 means there was none and the text
    // converts in one piece.
    if (start == 0)
        return convert(text);
    result += convert(text.mid(start));
    return result;
}

}

// Returns the sequence's length, 2 to 4, or 0 when it is malformed, cut short or a single ASCII
// byte. On 0 the value in code is not to be used.
int DecodeSequence(const unsigned char *bytes, qsizetype available, char32_t &code)
{
    const auto isContinuation = [](unsigned char byte) { return (byte & 0xC0) == 0x80; };
    const unsigned char lead = bytes[0];
    int length = 0;
    // Bounds for the second byte. E0 and F0 raise the lower one to refuse overlong forms; ED
    // lowers the upper one to refuse encoded surrogates, and F4 to refuse codes past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, so that no byte past the available ones is read.
    if (available < length || bytes[1] < low || bytes[1] > high)
        return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
    code = (code << 6) | (bytes[1] & 0x3F);
    for (int i = 2; i < length; ++i) {
        if (!isContinuation(bytes[i]))
            return 0;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    return length;
}

QChar Carried(unsigned char byte) { return QChar(char16_t(CarriedBase + byte)); }

QString Decode(const char *bytes, qsizetype length)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes);
    // Nearly every value read is well-formed throughout: it is decoded in
    // one piece, without a second buffer to gather runs in.
    qsizetype i = 0;
    while (i < length) {
        const int sequence = data[i] < 0x80 ? 1 : SequenceLength(data + i, length - i);
        if (sequence == 0)
            break;
        i += sequence;
    }
    if (i == length)
        return FromUtf8(bytes, length);
    QString text;
    text.reserve(length);
    // The scan goes on from the first bad byte; start stays at 0 so that the good bytes before it
    // join the first run.
    qsizetype start = 0;
    // Well-formed runs go through Qt's decoder whole.
    while (i < length) {
        const int sequence = SequenceLength(data + i, length - i);
        if (sequence > 0) {
            i += sequence;
            continue;
        }
        if (i > start)
            text.append(FromUtf8(bytes + start, i - start));
        // Only one byte is carried before decoding is tried again: 41 E2 82 42 gives A, 0xDCE2,
        // 0xDC82, B.
        text.append(Carried(data[i]));
        start = ++i;
    }
    if (length > start)
        text.append(FromUtf8(bytes + start, length - start));
    return text;
}

QByteArray Encode(const QString &text)
{
    QByteArray bytes(text.size() * MostBytesPerUnit, Qt::Uninitialized);
    bytes.truncate(EncodeInto(text, bytes.data()));
    return bytes;
}

// The caller provides the room: up to three bytes for a single unit, four for a pair. No NUL is
// added at the end; the result is the number of bytes written.
qsizetype EncodeInto(QStringView text, char *out)
{
    const qsizetype size = text.size();
    const QChar *units = text.constData();
    auto *written = reinterpret_cast<unsigned char *>(out);
    const auto put = [&](char32_t code) {
        if (code < 0x80) {
            *written++ = static_cast<unsigned char>(code);
        } else if (code < 0x800) {
            *written++ = static_cast<unsigned char>(0xC0 | (code >> 6));
            *written++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *written++ = static_cast<unsigned char>(0xE0 | (code >> 12));
            *written++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *written++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        } else {
            *written++ = static_cast<unsigned char>(0xF0 | (code >> 18));
            *written++ = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
            *written++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *written++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        }
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i].unicode();
        if (unit < 0x80) {
            *written++ = static_cast<unsigned char>(unit);
        } else if (!QChar::isSurrogate(unit)) {
            put(unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1].unicode())) {
            // Pairs are taken before the carried test, since a low half can lie in that range:
            // U+10080 is D800 DC80.
            put(QChar::surrogateToUcs4(unit, units[i + 1].unicode()));
            ++i;
        } else if (IsCarried(unit)) {
            *written++ = static_cast<unsigned char>(unit - CarriedBase);
        } else {
            // A lone surrogate outside the carried range stands for no byte and has no UTF-8 form.
            put(Replacement);
        }
    }
    return reinterpret_cast<char *>(written) - out;
}

QString CaseFolded(const QString &text)
{
    return ConvertCase(text, [](const QString &run) { return run.toCaseFolded(); });
}

QString ToUpper(const QString &text)
{
    return ConvertCase(text, [](const QString &run) { return run.toUpper(); });
}

// The text is copied only when it holds something to replace: the tree shows
// every name it lists through here.
QString ForDisplay(const QString &text)
{
    // Shares the text's data until the first write to shown detaches it; units keeps pointing into
    // the unchanged text.
    QString shown = text;
    const QChar *units = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = units[i].unicode();
        // The second half of a pair may fall in the carried range as well.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(units[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (IsCarried(unit) || unit == 0)
            shown[i] = QChar(Replacement);
    }
    return shown;
}

}
