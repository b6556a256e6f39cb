/*
 * Counts, cuts, trims and reads short texts, with no state kept between calls. QString works in
 * UTF-16 units, so counting and cutting go through CharCount and CharWidth, which take a surrogate
 * pair as one character. LeftLetters and WithoutLastLetter go one level higher, to the grapheme
 * boundaries that QTextBoundaryFinder finds.
 */
#include "core/modString.h"

#include "core/errors/CallStack.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace modString {

QString Plural(const QString &word, long count)
{
    if (count == 1)
        return word;
    if (word.endsWith(QLatin1Char('y')))
        return word.left(word.size() - 1) + QStringLiteral("ies");
    return word + QLatin1Char('s');
}

QString StripNull(const QString &s)
{
    const qsizetype nul = s.indexOf(QChar(u'\0'));
    return nul < 0 ? s : s.left(nul);
}

namespace {
bool IsTrimmed(QChar c)
{
    const char16_t code = c.unicode();
    // QChar::isSpace holds neither 127 nor 0xFEFF for a space, so both are named here.
    return code < 32 || code == 127 || code == 0xFEFF || c.isSpace();
}
}

QString TrimControlChars(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && IsTrimmed(s[begin]))
        ++begin;
    while (end > begin && IsTrimmed(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

qsizetype CharCount(QStringView s)
{
    qsizetype count = s.size();
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i].isLowSurrogate() && s[i - 1].isHighSurrogate())
            --count;
    }
    return count;
}

qsizetype CharWidth(QStringView s, qsizetype index)
{
    // A high surrogate at the very end has no partner and counts as one unit.
    return s[index].isHighSurrogate() && index + 1 < s.size() && s[index + 1].isLowSurrogate() ? 2 : 1;
}

int CharCode(QStringView s)
{
    // The first character must fill the whole text: "ab" has width 1 but size 2 and gives -1.
    if (s.isEmpty() || CharWidth(s, 0) != s.size())
        return -1;
    return s.size() == 2 ? static_cast<int>(QChar::surrogateToUcs4(s[0], s[1])) : s[0].unicode();
}

QString CharText(int code)
{
    const char32_t character = static_cast<char32_t>(code);
    return QChar::requiresSurrogates(character) ? QString::fromUcs4(&character, 1) : QString(QChar(code));
}

QString LeftChars(const QString &s, qsizetype count)
{
    if (count <= 0)
        return {};
    qsizetype end = 0;
    for (qsizetype taken = 0; end < s.size() && taken < count; ++taken)
        end += CharWidth(s, end);
    return s.left(end);
}

QString LeftLetters(const QString &s, qsizetype count)
{
    if (count <= 0)
        return {};
    if (CharCount(s) <= count)
        return s;
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, s);
    qsizetype end = 0;
    // toNextBoundary gives -1 past the last letter, which ends the loop. With count 1, an "e"
    // followed by a combining accent costs 2, so count falls to -1 and the letter is left out
    // whole.
    for (qsizetype next = letters.toNextBoundary(); next > end; next = letters.toNextBoundary()) {
        count -= CharCount(QStringView(s).mid(end, next - end));
        if (count < 0)
            break;
        end = next;
    }
    return s.left(end);
}

QString WithoutLastLetter(const QString &s)
{
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, s);
    letters.toEnd();
    // On an empty text toPreviousBoundary gives -1, which the lower limit turns into 0.
    return s.left(std::max<qsizetype>(letters.toPreviousBoundary(), 0));
}

QString ExtractAttr(const QString &name, const QString &attributes)
{
    ProcedureScope scope(QStringLiteral("modString.ExtractAttr"));
    const qsizetype found = attributes.indexOf(name);
    // indexOf finds an empty name at position 0, so that case is refused separately.
    if (found < 0 || name.isEmpty())
        return {};
    const qsizetype start = found + name.size();
    const qsizetype stop = attributes.indexOf(QLatin1Char(';'), start);
    QString value = stop < 0 ? attributes.mid(start) : attributes.mid(start, stop - start);
    if (value.startsWith(QLatin1Char('=')))
        value.remove(0, 1);
    return value;
}

std::optional<double> ShortWholeNumber(const QString &value)
{
    const qsizetype size = value.size();
    const QChar *chars = value.constData();
    qsizetype i = size > 0 && (chars[0] == QLatin1Char('-') || chars[0] == QLatin1Char('+')) ? 1 : 0;
    // Fifteen digits stay below 2^53, so number cannot overflow and its double is exact.
    if (i == size || size - i > 15)
        return std::nullopt;
    qint64 number = 0;
    for (; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c - u'0');
    }
    // The sign is applied after the conversion, so "-0" gives -0.0; an integer would lose it.
    return chars[0] == QLatin1Char('-') ? -double(number) : double(number);
}

}
