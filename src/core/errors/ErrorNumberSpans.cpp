/*
 * Locates bracketed error numbers in a message, so that they can be told from values to hide. The
 * constructor makes two independent passes: FindAnywhere reads forward and records hash numbers
 * and the plain ones before them, while FindClosing reads each line backward and records the
 * numbers that end it, with the blanks before them. Both append in text order, which the binary
 * searches in ValueEnd and Within rely on.
 */
#include "core/errors/ErrorNumberSpans.h"

#include "core/errors/TextLines.h"

#include <algorithm>

namespace {

using TextLines::EndsLine;

// A blank within a line.
bool IsBlank(QChar c) { return c.isSpace() && !EndsLine(c) && c != QLatin1Char('\v') && c != QLatin1Char('\f'); }

// "(19)", "(-1)" or, with hash, "(#19)" at i: where it ends, or -1.
qsizetype NumberEnd(const QString &text, qsizetype i, bool hash)
{
    // With hash, "(#19)" at 0 gives 5, the position after the closing parenthesis. "()" and "(-)"
    // give -1, since at least one digit is required.
    const qsizetype size = text.size();
    if (i >= size || text.at(i) != QLatin1Char('('))
        return -1;
    ++i;
    if (hash) {
        if (i >= size || text.at(i) != QLatin1Char('#'))
            return -1;
        ++i;
    }
    if (i < size && text.at(i) == QLatin1Char('-'))
        ++i;
    const qsizetype digits = i;
    while (i < size && text.at(i).isDigit())
        ++i;
    if (i == digits || i >= size || text.at(i) != QLatin1Char(')'))
        return -1;
    return i + 1;
}

// Reading back from end (exclusive): "(19)" or "(#19)" ending there, where
// it starts, or -1.
qsizetype NumberStartBefore(const QString &text, qsizetype end, bool hash)
{
    // Mirrors NumberEnd: for "ab (19)" and end 7 it returns 3. An end of 0 makes the index -1,
    // which the next test turns down.
    qsizetype i = end - 1;
    if (i < 0 || text.at(i) != QLatin1Char(')'))
        return -1;
    --i;
    const qsizetype last = i;
    while (i >= 0 && text.at(i).isDigit())
        --i;
    if (i == last)
        return -1;
    if (i >= 0 && text.at(i) == QLatin1Char('-'))
        --i;
    if (hash) {
        if (i < 0 || text.at(i) != QLatin1Char('#'))
            return -1;
        --i;
    }
    if (i < 0 || text.at(i) != QLatin1Char('('))
        return -1;
    return i;
}

}

ErrorNumberSpans::ErrorNumberSpans(const QString &text)
{
    if (!text.contains(QLatin1String("(#")))
        return;
    FindAnywhere(text);
    FindClosing(text);
}

void ErrorNumberSpans::FindAnywhere(const QString &text)
{
    for (qsizetype i = text.indexOf(QLatin1Char('(')); i >= 0; i = text.indexOf(QLatin1Char('('), i + 1)) {
        if (const qsizetype end = NumberEnd(text, i, true); end > 0) {
            anywhere_.append({i, end});
            // The loop's own i + 1 then lands on the position after the number.
            i = end - 1;
            continue;
        }
        const qsizetype end = NumberEnd(text, i, false);
        if (end < 0)
            continue;
        qsizetype next = end;
        // isSpace also accepts line ends, so here the two numbers may stand on different lines,
        // unlike in FindClosing.
        while (next < text.size() && text.at(next).isSpace())
            ++next;
        if (NumberEnd(text, next, true) > 0) {
            anywhere_.append({i, end});
            // Lets the next round begin at the hash number, which gets a span of its own: "(19)
            // (#19)" yields [0, 4) and [5, 10).
            i = next - 1;
        }
    }
}

// Each line read from its end: blanks, "(#19)", blanks, and before them
// "(19)" with blanks before it, which belongs to them only when blanks part
// it from the rest of the line.
void ErrorNumberSpans::FindClosing(const QString &text)
{
    qsizetype lineStart = 0;
    // Runs one step past the last character, so that a last line without a line end is read too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !EndsLine(text.at(i)))
            continue;
        qsizetype end = i;
        while (end > lineStart && IsBlank(text.at(end - 1)))
            --end;
        qsizetype start = NumberStartBefore(text, end, true);
        if (start >= lineStart) {
            qsizetype blanks = start;
            while (blanks > lineStart && IsBlank(text.at(blanks - 1)))
                --blanks;
            // A hash number with no blank before it is not taken as closing the line. "abc (19)
            // (#19)" gives [3, 14), but "abc(19) (#19)" only [7, 13), as its first number is
            // joined to the word.
            if (blanks < start) {
                start = blanks;
                const qsizetype driver = NumberStartBefore(text, blanks, false);
                if (driver >= lineStart) {
                    qsizetype before = driver;
                    while (before > lineStart && IsBlank(text.at(before - 1)))
                        --before;
                    if (before < driver)
                        start = before;
                }
                closing_.append({start, i});
            }
        }
        lineStart = i + 1;
    }
}

qsizetype ErrorNumberSpans::ValueEnd(qsizetype from, qsizetype lineEnd) const
{
    // Finds the first span that starts after from; the one before it is the only one that can hold
    // from. With a span [3, 14) and lineEnd 14, a value from 0 ends at 3 and one from 5 ends at 5.
    // A span of a later line starts beyond lineEnd and changes nothing.
    const auto after = std::upper_bound(closing_.cbegin(), closing_.cend(), from,
                                        [](qsizetype at, const Span &s) { return at < s.first; });
    if (after != closing_.cbegin() && from < (after - 1)->second)
        return from;
    return after != closing_.cend() && after->first < lineEnd ? after->first : lineEnd;
}

bool ErrorNumberSpans::Within(const QList<Span> &spans, qsizetype from, qsizetype to)
{
    const auto after = std::upper_bound(spans.cbegin(), spans.cend(), from,
                                        [](qsizetype at, const Span &s) { return at < s.first; });
    if (after == spans.cbegin())
        return false;
    // As the spans lie apart, the last one starting at or before from decides alone; a range that
    // runs on into the next span is not within.
    const Span &span = *(after - 1);
    return from >= span.first && to <= span.second;
}
