#include "core/errors/ConnectStringPasswords.h"

#include "core/errors/ErrorNumberSpans.h"
#include "core/errors/MaskedText.h"
#include "core/errors/PasswordMask.h"
#include "core/errors/TextLines.h"

#include <QRegularExpression>
#include <array>

namespace {

using TextLines::EndsLine;

bool IsWordPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The text as a driver reads a value of it that stands inside an enclosing
// literal: the literal's quote doubled is one quote of the value; single,
// and followed by what may follow a literal, it closes the literal and so
// ends the value. A single one followed by anything else is the value's own.
class ValueReader {
public:
    ValueReader(const QString &text, qsizetype limit, QChar enclosing)
        : text_(text), limit_(limit), enclosing_(enclosing)
    {
    }

    // The character read at i and where the next one starts; false at the
    // value's end.
    bool Read(qsizetype i, QChar &c, qsizetype &next) const
    {
        if (i >= limit_)
            return false;
        c = text_.at(i);
        next = i + 1;
        if (enclosing_.isNull() || c != enclosing_)
            return true;
        if (next < limit_ && text_.at(next) == enclosing_) {
            ++next;
            return true;
        }
        const QChar after = next < text_.size() ? text_.at(next) : QChar();
        return !(after.isNull() || after.isSpace() || after == QLatin1Char(',') || after == QLatin1Char(')') ||
                 after == QLatin1Char(';'));
    }

    // Whether a value that ends at i ended with the enclosing literal rather
    // than at the limit.
    bool EndsWithTheLiteral(qsizetype i) const { return i < limit_; }

private:
    const QString &text_;
    qsizetype limit_;
    QChar enclosing_;
};

enum class Form { Bare, Braced, Quoted };

struct Value {
    qsizetype end = 0;
    Form form = Form::Bare;
    // As a driver reads it.
    QString read;
    // Whether a braced or quoted value reached its closing brace or quote.
    bool closed = false;
};

Value ReadBare(const ValueReader &reader, qsizetype from)
{
    Value value{from, Form::Bare, QString(), false};
    QChar c;
    qsizetype next = from;
    qsizetype i = from;
    while (reader.Read(i, c, next) && c != QLatin1Char(';')) {
        value.read += c;
        i = next;
    }
    value.end = i;
    return value;
}

// A braced value to its closing brace ("}}" being a brace of the value), a
// quoted one to its closing quote ('""' being a quote of it). A quote closes
// the value only where the value may end: one that a letter or a digit
// follows is the value's own, as in a line ID whose doubled quotes the
// catalog text reader made single again.
Value ReadEnclosed(const ValueReader &reader, qsizetype from, Form form)
{
    Value value{from, form, QString(), false};
    const QChar close = form == Form::Braced ? QLatin1Char('}') : QLatin1Char('"');
    QChar c;
    qsizetype next = from;
    if (!reader.Read(from, c, next))
        return value;
    value.read += c;
    qsizetype i = next;
    while (reader.Read(i, c, next)) {
        value.read += c;
        i = next;
        if (c != close)
            continue;
        QChar after;
        qsizetype afterNext = i;
        const bool more = reader.Read(i, after, afterNext);
        if (more && after == close) {
            value.read += after;
            i = afterNext;
            continue;
        }
        if (form == Form::Quoted && more && after.isLetterOrNumber())
            continue;
        value.closed = true;
        break;
    }
    value.end = i;
    return value;
}

// Which values have been found to close nowhere, for each form and
// enclosing quote: a value of the same kind that starts later within the
// same message would read on the same way from its first character on, and
// so closes nowhere either. Kept so that no stretch of the text is read over
// and over for values that never close.
class NeverClosed {
public:
    bool Holds(size_t kind, qsizetype from, qsizetype limit) const
    {
        return from > from_[kind] && from < limit_[kind] && limit == limit_[kind];
    }
    void Add(size_t kind, qsizetype from, qsizetype limit)
    {
        from_[kind] = from;
        limit_[kind] = limit;
    }

private:
    std::array<qsizetype, 9> from_{};
    std::array<qsizetype, 9> limit_{};
};

size_t KindOf(Form form, QChar enclosing)
{
    const size_t quote = enclosing == QLatin1Char('\'') ? 1 : enclosing == QLatin1Char('"') ? 2 : 0;
    return size_t(form) * 3 + quote;
}

// Reads a braced or quoted value as a driver does, over line ends, as a memo
// box lets a person type them, to its closing brace or quote, but never past
// the numbers that close a driver's message. A braced value that an
// enclosing literal would end before its brace closes is read on to its
// brace on its line: the quote may be the value's own, made single by
// whoever took the value out of its literal. A value that closes nowhere
// ends with its line.
class EnclosedValue {
public:
    EnclosedValue(const QString &text, const ErrorNumberSpans &numbers) : text_(text), numbers_(numbers) {}

