#include "core/errors/CatalogLinePasswords.h"

#include "core/errors/ErrorNumberSpans.h"
#include "core/errors/MaskedText.h"
#include "core/errors/PasswordMask.h"
#include "core/errors/TextLines.h"
#include "core/interchange/CatalogText.h"

#include <QList>
#include <algorithm>
#include <utility>

namespace {

using LineOf = CatalogLinePasswords::LineOf;
using Span = std::pair<qsizetype, qsizetype>;
using TextLines::EndsLine;
using TextLines::LineEndFrom;
using TextLines::NextLineStart;

// Blanks and control characters, which the catalog text reader passes over
// around a value.
bool IsBlank(QChar c)
{
    const char16_t code = c.unicode();
    return code < 32 || code == 127 || code == 0xFEFF || c.isSpace();
}

// What a bare value may hold: any other character may be what a person cut
// the values with.
bool BarePart(QChar c) { return c.isLetterOrNumber() || QStringView(u"_.-+$#@").contains(c); }

// The number of values, line ID first, that a line of the block has.
qsizetype ValuesOf(const char *lineId)
{
    const CatalogText::Block *block = CatalogText::FindBlock(QLatin1String(lineId));
    return block ? block->columns.size() + 1 : 0;
}

// Where a user or privilege line of a text ends as a record: a line that
// ends inside a quoted value goes on over the lines after it until a quote
// closes the value, as the catalog text reader joins them. A quote that
// nothing closes leaves the line as it is, and the reading goes on from the
// next line. The numbers that close a line of a driver's message end that
// line. A reading inside a quoted value at a line's end reads on the same
// way whichever line it began on: once one is found to close nowhere, so is
// every one open at a later line's end, and the rest of the text is not read
// again for it.
class RecordEnds {
public:
    RecordEnds(const QString &text, const ErrorNumberSpans &numbers) : text_(text), numbers_(numbers) {}

    // The record's end, and where its last line starts.
    qsizetype EndOf(qsizetype start, qsizetype lineEnd, qsizetype &lastLine)
    {
        lastLine = start;
        qsizetype open = 0;
        if (!EndsOpen(start, start, lineEnd, open) || (neverClosed_ >= 0 && lineEnd > neverClosed_))
            return lineEnd;
        for (qsizetype end = lineEnd; end < text_.size();) {
            const qsizetype next = NextLineStart(text_, end);
            end = LineEndFrom(text_, next);
            if (!EndsOpen(start, next, end, open)) {
                lastLine = next;
                return end;
            }
        }
        neverClosed_ = lineEnd;
        return lineEnd;
    }

private:
    bool EndsOpen(qsizetype start, qsizetype lineStart, qsizetype lineEnd, qsizetype &open) const
    {
        const qsizetype end = numbers_.ValueEnd(lineStart, lineEnd);
        return CatalogText::EndsInsideQuotes(QStringView(text_).mid(start, end - start), open);
    }

    const QString &text_;
    const ErrorNumberSpans &numbers_;
    qsizetype neverClosed_ = -1;
};

// One record of the text, a line or the lines a quoted value joins, and
// what it gathers.
class Line {
public:
    Line(const QString &text, qsizetype start, qsizetype end, LineOf lineOf, const ErrorNumberSpans &numbers,
         MaskedText &masked, QStringList &found)
        : text_(text), start_(start), lastLine_(start), line_(QStringView(text).mid(start, end - start)),
          lineOf_(lineOf), numbers_(numbers), masked_(masked), found_(found)
    {
    }

    // "USER","name","password" or "DBPRV","user","database","db user",
    // "password",...; in any text, where the record read ends.
    qsizetype Gather(RecordEnds *records = nullptr)
    {
        const qsizetype size = line_.size();
        // Blanks and an opening quote may stand before the line ID, and blanks
        // and a closing quote between it and a comma, as the reader takes them.
        const auto skipQuoted = [&](qsizetype i) {
            while (i < size && IsBlank(line_.at(i)))
                ++i;
            if (i < size && line_.at(i) == QLatin1Char('"'))
                ++i;
            while (i < size && IsBlank(line_.at(i)))
                ++i;
            return i;
        };
        const qsizetype id = skipQuoted(0);
        const QStringView from = line_.mid(id);
        const qsizetype idLength = from.startsWith(u"USER", Qt::CaseInsensitive)    ? 4
                                   : from.startsWith(u"DBPRV", Qt::CaseInsensitive) ? 5
                                                                                    : 0;
        if (idLength == 0)
            return End();
        const qsizetype comma = skipQuoted(id + idLength);
        if (comma < size && line_.at(comma) == QLatin1Char(',')) {
            if (records)
                JoinRecord(*records);
            CommaLed(idLength == 4 ? ValuesOf("USER") : ValuesOf("DBPRV"), idLength == 4 ? 2 : 4, comma + 1);
            return End();
        }
        if (lineOf_ == LineOf::AnyText)
            return End();
        // The line ID's closing quote and the separator after it are shown.
        qsizetype rest = id + idLength;
        if (rest < size && line_.at(rest) == QLatin1Char('"'))
            ++rest;
        if (rest < size && !line_.at(rest).isLetterOrNumber()) {
            const QChar separator = line_.at(rest);
            while (rest < size && (line_.at(rest) == separator || line_.at(rest).isSpace()))
                ++rest;
        }
        HideRest(rest);
        return End();
    }

private:
    qsizetype End() const { return start_ + line_.size(); }

