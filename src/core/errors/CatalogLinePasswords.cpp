#include "core/errors/CatalogLinePasswords.h"

#include "core/errors/ErrorNumberSpans.h"
#include "core/errors/MaskedText.h"
#include "core/errors/PasswordMask.h"
#include "core/interchange/CatalogText.h"

#include <QList>
#include <utility>

namespace {

using LineOf = CatalogLinePasswords::LineOf;
using Span = std::pair<qsizetype, qsizetype>;

bool EndsLine(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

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

// One line of the text, from start to its line feed, and what it gathers.
class Line {
public:
    Line(const QString &text, qsizetype start, qsizetype end, LineOf lineOf, const ErrorNumberSpans &numbers,
         MaskedText &masked, QStringList &found)
        : start_(start), line_(QStringView(text).mid(start, end - start)), lineOf_(lineOf),
          numbers_(numbers), masked_(masked), found_(found)
    {
    }

    // "USER","name","password" or "DBPRV","user","database","db user",
    // "password",...
    void Gather()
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
            return;
        const qsizetype comma = skipQuoted(id + idLength);
        if (comma < size && line_.at(comma) == QLatin1Char(','))
            return CommaLed(idLength == 4 ? ValuesOf("USER") : ValuesOf("DBPRV"), idLength == 4 ? 2 : 4,
                            comma + 1);
        if (lineOf_ == LineOf::AnyText)
            return;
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
    }

private:
    // Everything from `from` on hidden, but for the line end and, in any
    // text, the error numbers that close it; a line with nothing there
    // stays.
    void HideRest(qsizetype from)
    {
        qsizetype end = line_.size();
        while (end > from && EndsLine(line_.at(end - 1)))
            --end;
        if (lineOf_ == LineOf::AnyText)
            end = numbers_.ValueEnd(start_ + from, start_ + end) - start_;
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

    qsizetype start_;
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
    if (lineOf == LineOf::CatalogFile)
        return Line(text, 0, text.size(), lineOf, numbers, masked, found).Gather();
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        Line(text, start, end, lineOf, numbers, masked, found).Gather();
        start = end + 1;
    }
}
