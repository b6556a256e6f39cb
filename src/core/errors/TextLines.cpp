/*
 * Finds line ends and steps over them, a carriage return and line feed together counting once.
 * WithLineBreaks walks a text with LineEndFrom and NextLineStart, while LineEnds keeps the last
 * end found between calls.
 */
#include "core/errors/TextLines.h"

namespace TextLines {

bool EndsLine(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

qsizetype LineEndFrom(const QString &text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && !EndsLine(text.at(end)))
        ++end;
    return end;
}

qsizetype NextLineStart(const QString &text, qsizetype end)
{
    if (end + 1 < text.size() && text.at(end) == QLatin1Char('\r') && text.at(end + 1) == QLatin1Char('\n'))
        return end + 2;
    return end + 1;
}

QString WithLineBreaks(const QString &text, const QString &lineBreak)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = LineEndFrom(text, at);
        result += QStringView(text).mid(at, end - at);
        // The last line gets no break of its own; a text that ends in a line end keeps that one.
        if (end == text.size())
            break;
        result += lineBreak;
        at = NextLineStart(text, end);
    }
    return result;
}

QString CarriageReturnsAsBlanks(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char(' ')); }

qsizetype LineEnds::From(qsizetype from)
{
    // end_ starts at -1, below every place in a text, so the first call searches.
    if (from < askedFrom_ || from > end_) {
        askedFrom_ = from;
        end_ = LineEndFrom(text_, from);
    }
    return end_;
}

}
