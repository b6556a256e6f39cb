#include "core/errors/ConnectStringPasswords.h"

#include "core/errors/ErrorNumberSpans.h"
#include "core/errors/MaskedText.h"
#include "core/errors/PasswordMask.h"

#include <QRegularExpression>
#include <array>

namespace {

bool EndsLine(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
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
};

Value ReadValue(const ValueReader &reader, qsizetype from)
{
    Value value{from, Form::Bare, QString()};
    QChar c;
    qsizetype next = from;
    if (!reader.Read(from, c, next))
        return value;
    qsizetype i = from;
    if (c == QLatin1Char('{') || c == QLatin1Char('"')) {
        value.form = c == QLatin1Char('{') ? Form::Braced : Form::Quoted;
        const QChar close = c == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char('"');
        value.read += c;
        i = next;
        while (reader.Read(i, c, next)) {
            value.read += c;
            i = next;
            if (c != close)
                continue;
            QChar again;
            if (reader.Read(i, again, next) && again == close) {
                value.read += again;
                i = next;
                continue;
            }
            break;
        }
    } else {
        while (reader.Read(i, c, next) && c != QLatin1Char(';')) {
            value.read += c;
            i = next;
        }
    }
    value.end = i;
    return value;
}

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

qsizetype LineEnd(const QString &text, qsizetype from, qsizetype &known)
{
    if (known < from) {
        known = from;
        while (known < text.size() && !EndsLine(text.at(known)))
            ++known;
    }
    return known;
}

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
    qsizetype lineEnd = -1;
    // How far the values of each form and enclosing quote have been read: a
    // value of the same kind that starts within one read already ends where
    // it ends and is hidden with it. One of another kind is read as well,
    // so that a password holding "PWD=" is read as the driver reads it.
    std::array<qsizetype, 9> reach{};
    for (auto it = pwd.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const qsizetype from = match.capturedEnd();
        const QChar enclosing = enclosingQuote.At(match.capturedStart());
        const qsizetype limit = numbers.ValueEnd(from, LineEnd(text, from, lineEnd));
        const ValueReader reader(text, limit, enclosing);
        QChar first;
        qsizetype next = from;
        if (!reader.Read(from, first, next))
            continue;
        const int form = first == QLatin1Char('{') ? 1 : first == QLatin1Char('"') ? 2 : 0;
        const int quote = enclosing == QLatin1Char('\'') ? 1 : enclosing == QLatin1Char('"') ? 2 : 0;
        qsizetype &read = reach[size_t(form * 3 + quote)];
        if (from < read)
            continue;
        const Value value = ReadValue(reader, from);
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