    void JoinRecord(RecordEnds &records)
    {
        const qsizetype end = records.EndOf(start_, End(), lastLine_);
        line_ = QStringView(text_).mid(start_, end - start_);
    }

    // Everything from `from` on hidden, but for the line end and, in any
    // text, the error numbers that close it; a line with nothing there
    // stays.
    void HideRest(qsizetype from)
    {
        qsizetype end = line_.size();
        while (end > from && EndsLine(line_.at(end - 1)))
            --end;
        if (lineOf_ == LineOf::AnyText)
            end = numbers_.ValueEnd(std::max(start_ + from, lastLine_), start_ + end) - start_;
        if (line_.mid(from, end - from).trimmed().isEmpty())
            return;
        masked_.Hide(start_ + from, start_ + end, HiddenPassword());
    }

    // The values of the line cut at commas alone, each quoted whole ("..."
    // with its quotes doubled inside) or bare, blanks around it left out;
    // false when any of them reads otherwise, so that no value can be told
    // by its place.
    bool ReadByPosition(QList<Span> &values) const
    {
        const qsizetype size = line_.size();
        for (qsizetype i = 0;;) {
            while (i < size && IsBlank(line_.at(i)))
                ++i;
            const qsizetype start = i;
            if (i < size && line_.at(i) == QLatin1Char('"')) {
                for (++i;; ++i) {
                    if (i >= size)
                        return false;
                    if (line_.at(i) != QLatin1Char('"'))
                        continue;
                    if (i + 1 < size && line_.at(i + 1) == QLatin1Char('"')) {
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
            } else {
                while (i < size && BarePart(line_.at(i)))
                    ++i;
            }
            values.append({start, i});
            while (i < size && IsBlank(line_.at(i)))
                ++i;
            if (i == size)
                return true;
            if (line_.at(i) != QLatin1Char(','))
                return false;
            ++i;
        }
    }

    // A value as the catalog stores it: its quotes removed and doubled
    // quotes single again.
    QString StoredValue(const Span &span) const
    {
        QString value = line_.mid(span.first, span.second - span.first).toString();
        if (value.startsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
        return value;
    }

    // A line whose line ID a comma follows: the password hidden where the
    // line reads by position and has its block's number of values; else a
    // value may stand in another's place, and everything after the comma is
    // hidden.
    void CommaLed(qsizetype valueCount, qsizetype passwordValue, qsizetype afterComma)
    {
        QList<Span> values;
        if (!ReadByPosition(values) || values.size() != valueCount)
            return HideRest(afterComma);
        const Span &password = values[passwordValue];
        const QString stored = StoredValue(password);
        if (stored.isEmpty())
            return;
        found_ << stored;
        if (stored.contains(QLatin1Char('"')))
            found_ << QString(stored).replace(QLatin1String("\""), QLatin1String("\"\""));
        masked_.Hide(start_ + password.first, start_ + password.second,
                     QLatin1Char('"') + HiddenPassword() + QLatin1Char('"'));
    }

    const QString &text_;
    qsizetype start_;
    // Where the record's last line starts: the numbers that close that line
    // close the record.
    qsizetype lastLine_;
    QStringView line_;
    LineOf lineOf_;
    const ErrorNumberSpans &numbers_;
    MaskedText &masked_;
    QStringList &found_;
};

}

void CatalogLinePasswords::Gather(const QString &text, LineOf lineOf, const ErrorNumberSpans &numbers,
                                  MaskedText &masked, QStringList &found)
{
    if (!text.contains(QLatin1String("USER"), Qt::CaseInsensitive) &&
        !text.contains(QLatin1String("DBPRV"), Qt::CaseInsensitive))
        return;
    // A line of a file is one record, though a quoted value in it may hold
    // line breaks.
    if (lineOf == LineOf::CatalogFile) {
        Line(text, 0, text.size(), lineOf, numbers, masked, found).Gather();
        return;
    }
    RecordEnds records(text, numbers);
    for (qsizetype start = 0; start <= text.size();) {
        const qsizetype end = Line(text, start, LineEndFrom(text, start), lineOf, numbers, masked, found)
                                  .Gather(&records);
        start = NextLineStart(text, end);
    }
}
