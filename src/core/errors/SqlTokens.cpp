#include "core/errors/SqlTokens.h"

#include "core/errors/TextLines.h"

#include <QStringList>
#include <algorithm>

namespace {

using Kind = SqlToken::Kind;
using TextLines::EndsLine;

bool NameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool NamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

bool At(const QString &s, qsizetype i, const char (&two)[3])
{
    return i + 1 < s.size() && s.at(i) == QLatin1Char(two[0]) && s.at(i + 1) == QLatin1Char(two[1]);
}

// The closing quote of a quoted name part, or none.
QChar NameQuoteClose(QChar c)
{
    if (c == QLatin1Char('"'))
        return QLatin1Char('"');
    if (c == QLatin1Char('['))
        return QLatin1Char(']');
    if (c == QLatin1Char('`'))
        return QLatin1Char('`');
    return QChar();
}

}

SqlTokens::SqlTokens(const QString &text, SqlQuoteReach reach) : text_(text), reach_(reach), lineEnds_(text) {}

// Whether the quote or comment from start to end is read as one. A stretch
// over a line end is a sign of its own when only its line may close it; it
// is then read again token by token, and so each such stretch is searched
// for its close once: every quote or comment that opens inside one closes
// where it does, or its search starts where that one's ended, or is
// answered by it (FoundClose).
bool SqlTokens::Takes(qsizetype start, qsizetype end)
{
    if (lineEnds_.From(start) >= end)
        return true;
    ranOverALine_ = true;
    return reach_ == SqlQuoteReach::OverLines;
}

// Skips blanks and comments; a comment between a column and its operator
// must not hide the pair.
qsizetype SqlTokens::SkipSpace(qsizetype i)
{
    const QString &s = text_;
    for (;;) {
        while (i < s.size() && s.at(i).isSpace())
            ++i;
        if (At(s, i, "/*")) {
            const qsizetype end = CommentEnd(i);
            if (!Takes(i, end))
                return i;
            i = end;
        } else if (At(s, i, "--")) {
            while (i < s.size() && !EndsLine(s.at(i)))
                ++i;
        } else {
            return i;
        }
    }
}

qsizetype SqlTokens::CommentEnd(qsizetype i)
{
    if (comment_.from < i && i + 2 <= comment_.at)
        return std::min(comment_.at + 2, text_.size());
    const qsizetype close = text_.indexOf(QLatin1String("*/"), i + 2);
    comment_ = {i, close < 0 ? text_.size() : close};
    return close < 0 ? text_.size() : close + 2;
}

// One quoted stretch from i (which holds the quote) up to its closing quote,
// a doubled quote standing for one; an unclosed one runs to the end.
qsizetype SqlTokens::QuotedEnd(qsizetype i, QChar close)
{
    const QString &s = text_;
    if (close == QLatin1Char(']')) {
        if (!(bracket_.from < i && i < bracket_.at)) {
            const qsizetype at = s.indexOf(close, i + 1);
            bracket_ = {i, at < 0 ? s.size() : at};
        }
        return std::min(bracket_.at + 1, s.size());
    }
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s.at(j) != close)
            continue;
        if (j + 1 < s.size() && s.at(j + 1) == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return s.size();
}

// A name part: bare, "double-quoted", [bracketed] or `back-quoted`.
bool SqlTokens::ReadNamePart(qsizetype &i, QString &part, bool &quoted)
{
    const QString &s = text_;
    if (i >= s.size())
        return false;
    const QChar c = s.at(i);
    if (const QChar close = NameQuoteClose(c); !close.isNull()) {
        const qsizetype end = QuotedEnd(i, close);
        if (!Takes(i, end))
            return false;
        part = s.mid(i + 1, std::max<qsizetype>(0, end - i - 2)).trimmed();
        i = end;
        quoted = true;
        return true;
    }
    if (!NameStart(c))
        return false;
    const qsizetype from = i;
    while (i < s.size() && NamePart(s.at(i)))
        ++i;
    part = s.mid(from, i - from);
    return true;
}

// An apostrophe that a letter or a digit stands right before belongs to a
// word of the text around the statement, as in "Can't": taken for a
// literal, it would pair with the statement's own quotes.
bool SqlTokens::OpensLiteral(qsizetype i) const
{
    return text_.at(i) == QLatin1Char('\'') && (i == 0 || !text_.at(i - 1).isLetterOrNumber());
}

std::vector<SqlToken> SqlTokens::Read()
{
    static const QStringList operators{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                       QStringLiteral(">="), QStringLiteral("=="), QStringLiteral("||"),
                                       QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                       QStringLiteral("+")};
    const QString &s = text_;
    std::vector<SqlToken> tokens;
    // Never more tokens than characters; only the memory used is touched.
    tokens.reserve(size_t(s.size()));
    qsizetype i = SkipSpace(0);
    while (i < s.size()) {
        SqlToken t;
        t.start = i;
        const QChar c = s.at(i);
        const QChar next = i + 1 < s.size() ? s.at(i + 1) : QChar();
        const bool prefixed = (c == QLatin1Char('X') || c == QLatin1Char('x') || c == QLatin1Char('N') ||
                               c == QLatin1Char('n') || c == QLatin1Char('B') || c == QLatin1Char('b')) &&
                              next == QLatin1Char('\'');
        qsizetype literalEnd = -1;
        if (OpensLiteral(i) || prefixed) {
            const qsizetype quote = prefixed ? i + 1 : i;
            const qsizetype end = QuotedEnd(quote, QLatin1Char('\''));
            if (Takes(quote, end))
                literalEnd = end;
        }
        QString part;
        bool quoted = false;
        qsizetype nameEnd = i;
        if (literalEnd >= 0) {
            t.kind = Kind::Text;
            i = literalEnd;
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            t.kind = Kind::Number;
            while (i < s.size() && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('.')))
                ++i;
        } else if ((NameStart(c) || !NameQuoteClose(c).isNull()) && ReadNamePart(nameEnd, part, quoted)) {
            t.kind = Kind::Name;
            i = nameEnd;
            // A qualified name keeps only its last part: main.KX_USER.USER_PASSWORD.
            for (;;) {
                qsizetype j = SkipSpace(i);
                if (j >= s.size() || s.at(j) != QLatin1Char('.'))
                    break;
                j = SkipSpace(j + 1);
                QString more;
                bool moreQuoted = false;
                if (!ReadNamePart(j, more, moreQuoted))
                    break;
                part = more;
                quoted = moreQuoted;
                i = j;
            }
            t.word = part.toUpper();
            t.quotedName = quoted;
        } else if (c == QLatin1Char('(')) {
            t.kind = Kind::Open;
            ++i;
        } else if (c == QLatin1Char(')')) {
            t.kind = Kind::Close;
            ++i;
        } else if (c == QLatin1Char(',')) {
            t.kind = Kind::Comma;
            ++i;
        } else if (c == QLatin1Char(';')) {
            t.kind = Kind::Semicolon;
            ++i;
        } else {
            t.kind = Kind::Other;
            ++i;
            for (const QString &op : operators) {
                if (QStringView(s).mid(t.start, op.size()) == op) {
                    t.kind = Kind::Operator;
                    t.word = op;
                    i = t.start + op.size();
                    break;
                }
            }
        }
        t.end = i;
        tokens.push_back(std::move(t));
        i = SkipSpace(i);
    }
    return tokens;
}