    Value Read(qsizetype from, Form form, QChar enclosing, qsizetype lineLimit)
    {
        const qsizetype messageEnd = numbers_.ValueEnd(from, text_.size());
        const Value value = ReadTo(overLines_, from, form, enclosing, messageEnd);
        if (value.closed)
            return value;
        const bool endedWithTheLiteral = value.end < messageEnd;
        if (form == Form::Braced && endedWithTheLiteral) {
            const Value toTheBrace = ReadTo(onItsLine_, from, form, QChar(), lineLimit);
            return toTheBrace.closed ? toTheBrace : value;
        }
        return ReadEnclosed(ValueReader(text_, lineLimit, enclosing), from, form);
    }

private:
    Value ReadTo(NeverClosed &neverClosed, qsizetype from, Form form, QChar enclosing, qsizetype limit) const
    {
        const size_t kind = KindOf(form, enclosing);
        if (neverClosed.Holds(kind, from, limit))
            return Value{limit, form, QString(), false};
        const ValueReader reader(text_, limit, enclosing);
        Value value = ReadEnclosed(reader, from, form);
        if (!value.closed && !reader.EndsWithTheLiteral(value.end))
            neverClosed.Add(kind, from, limit);
        return value;
    }

    const QString &text_;
    const ErrorNumberSpans &numbers_;
    // Apart for the readings over lines and those on a line alone, so that
    // neither makes the other forget.
    NeverClosed overLines_;
    NeverClosed onItsLine_;
};

// The quote a line stands inside at each place, followed from its start
// once for all the values on it. A quote opens a literal only where no
// letter or digit stands right before it: the apostrophe of "Can't" is a
// word's own.
class EnclosingQuote {
public:
    explicit EnclosingQuote(const QString &text) : text_(text) {}

    QChar At(qsizetype to)
    {
        for (; at_ < to; ++at_) {
            const QChar c = text_.at(at_);
            if (EndsLine(c)) {
                open_ = QChar();
            } else if (open_.isNull()) {
                if ((c == QLatin1Char('\'') || c == QLatin1Char('"')) && (at_ == 0 || !IsWordPart(text_.at(at_ - 1))))
                    open_ = c;
            } else if (c == open_) {
                if (at_ + 1 < to && text_.at(at_ + 1) == open_)
                    ++at_;
                else
                    open_ = QChar();
            }
        }
        return open_;
    }

private:
    const QString &text_;
    qsizetype at_ = 0;
    QChar open_;
};

void Keep(const QString &raw, const Value &value, QStringList &found)
{
    found << raw;
    const QString read = value.read.trimmed();
    if (read != raw)
        found << read;
    if (value.form == Form::Bare)
        return;
    const QChar close = value.form == Form::Braced ? QLatin1Char('}') : QLatin1Char('"');
    if (read.size() <= 2 || read.back() != close)
        return;
    const QString inner = read.mid(1, read.size() - 2);
    found << inner << QString(inner).replace(QString(2, close), QString(close));
}

}

void ConnectStringPasswords::Gather(const QString &text, const ErrorNumberSpans &numbers, MaskedText &masked,
                                    QStringList &found)
{
    static const QRegularExpression pwd(QStringLiteral(R"((?<![\w])(?:PWD|PASSWORD)\s*=[ \t]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(QLatin1String("PWD"), Qt::CaseInsensitive) &&
        !text.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive))
        return;
    EnclosingQuote enclosingQuote(text);
    EnclosedValue enclosedValue(text, numbers);
    TextLines::LineEnds lineEnds(text);
    // How far the values of each form and enclosing quote have been read: a
    // value of the same kind that starts within one read already ends where
    // it ends and is hidden with it. One of another kind is read as well,
    // so that a password holding "PWD=" is read as the driver reads it.
    std::array<qsizetype, 9> reach{};
    for (auto it = pwd.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const qsizetype from = match.capturedEnd();
        const QChar enclosing = enclosingQuote.At(match.capturedStart());
        const qsizetype limit = numbers.ValueEnd(from, lineEnds.From(from));
        const ValueReader onItsLine(text, limit, enclosing);
        QChar first;
        qsizetype next = from;
        if (!onItsLine.Read(from, first, next))
            continue;
        const Form form = first == QLatin1Char('{')   ? Form::Braced
                          : first == QLatin1Char('"') ? Form::Quoted
                                                      : Form::Bare;
        qsizetype &read = reach[KindOf(form, enclosing)];
        if (from < read)
            continue;
        const Value value = form == Form::Bare ? ReadBare(onItsLine, from)
                                               : enclosedValue.Read(from, form, enclosing, limit);
        read = value.end;
        const QString raw = text.mid(from, value.end - from).trimmed();
        const QString driverRead = value.read.trimmed();
        if (raw.isEmpty() || driverRead.isEmpty() || driverRead == QLatin1String("{}") ||
            driverRead == QLatin1String("\"\""))
            continue;
        Keep(raw, value, found);
        masked.Hide(from, value.end, HiddenPassword());
    }
}
